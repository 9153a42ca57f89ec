/*
 * Draws a report page with its bands and views and turns mouse and keyboard input into undoable
 * edits. Refresh builds layout_ from the page and zoom, and painting, hit testing and dragging
 * read it, so a changed band or page structure needs a Refresh. A press picks the drag mode and
 * stores the start values, moves write trial geometry straight into the model, and the release
 * pushes one command with the values before and after. Pushing onto a QUndoStack runs the
 * command's redo, so the Refresh callback fires during the push.
 */
#include "platform/report/designer/design_canvas.h"

#include "platform/report/designer/design_commands.h"
#include "platform/report/model/band.h"
#include "platform/report/model/line_view.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/picture_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/texts/report_texts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>
#include <algorithm>

namespace kx::report {

namespace {

constexpr double kMinDragPx = 2;

QString DesignerText(const char* key) { return ReportText(QString::fromLatin1(key)); }

} // namespace

DesignCanvas::DesignCanvas(QUndoStack* undo, QWidget* parent) : QWidget(parent), undo_(undo)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the resize cursor
    // over handles would not appear.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
}

void DesignCanvas::SetPage(ReportPage* page)
{
    page_ = page;
    // The old pointers go before Refresh, which then finds nothing to drop, so selectionChanged is
    // emitted once, below.
    selection_.clear();
    Refresh();
    emit selectionChanged();
}

void DesignCanvas::SetZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    Refresh();
}

void DesignCanvas::SetShowGrid(bool on)
{
    showGrid_ = on;
    update();
}

void DesignCanvas::Refresh()
{
    layout_ = page_ ? DesignLayout(*page_, zoom_) : DesignLayout();
    // Objects no longer on the page (deleted, undone) leave the selection.
    std::vector<ReportObject*> kept;
    // Selected objects may already be deleted, so their addresses are compared with those on the
    // page and never dereferenced.
    for (ReportObject* object : selection_) {
        bool onPage = false;
        if (page_)
            page_->ForEachDescendant([&](ReportObject& o) { onPage = onPage || &o == object; });
        if (onPage || object == page_)
            kept.push_back(object);
    }
    const bool changed = kept.size() != selection_.size();
    selection_ = kept;
    // sizeHint reads layout_, so the layout has to be rebuilt before this.
    resize(sizeHint());
    updateGeometry();
    update();
    // Emitted last, so that slots reading Selection() or Layout() get the new state.
    if (changed)
        emit selectionChanged();
}

QSize DesignCanvas::sizeHint() const
{
    const QRectF paper = layout_.PaperRect();
    return QSize(int(paper.right() + kPageMargin), int(paper.bottom() + kPageMargin));
}

// Leaves out selected bands and the page, and keeps the selection order. Dragging relies on that
// order to pair each view with its entry in startRects_.
std::vector<View*> DesignCanvas::SelectedViews() const
{
    std::vector<View*> views;
    for (ReportObject* object : selection_)
        if (auto* view = dynamic_cast<View*>(object))
            views.push_back(view);
    return views;
}

// Null without add clears the selection. Adding an object already selected neither removes nor
// repeats it, but the signal is still emitted.
void DesignCanvas::Select(ReportObject* object, bool add)
{
    if (!add)
        selection_.clear();
    if (object && std::find(selection_.begin(), selection_.end(), object) == selection_.end())
        selection_.push_back(object);
    update();
    emit selectionChanged();
}

void DesignCanvas::ClearSelection() { Select(nullptr); }

QString DesignCanvas::DefaultCaption(const Band& band) const
{
    if (!band.description.isEmpty())
        return band.description;
    return ReportText(QStringLiteral("designer.band.") + band.TypeName()) + QStringLiteral(u": ")
        + band.Name();
}

