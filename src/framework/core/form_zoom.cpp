/*
 * Scales a form and its controls from recorded design values, so that repeated zooms start from
 * the same numbers and do not add up. ZoomForm sets the base size and factor if asked, lets
 * RecordForm store the design values, runs ZoomControl down the control tree and docks everything
 * again. Recording has to come before any scaling, because a record is written once and then kept.
 * The base font size and ZoomFactor are shared by all forms, and ZoomForm puts them back after a
 * zoom with a size of its own.
 */
#include "framework/core/form_zoom.h"

#include "framework/core/form_place.h"
#include "framework/core/session.h"
#include "platform/widgets/controls/control_extras.h"
#include "platform/widgets/forms/components.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace kx {

namespace {

int g_baseFontSize = 12;

// Halves go to the even neighbour, the rounding every stored design was zoomed with.
int RoundZoom(double value) { return int(std::nearbyint(value)); }

int SampleWidth(int size)
{
    QFont font(QStringLiteral(u"細明體"));
    font.setPointSize(size);
    return QFontMetrics(font).horizontalAdvance(
        QStringLiteral("WWWWWWWWWWZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZBBBBBBBBBBBB"));
}

int FontPoints(const QFont& font)
{
    // pointSize() is not positive for a font set in pixels. The conversion assumes 96 pixels to
    // the inch, so 16 pixels become 12 points.
    return font.pointSize() > 0 ? font.pointSize() : int(std::lround(font.pixelSize() * 72.0 / 96.0));
}

// Designed at 12 points: the base size; otherwise scaled.
int ZoomedFontSize(int designSize)
{
    // A design size of 10 at factor 1.25 is 12.5, which rounds to the even 12.
    return designSize == 12 ? g_baseFontSize : RoundZoom(designSize * ZoomFactor);
}

// Windows are placed by their outer frame, controls by their geometry in the parent.
QRect OuterBounds(const QWidget& w) { return w.isWindow() ? w.frameGeometry() : w.geometry(); }

void SetOuterBounds(QWidget& w, const QRect& r)
{
    if (auto* form = qobject_cast<Form*>(&w)) {
        form->SetBounds(r.x(), r.y(), r.width(), r.height());
    } else if (w.isWindow()) {
        // For other windows move() takes the frame's corner but resize() the inner size, so the
        // frame is subtracted, and never below zero.
        const QSize frame = w.frameGeometry().size() - w.geometry().size();
        w.move(r.topLeft());
        w.resize(std::max(0, r.width() - frame.width()), std::max(0, r.height() - frame.height()));
    } else {
        w.setGeometry(r);
    }
}

// Docked children of hidden parents get no resize events: dock the whole tree now.
void RealignTree(QWidget& w)
{
    // The parent is docked before its children, because their space depends on its new size.
    Realign(&w);
    for (QObject* o : w.children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow())
            RealignTree(*child);
    }
}

// Forms, panels, grids, page and tab controls, group boxes and tool bars hold controls of their
// own; anything else keeps its inner widgets to itself.
bool IsContainer(const QWidget& w)
{
    // Plain QWidget and QFrame are matched by exact class. A cast would also accept their
    // subclasses, such as QLabel, which is a QFrame.
    const QMetaObject* meta = w.metaObject();
    return w.isWindow() || meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
        || qobject_cast<const DataGrid*>(&w) || qobject_cast<const QGroupBox*>(&w)
        || qobject_cast<const QTabWidget*>(&w) || qobject_cast<const QStackedWidget*>(&w)
        || qobject_cast<const QToolBar*>(&w);
}

// A grid's own viewport, headers and scroll bars are not controls; the form's controls shown
// over its cells are.
QList<QWidget*> ChildControls(QWidget& container)
{
    QList<QWidget*> out;
    if (qobject_cast<DataGrid*>(&container)) {
        // findChildren searches all levels, so a control placed on the grid's viewport is found
        // too, while the other branch below lists direct children only.
        for (QWidget* w : container.findChildren<QWidget*>()) {
            if (!w->isWindow() && OwnerOf(w))
                out << w;
        }
        return out;
    }
    for (QObject* o : container.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            out << w;
    }
    return out;
}

