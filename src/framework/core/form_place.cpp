/*
 * Computes where a dialog goes on the screen and keeps it within the work area. PlaceForm chooses
 * a reference rectangle, derives the top left corner from the keypad position, moves the form and
 * finishes with FitToWorkArea, which can also be called by itself on a form already in place.
 * Positions and sizes are those of the outer frame. The work area override is shared by all forms
 * and stays until it is set again.
 */
#include "framework/core/form_place.h"

#include "framework/core/session.h"
#include "platform/widgets/forms/form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kx {

namespace {

QRect g_workAreaOverride;

// Ceil of a halved difference, as the keypad centring rounds up.
int CeilHalf(int value) { return value >= 0 ? (value + 1) / 2 : -((-value) / 2); }

bool IsSizeable(const QWidget& form)
{
    // A widget that is not a Form has no such flag, so equal minimum and maximum sizes mark it as
    // fixed.
    if (const auto* f = qobject_cast<const Form*>(&form))
        return f->Sizeable();
    return form.minimumSize() != form.maximumSize();
}

// Moves and sizes the outer frame, as the form's top, left, width and height mean it.
void SetFrame(QWidget& form, const QRect& frame)
{
    const QRect now = form.frameGeometry();
    if (frame.topLeft() != now.topLeft())
        form.move(frame.topLeft());
    if (frame.size() != now.size()) {
        // resize() takes the size without the frame, so the margins come off first: 816 x 639
        // outside and 800 x 600 inside make 16 x 39.
        const QSize margins = now.size() - form.geometry().size();
        form.resize(frame.size() - margins);
    }
}

} // namespace

QRect WorkArea(const QWidget& form)
{
    if (!g_workAreaOverride.isEmpty())
        return g_workAreaOverride;
    QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void SetWorkAreaOverride(const QRect& area) { g_workAreaOverride = area; }

void PlaceForm(QWidget& form, QWidget* reference, int position)
{
    int refTop = 0, refLeft = 0, refHeight = 0, refWidth = 0;
    bool hostArea = false;
    if (reference && reference != &form) {
        const QRect r = reference->frameGeometry();
        refTop = r.top();
        refLeft = r.left();
        refHeight = r.height();
        refWidth = r.width();
    } else if (AreaRect) {
        hostArea = true;
        refTop = AreaRect->top;
        refLeft = AreaRect->left;
        refHeight = AreaRect->height;
        refWidth = AreaRect->width;
    } else {
        QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->geometry().size() : QSize();
        refHeight = size.height();
        refWidth = size.width();
    }

    const QSize size = form.frameGeometry().size();
    int top = refTop;
    int left = refLeft;
    if (position >= 1 && position <= 9) {
        // Position 6 gives row 5 / 3 = 1 and column 5 % 3 = 2, the middle right. Row 2 and column
        // 0 need no branch, as top and left already hold the reference's corner.
        const int row = (position - 1) / 3; // 0 bottom, 1 middle, 2 top
        const int column = (position - 1) % 3; // 0 left, 1 centre, 2 right
        if (row == 0)
            top = refTop + refHeight - size.height();
        else if (row == 1)
            top = refTop + CeilHalf(refHeight - size.height());
        if (column == 1)
            left = refLeft + CeilHalf(refWidth - size.width());
        else if (column == 2)
            left = refLeft + refWidth - size.width();
    }
    if (hostArea && top < TopMin)
        top = TopMin;
    top = std::max(top, 0);
    left = std::max(left, 0);
    form.move(left, top);
    FitToWorkArea(form);
}

void FitToWorkArea(QWidget& form)
{
    if (form.windowState().testFlag(Qt::WindowMaximized))
        return;
    const QRect area = WorkArea(form);
    if (area.isEmpty())
        return;
    QRect frame = form.frameGeometry();
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    // The size is cut before the bottom and right edges are tested, so those shifts work with the
    // final size.
    if (IsSizeable(form)) {
        if (frame.height() > area.height())
            frame.setHeight(area.height());
        if (frame.width() > area.width())
            frame.setWidth(area.width());
    }
    // QRect::bottom() is top + height - 1, hence the + 1: with the area's bottom at 999, a frame
    // 400 high moves to top 600.
    if (frame.bottom() > area.bottom())
        frame.moveTop(area.bottom() - frame.height() + 1);
    if (frame.right() > area.right())
        frame.moveLeft(area.right() - frame.width() + 1);
    SetFrame(form, frame);
}

} // namespace kx