// Paints from back to front: paper, then each band with its grid and views, and the selection
// frames last so that no view covers them. ViewAt searches in the opposite order and must keep
// matching this one.
void DesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!page_)
        return;
    const double scale = layout_.Scale();
    p.fillRect(layout_.PaperRect(), Qt::white);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(layout_.PaperRect());
    for (const BandSlot& slot : layout_.Slots()) {
        const bool selected = std::find(selection_.begin(), selection_.end(), slot.band) != selection_.end();
        p.fillRect(slot.caption, selected ? QColor(0xb0, 0xc8, 0xf0) : QColor(0xe4, 0xe4, 0xe4));
        p.setPen(Qt::black);
        const QString caption = BandCaption ? BandCaption(*slot.band) : QString();
        p.drawText(slot.caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   caption.isEmpty() ? DefaultCaption(*slot.band) : caption);
        if (showGrid_ && grid_ > 0) {
            p.setPen(QColor(0xd8, 0xd8, 0xd8));
            // Widens the dot spacing by a whole factor until dots are at least 6 pixels apart. At
            // 4 pixels per mm a 1 mm grid gives 6 / 4, rounded up to 2, so dots stand 8 pixels
            // apart. The grid_ > 0 test above prevents a division by zero.
            const double step = grid_ * scale * std::max(1.0, std::ceil(6 / (grid_ * scale)));
            for (double x = slot.area.left(); x <= slot.area.right(); x += step)
                for (double y = slot.area.top(); y <= slot.area.bottom(); y += step)
                    p.drawPoint(QPointF(x, y));
        }
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
        p.drawRect(slot.area);
        for (View* view : slot.band->Views()) {
            const QRectF r = layout_.ViewRect(*view);
            if (auto* memo = dynamic_cast<MemoView*>(view)) {
                if (memo->fill.isValid())
                    p.fillRect(r, memo->fill);
                p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
                p.drawRect(r);
                QFont font = memo->font;
                // Points become pixels at 96 dpi and follow the zoom: 12 pt is 16 pixels at zoom 1
                // and 32 at zoom 2. The floor of 1 is there because Qt rejects a pixel size of
                // zero.
                font.setPixelSize(std::max(1, int(font.pointSizeF() * 96.0 / 72.0 * zoom_)));
                p.setFont(font);
                p.setPen(memo->color);
                p.drawText(r.adjusted(1, 0, -1, 0),
                           memo->Alignment() | (memo->wordWrap ? Qt::TextWordWrap : 0), memo->text);
            } else if (auto* line = dynamic_cast<LineView*>(view)) {
                // The one-pixel minimum keeps thin lines visible at a small zoom.
                p.setPen(QPen(line->color, std::max(1.0, line->lineWidth * scale), line->style));
                // A line runs along the diagonal of its rectangle, so a height of 0 makes it
                // horizontal.
                p.drawLine(r.topLeft(), r.bottomRight());
            } else if (auto* picture = dynamic_cast<PictureView*>(view)) {
                if (!picture->Image().isNull()) {
                    p.drawImage(r, picture->Image());
                } else {
                    p.setPen(QPen(QColor(0x60, 0x60, 0xa0), 1, Qt::DashLine));
                    p.drawRect(r);
                    p.drawText(r, Qt::AlignCenter, DesignerText("designer.picture"));
                }
            } else {
                p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
                p.drawRect(r);
            }
        }
    }
    p.setFont(font());
    for (View* view : SelectedViews()) {
        const QRectF r = layout_.ViewRect(*view);
        p.setPen(QPen(QColor(0, 0x60, 0xd0), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 0x60, 0xd0));
        // The cast relies on the handles having the values 0 to 7.
        for (int i = 0; i < 8; ++i)
            p.drawRect(DesignLayout::HandleRect(r, Handle(i)));
        p.setBrush(Qt::NoBrush);
    }
}

View* DesignCanvas::ViewAt(const QPointF& point) const
{
    // The last drawn (topmost) view wins.
    for (auto slot = layout_.Slots().rbegin(); slot != layout_.Slots().rend(); ++slot) {
        const std::vector<View*> views = slot->band->Views();
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            QRectF r = layout_.ViewRect(**it);
            // Lines are thin: give them a few pixels to catch.
            r = r.normalized().adjusted(-3, -3, 3, 3);
            if (r.contains(point))
                return *it;
        }
    }
    return nullptr;
}