void RecordControl(QWidget& control)
{
    TKXZoom& z = KXZoom(&control);
    // The first record wins. Writing again after a zoom would store scaled values as the design.
    if (z.Rec)
        return;
    const QRect r = OuterBounds(control);
    z.DesTop = r.y();
    z.DesLeft = r.x();
    z.DesWidth = r.width();
    z.DesHeight = r.height();
    z.DesFontSize = ControlFontSize(&control);
    z.Rec = true;
    // What the kind-specific zoom scales is recorded with the control, so a second zoom starts
    // from the design again.
    if (auto* grid = qobject_cast<DataGrid*>(&control)) {
        // The title font size is kept in the header's own record, since the grid's record already
        // holds the size of the cell font. ZoomKind reads it from there.
        KXZoom(grid->horizontalHeader()).DesFontSize = FontPoints(grid->TitleFont());
    } else if (auto* bar = qobject_cast<StatusBar*>(&control)) {
        for (int i = 0; i < bar->PanelCount(); ++i) {
            TKXZoom& pz = KXZoom(bar->Panel(i));
            pz.DesWidth = bar->PanelWidth(i);
            pz.DesFontSize = ControlFontSize(bar->Panel(i));
            pz.Rec = true;
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(&control)) {
        KXZoom(table->horizontalHeader()).DesWidth = table->horizontalHeader()->defaultSectionSize();
        KXZoom(table->verticalHeader()).DesHeight = table->verticalHeader()->defaultSectionSize();
    }
}

void RecordTree(QWidget& control)
{
    RecordControl(control);
    if (!IsContainer(control))
        return;
    // The walk goes on below controls that were recorded earlier, so children added since then
    // still get a record.
    for (QWidget* child : ChildControls(control))
        RecordTree(*child);
}

bool KeepsBounds(const QWidget& control)
{
    // The bounds of these controls come from the parent, which fills its space with a
    // client-aligned control and lays out its tool buttons itself.
    if (ControlAlign(&control) == Align::Client)
        return true;
    return qobject_cast<const QToolButton*>(&control)
        && qobject_cast<const QToolBar*>(control.parentWidget());
}

void ZoomBounds(QWidget& control, const TKXZoom& z)
{
    const double f = ZoomFactor;
    const Align align = ControlAlign(&control);
    QRect r = OuterBounds(control);
    // A docked control keeps the coordinate its docking decides: the top for a bottom-docked
    // control, the left for a left-docked one.
    if (align != Align::Bottom)
        r.moveTop(RoundZoom(z.DesTop * f));
    if (align != Align::Left)
        r.moveLeft(RoundZoom(z.DesLeft * f));
    r.setWidth(RoundZoom(z.DesWidth * f));
    const int height = RoundZoom(z.DesHeight * f);
    // A bottom-docked control that has to grow skips this branch. It first gets its new width at
    // the old height and is then enlarged below.
    if (align != Align::Bottom || height < r.height()) {
        r.setHeight(height);
        SetOuterBounds(control, r);
        return;
    }
    SetOuterBounds(control, r);
    // A bottom-docked control grows by steps; one held smaller (a height limit) ends the loop.
    while (control.height() < height) {
        const int before = control.height();
        control.resize(control.width(), std::min(height, before + 10));
        if (control.height() <= before)
            break;
    }
}

void ZoomKind(QWidget& control)
{
    const double f = ZoomFactor;
    if (auto* grid = qobject_cast<DataGrid*>(&control)) {
        QFont title = grid->TitleFont();
        // setPointSize() needs a value above zero, so a very small result is raised to 1.
        title.setPointSize(std::max(1, ZoomedFontSize(KXZoom(grid->horizontalHeader()).DesFontSize)));
        grid->SetTitleFont(title);
        // Row heights and column widths follow the grid's new font.
        grid->SetOptions(grid->Options());
        grid->ApplySelected();
    } else if (auto* bar = qobject_cast<StatusBar*>(&control)) {
        for (int i = 0; i < bar->PanelCount(); ++i) {
            QLabel* panel = bar->Panel(i);
            const TKXZoom& pz = KXZoom(panel);
            if (!pz.Rec)
                continue; // added after the bar was recorded
            bar->SetPanelWidth(i, RoundZoom(pz.DesWidth * f));
            SetControlFontSize(panel, ZoomedFontSize(pz.DesFontSize));
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(&control)) {
        table->horizontalHeader()->setDefaultSectionSize(
            RoundZoom(KXZoom(table->horizontalHeader()).DesWidth * f));
        table->verticalHeader()->setDefaultSectionSize(
            RoundZoom(KXZoom(table->verticalHeader()).DesHeight * f));
    }
}

} // namespace

int ZoomBaseFontSize() { return g_baseFontSize; }

void SetZoomFontSize(int size)
{
    if (size < 0)
        return;
    switch (size) {
    case 0:
    case 12:
        g_baseFontSize = 12;
        ZoomFactor = 1.0;
        return;
    case 14:
        ZoomFactor = 1.25;
        break;
    case 16:
        ZoomFactor = 1.375;
        break;
    case 18:
        ZoomFactor = 1.5;
        break;
    default: {
        // The width at 12 points is the divisor, so a font that measures zero falls back to factor
        // 1.0.
        const int at12 = SampleWidth(12);
        ZoomFactor = at12 > 0 ? double(SampleWidth(size)) / at12 : 1.0;
        break;
    }
    }
    g_baseFontSize = size;
}

void RecordForm(Form& form)
{
    const QRect before = OuterBounds(form);
    QRect recorded = before;
    // Both sides must exceed their limit. At factor 1.5 in a 1600 x 1000 area, a 1200 x 800 form
    // is recorded as 1066 x 666, which zooms to 1599 x 999 and fits.
    if (before.width() > 1024 && before.height() > 720 && ZoomFactor > 0) {
        const QRect area = WorkArea(form);
        if (before.width() * ZoomFactor > area.width())
            recorded.setWidth(int(area.width() / ZoomFactor));
        if (before.height() * ZoomFactor > area.height())
            recorded.setHeight(int(area.height() / ZoomFactor));
    }
    const bool shrink = recorded != before;
    if (shrink) {
        // The form is really resized for a moment, so that its docked controls are recorded with
        // bounds that match the smaller form.
        SetOuterBounds(form, recorded);
        RealignTree(form);
    }
    RecordControl(form);
    // Widgets among the components are recorded here even if the walk through the control tree
    // would not reach them.
    for (QObject* o : form.Components()) {
        if (auto* w = qobject_cast<QWidget*>(o))
            RecordControl(*w);
    }
    RecordTree(form);
    if (shrink) {
        // Only the records keep the smaller size; the form itself returns to the bounds it had.
        SetOuterBounds(form, before);
        RealignTree(form);
    }
}

void ZoomControl(QWidget& control, bool force)
{
    TKXZoom& z = KXZoom(&control);
    // Returning here also leaves out everything inside the control, so Disable on a container
    // covers its children.
    if (z.Disable || (z.Zoom && !force))
        return;
    if (!z.Rec)
        RecordTree(control); // before this control's font reaches its children
    SetControlFontSize(&control, ZoomedFontSize(z.DesFontSize));
    if (!KeepsBounds(control))
        ZoomBounds(control, z);
    ZoomKind(control);
    z.Zoom = true;
    if (!IsContainer(control))
        return;
    for (QWidget* child : ChildControls(control))
        ZoomControl(*child, force);
}

void ZoomForm(Form& form, bool force, int size)
{
    if (KXZoom(&form).Disable)
        return;
    const int savedBase = g_baseFontSize;
    const double savedFactor = ZoomFactor;
    // Size 0 counts as a request too: it selects base 12 and factor 1.0, so together with force it
    // returns a zoomed form to its recorded design.
    if (size >= 0)
        SetZoomFontSize(size);
    if (force || !KXZoom(&form).Zoom) {
        RecordForm(form);
        ZoomControl(form, force);
        // Children were scaled after their parents, so docking is done once more when all sizes
        // are final.
        RealignTree(form);
    }
    if (size >= 0) {
        g_baseFontSize = savedBase;
        ZoomFactor = savedFactor;
    }
}

} // namespace kx