// Tries the targets in a fixed order: insert tool, resize handle, band edge, view, band, page. The
// first match decides both the selection and the kind of drag.
void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const QPointF pos = event->position();
    pressPos_ = pos;
    drag_ = Drag::None;
    // Other buttons only select. A view that is already selected leaves a group selection intact,
    // so a context menu can act on the whole group.
    if (event->button() != Qt::LeftButton) {
        if (View* view = ViewAt(pos);
            view && std::find(selection_.begin(), selection_.end(), view) == selection_.end())
            Select(view);
        return;
    }
    if (tool_ != DesignTool::Select) {
        if (const BandSlot* slot = layout_.SlotAt(pos))
            Insert(*slot, pos);
        return;
    }
    // A handle of the one selected view resizes it.
    const std::vector<View*> views = SelectedViews();
    // Handles are tested before views, since a handle may overlap a neighbouring view that would
    // otherwise take the click.
    if (views.size() == 1) {
        handle_ = DesignLayout::HandleAt(layout_.ViewRect(*views.front()), pos);
        if (handle_ != Handle::None) {
            drag_ = Drag::Resize;
            startRects_ = {views.front()->Rect()};
            return;
        }
    }
    // The lower edge of a band drags its height.
    for (const BandSlot& slot : layout_.Slots()) {
        // The edge can be caught within 3 pixels above or below, but a view lying there wins.
        if (std::abs(pos.y() - slot.area.bottom()) <= 3 && pos.x() >= slot.area.left()
            && pos.x() <= slot.area.right() && !ViewAt(pos)) {
            drag_ = Drag::BandHeight;
            dragBand_ = slot.band;
            startBandHeight_ = slot.band->height;
            Select(slot.band);
            return;
        }
    }
    if (View* view = ViewAt(pos)) {
        const bool add = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        // A plain press on a view already in the selection changes nothing, so the whole group can
        // be dragged.
        if (!add && std::find(selection_.begin(), selection_.end(), view) == selection_.end())
            Select(view);
        else if (add)
            Select(view, true);
        drag_ = Drag::Move;
        startRects_.clear();
        // Filled only after the selection is settled, since moves and the release match views and
        // start rectangles by index.
        for (View* selected : SelectedViews())
            startRects_.push_back(selected->Rect());
        return;
    }
    if (const BandSlot* slot = layout_.SlotAt(pos))
        Select(slot->band);
    else
        Select(page_);
}

// With no drag under way it only sets the cursor. During a drag, geometry is computed from the
// values at the press plus the total mouse distance, not from the previous move, so snapping
// errors do not add up.
void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (drag_ == Drag::None) {
        const std::vector<View*> views = SelectedViews();
        Handle h = views.size() == 1 ? DesignLayout::HandleAt(layout_.ViewRect(*views.front()), pos)
                                     : Handle::None;
        // Indexed by the handle's value, so the order must follow Handle. The four shapes repeat
        // because opposite handles share a cursor.
        static const Qt::CursorShape shapes[] = {
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        setCursor(h == Handle::None ? Qt::ArrowCursor : shapes[int(h)]);
        return;
    }
    const QPointF delta = pos - pressPos_;
    const double scale = layout_.Scale();
    if (drag_ == Drag::BandHeight) {
        // Pixels are divided by the scale to get mm: a 20 mm band dragged down 16 pixels at 4
        // pixels per mm becomes 24 mm. The height cannot fall below 0.
        dragBand_->height = std::max(0.0,
                                     snap_ ? SnapToGrid(startBandHeight_ + delta.y() / scale, grid_)
                                           : startBandHeight_ + delta.y() / scale);
        // Band heights shape the layout, so it is rebuilt on each move. Moved views need just the
        // repaint below.
        Refresh();
        return;
    }
    const std::vector<View*> views = SelectedViews();
    // If the selection changed during the drag, the indexes no longer match and the move is
    // dropped.
    if (views.size() != startRects_.size())
        return;
    const QPointF mm(delta.x() / scale, delta.y() / scale);
    for (size_t i = 0; i < views.size(); ++i) {
        QRectF r = drag_ == Drag::Move ? startRects_[i].translated(mm)
                                       : DesignLayout::Resized(startRects_[i], handle_, mm);
        // Moving snaps the top left corner and keeps the size, while resizing snaps the rectangle
        // through SnapRect. Each view of a group snaps by itself.
        if (snap_)
            r = drag_ == Drag::Move
                ? QRectF(QPointF(SnapToGrid(r.left(), grid_), SnapToGrid(r.top(), grid_)), r.size())
                : SnapRect(r, grid_);
        views[i]->SetRect(r);
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FinishDrag();
}

// The model already holds the final geometry, so the redo run by the push sets the same values
// again. Its purpose here is to record the start values for undo.
void DesignCanvas::FinishDrag()
{
    const Drag drag = drag_;
    drag_ = Drag::None;
    if (drag == Drag::BandHeight) {
        // A press and release without a change leaves no undo step.
        if (dragBand_->height != startBandHeight_)
            undo_->push(
                new BandHeightCommand(dragBand_, startBandHeight_, dragBand_->height, [this] { Refresh(); }));
        return;
    }
    if (drag != Drag::Move && drag != Drag::Resize)
        return;
    const std::vector<View*> views = SelectedViews();
    if (views.size() != startRects_.size())
        return;
    std::vector<GeometryCommand::Change> changes;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]->Rect() != startRects_[i])
            changes.push_back({views[i], startRects_[i], views[i]->Rect()});
    if (changes.empty())
        return;
    const QString text = DesignerText(drag == Drag::Move ? "designer.undo.move" : "designer.undo.resize");
    undo_->push(new GeometryCommand(text, std::move(changes), [this] { Refresh(); }));
}

void DesignCanvas::Insert(const BandSlot& slot, const QPointF& point)
{
    Report* report = page_->OwnerReport();
    std::unique_ptr<View> view;
    QString prefix;
    QSizeF size;
    switch (tool_) {
    case DesignTool::Memo:
        view = std::make_unique<MemoView>();
        prefix = QStringLiteral("Memo");
        size = {30, 5};
        break;
    case DesignTool::Line:
        view = std::make_unique<LineView>();
        prefix = QStringLiteral("Line");
        size = {30, 0};
        break;
    case DesignTool::Picture:
        view = std::make_unique<PictureView>();
        prefix = QStringLiteral("Picture");
        size = {20, 20};
        break;
    case DesignTool::Select:
        return;
    }
    // A rectangle of size zero carries the click point through the conversion to band millimetres.
    const QRectF mm = layout_.ToBandMm(*slot.band, QRectF(point, QSizeF(0, 0)));
    // A page without a report has no source of unique names, so the first memo there is called
    // "Memo1".
    view->SetName(report ? report->UniqueName(prefix) : prefix + u'1');
    // A click left of or above the band's area would give negative coordinates, which become 0.
    view->SetRect(QRectF(
        QPointF(SnapToGrid(std::max(0.0, mm.left()), grid_), SnapToGrid(std::max(0.0, mm.top()), grid_)),
        size));
    // Ownership passes to the command and then to the band, so the plain pointer is taken first
    // for the selection below.
    View* added = view.get();
    // The push rebuilds layout_ through Refresh, so slot, which comes from it, must not be read
    // afterwards.
    undo_->push(new AddObjectCommand(DesignerText("designer.undo.insert"), slot.band, std::move(view),
                                     [this] { Refresh(); }));
    // An insert tool works once, then the canvas returns to selecting.
    tool_ = DesignTool::Select;
    Select(added);
    if (OnChanged)
        OnChanged();
}

void DesignCanvas::Nudge(double dx, double dy, bool resize)
{
    std::vector<GeometryCommand::Change> changes;
    for (View* view : SelectedViews()) {
        QRectF r = view->Rect();
        if (resize)
            r.setSize(QSizeF(std::max(0.0, r.width() + dx), std::max(0.0, r.height() + dy)));
        else
            r.translate(dx, dy);
        // The view itself is left untouched here; the push applies the new rectangle. Sizes stop
        // at 0, but positions may become negative.
        changes.push_back({view, view->Rect(), r});
    }
    if (changes.empty())
        return;
    undo_->push(new GeometryCommand(DesignerText(resize ? "designer.undo.resize" : "designer.undo.move"),
                                    std::move(changes), [this] { Refresh(); }));
}

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    // One press moves by a grid step while snapping is on, otherwise by 0.5 mm. With Shift the
    // same step goes to the size, so Shift+Right widens.
    const double step = grid_ > 0 && snap_ ? grid_ : 0.5;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        Nudge(-step, 0, resize);
        break;
    case Qt::Key_Right:
        Nudge(step, 0, resize);
        break;
    case Qt::Key_Up:
        Nudge(0, -step, resize);
        break;
    case Qt::Key_Down:
        Nudge(0, step, resize);
        break;
    default:
        // Unhandled keys go to the base class, which lets a parent widget receive them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Qt sends this in place of the second press, so a double click starts no further drag.
void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (View* view = ViewAt(event->position())) {
        Select(view);
        emit editRequested(view);
    }
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // An existing selection is kept for the menu; only an empty one is filled from the object
    // under the pointer.
    if (selection_.empty()) {
        if (View* view = ViewAt(event->pos()))
            Select(view);
        else if (const BandSlot* slot = layout_.SlotAt(event->pos()))
            Select(slot->band);
    }
    emit contextMenuWanted(event->globalPos());
}

} // namespace kx::report
