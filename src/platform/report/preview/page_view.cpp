/*
 * Scrolls, zooms and paints a report's pages from the placement that the page strip holds. A new
 * report, zoom or view size leads to a layout where one is needed, then to new scroll ranges and a
 * repaint, in that order, because the ranges depend on the content size. The current page follows
 * the user's scrolling, while scrolling done by the code is marked by scrolling_ and leaves it
 * alone. The report is kept as a plain pointer, so it has to outlive its use here.
 */
#include "platform/report/preview/page_view.h"

#include "platform/report/render/page_renderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace kx::report {

namespace {
const QColor kDeskColor(128, 128, 128);
const QColor kShadowColor(64, 64, 64);
constexpr int kShadow = 3;
constexpr int kScrollStep = 20;
// Wheel angles come in eighths of a degree, and a common wheel turns 15 degrees a notch: 15 * 8 =
// 120.
constexpr int kWheelNotch = 120;
} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("pageView"));
    setFocusPolicy(Qt::StrongFocus);
    // A vertical bar that comes and goes would change the width the fitting zooms work from,
    // and so the zoom, and so the bar again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::OpenHandCursor);
    viewport()->setAutoFillBackground(false);
}

void PageView::SetReport(const PreparedReport* report)
{
    report_ = report;
    highlight_ = {};
    // Reset without the signal, so that PagesAppended chooses page 0 of a report with pages and
    // announces it even if page 0 was current before.
    current_ = -1;
    strip_.Clear();
    PagesAppended();
    ShowPage(current_);
}

void PageView::PagesAppended()
{
    if (!report_) {
        strip_.Clear();
        SetCurrent(-1);
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    // The fitting below changes the zoom without a signal; it is announced once at the end, when
    // layout and ranges match it.
    const double zoomBefore = zoom_;
    if (int(report_->pages.size()) < strip_.Count()) {
        // Prepared again from the start: nothing of the old pages is left.
        highlight_ = {};
        strip_.Clear();
        SetCurrent(-1);
    }
    // This may lay out every page through Relayout. The scale and columns then match in the next
    // check, and Append finds nothing left to place.
    if (strip_.Count() == 0)
        ApplyFittingZoom(); // the first page tells the fitting zooms what to fit
    if (strip_.PixelsPerMm() != PixelsPerMm() || strip_.Columns() != columns_)
        strip_.Layout(*report_, PixelsPerMm(), columns_);
    else
        strip_.Append(*report_);
    UpdateScrollBars();
    if (current_ < 0 && strip_.Count() > 0)
        SetCurrent(0);
    viewport()->update();
    if (zoom_ != zoomBefore)
        emit ZoomChanged(zoom_);
}

// At zoom 1 and 96 dots per inch this is 96 / 25.4, about 3.78, so paper 210 mm wide takes 794
// pixels.
double PageView::PixelsPerMm() const { return zoom_ * logicalDpiX() / kMmPerInch; }

// Added to content coordinates, this gives viewport coordinates. Content 600 wide in a view of
// 1000 is centred at x = 200; content that does not fit is moved back by the scroll value.
QPoint PageView::ContentOffset() const
{
    const QSize content = strip_.ContentSize();
    const QSize view = viewport()->size();
    const int x = content.width() < view.width() ? (view.width() - content.width()) / 2
                                                 : -horizontalScrollBar()->value();
    const int y = content.height() < view.height() ? (view.height() - content.height()) / 2
                                                   : -verticalScrollBar()->value();
    return {x, y};
}

QRect PageView::PageRectInViewport(int index) const
{
    return strip_.PageRect(index).translated(ContentOffset());
}

void PageView::UpdateScrollBars()
{
    // setRange can clamp the value and so call scrollContentsBy, which must not take that for the
    // user's scrolling. The earlier flag is put back rather than false, so an enclosing call keeps
    // its protection.
    const bool wasScrolling = scrolling_;
    scrolling_ = true;
    const QSize content = strip_.ContentSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(kScrollStep);
    scrolling_ = wasScrolling;
}

// The bars clamp x and y to their ranges, so after a layout UpdateScrollBars has to run first.
void PageView::ScrollTo(int x, int y)
{
    const bool wasScrolling = scrolling_;
    scrolling_ = true;
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    scrolling_ = wasScrolling;
    viewport()->update();
}

void PageView::SetCurrent(int index)
{
    if (index == current_)
        return;
    current_ = index;
    emit CurrentIndexChanged(index);
}

void PageView::ShowPage(int index, double topMm)
{
    if (index < 0 || index >= strip_.Count())
        return;
    // Set here rather than derived from the scroll position: near the end the bar may stop short
    // of the page, and it still becomes current.
    SetCurrent(index);
    const QRect page = strip_.PageRect(index);
    // A negative topMm asks for the page's start, with the gap above it in view.
    const int y = topMm < 0 ? page.top() - PageStrip::kGap
                            : page.top() + int(std::lround(topMm * strip_.PixelsPerMm()));
    ScrollTo(horizontalScrollBar()->value(), y);
}

void PageView::EnsureVisible(int index, const QRectF& mm)
{
    if (index < 0 || index >= strip_.Count())
        return;
    SetCurrent(index);
    const QRect r = strip_.ToContent(index, mm).toAlignedRect();
    const QSize view = viewport()->size();
    int x = horizontalScrollBar()->value();
    int y = verticalScrollBar()->value();
    // Centred when it has to move at all, so the rows around it can be read too.
    if (r.left() < x || r.right() > x + view.width())
        x = r.center().x() - view.width() / 2;
    // Each axis is judged alone, so a rectangle that is only too low keeps the horizontal
    // position. One centred at row 1010 in a view 600 high scrolls to 1010 - 300 = 710.
    if (r.top() < y || r.bottom() > y + view.height())
        y = r.center().y() - view.height() / 2;
    ScrollTo(x, y);
}

void PageView::SetHighlight(const MemoPosition& position)
{
    highlight_ = position;
    viewport()->update();
}

void PageView::SetZoom(double zoom)
{
    zoom = ClampZoom(zoom);
    // A zoom given as a number ends fitting, so later resizes leave it alone.
    mode_ = ZoomMode::Default;
    if (zoom != zoom_ || columns_ != 1) {
        zoom_ = zoom;
        columns_ = 1;
        Relayout();
    }
    emit ZoomChanged(zoom_);
}

void PageView::SetZoomMode(ZoomMode mode)
{
    mode_ = mode;
    ApplyFittingZoom();
    emit ZoomChanged(zoom_);
}

void PageView::ApplyFittingZoom()
{
    if (mode_ == ZoomMode::Default || !report_ || report_->pages.empty())
        return;
    // Before any page is current the index is -1, and the clamp makes it page 0. The upper bound
    // is at least 0 because an empty report has returned above.
    const int index = std::clamp(current_, 0, int(report_->pages.size()) - 1);
    // Fitted pages need no horizontal bar, so the room is the view without one; a pixel of
    // slack keeps rounding from asking for one all the same.
    const QSize view = maximumViewportSize();
    const QSizeF room(view.width() - 2 * PageStrip::kGap - 1, view.height() - 2 * PageStrip::kGap - 1);
    const QSizeF paper = report_->pages.Paper(size_t(index)).paperSize;
    const double zoom = FittingZoom(mode_, paper, room, logicalDpiX() / kMmPerInch);
    if (zoom <= 0)
        return;
    const int columns = mode_ != ZoomMode::ManyPages
        ? 1
        : FittingColumns(int(std::ceil(paper.width() * zoom * logicalDpiX() / kMmPerInch)), view.width(),
                         PageStrip::kGap);
    // The tolerance keeps a mere rounding difference in the recomputed zoom from causing another
    // layout.
    if (std::abs(zoom - zoom_) > 1e-9 || columns != columns_) {
        zoom_ = zoom;
        columns_ = columns;
        Relayout();
    }
}

void PageView::Relayout()
{
    if (!report_) {
        viewport()->update();
        return;
    }
    // Keep the same spot of the current page at the top, and the same horizontal centre.
    const int anchor = current_;
    double anchorMm = 0;
    bool anchorInGap = true;
    if (anchor >= 0 && anchor < strip_.Count() && strip_.PixelsPerMm() > 0) {
        // Read before the strip is laid out again, as the old positions are lost then. Scrolled to
        // 1200 with the page at 1000 and 4 pixels per mm, the anchor is 50 mm; at 8 pixels per mm
        // it lands 400 below the page's new top. A negative offset means the view starts above the
        // page, and it then goes to the gap before it.
        const int offset = verticalScrollBar()->value() - strip_.PageRect(anchor).top();
        anchorInGap = offset < 0;
        anchorMm = offset / strip_.PixelsPerMm();
    }
    // The centre is a fraction of the content width: scroll 200, view 400 and content 800 give
    // 0.5. With content 1600 wide, x becomes 800 - 200 = 600.
    const QSize oldContent = strip_.ContentSize();
    const double centre = oldContent.width() > 0
        ? (horizontalScrollBar()->value() + viewport()->width() / 2.0) / oldContent.width()
        : 0.5;

    strip_.Layout(*report_, PixelsPerMm(), columns_);
    // Ranges first: ScrollTo would otherwise be clamped to those of the old zoom.
    UpdateScrollBars();
    const int x = int(std::lround(centre * strip_.ContentSize().width() - viewport()->width() / 2.0));
    int y = verticalScrollBar()->value();
    if (anchor >= 0 && anchor < strip_.Count()) {
        const QRect page = strip_.PageRect(anchor);
        y = anchorInGap ? page.top() - PageStrip::kGap
                        : page.top() + int(std::lround(anchorMm * strip_.PixelsPerMm()));
    }
    ScrollTo(x, y);
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (scrolling_ || strip_.Count() == 0)
        return;
    // Scrolled by the user: the page a third down the view is the one being read; at the very
    // end it is the last page, however small the pages are.
    const QScrollBar* bar = verticalScrollBar();
    // A maximum of 0 means all the content fits; without that test, it would count as the end and
    // select the last page.
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        SetCurrent(strip_.Count() - 1);
    else
        SetCurrent(strip_.PageAt(bar->value() + viewport()->height() / 3));
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const double before = zoom_;
    ApplyFittingZoom();
    // Needed even when the zoom stays, since the ranges depend on the view size and Relayout runs
    // only on a change.
    UpdateScrollBars();
    if (zoom_ != before)
        emit ZoomChanged(zoom_);
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kDeskColor);
    if (!report_ || strip_.Count() == 0)
        return;
    // The report and the strip can differ in length until PagesAppended runs; only pages known to
    // both are painted.
    const int count = std::min(strip_.Count(), int(report_->pages.size()));
    const QPoint offset = ContentOffset();
    const int first = strip_.PageAt(event->rect().top() - offset.y());
    // PageAt names the first page of a row, so the rest of that row is added: with 3 columns, page
    // 6 extends to 8.
    const int last = strip_.PageAt(event->rect().bottom() - offset.y()) + strip_.Columns() - 1;
    for (int i = std::max(0, first); i <= last && i < count; ++i) {
        const QRect page = strip_.PageRect(i).translated(offset);
        // Tested before the page is fetched, because fetching may read it back from the cache
        // file.
        if (!page.intersects(event->rect()))
            continue;
        painter.fillRect(page.translated(kShadow, kShadow), kShadowColor);
        RenderOptions options;
        if (highlight_.page == i)
            options.highlight = MemoAt(*report_, highlight_);
        // The temporary PageRef lives until the call ends, which keeps the page alive while it is
        // drawn.
        RenderPage(painter, *report_->pages[size_t(i)], page, options);
    }
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Fine-grained wheels send small angles, so the rest is carried over: three turns of 50 make
    // 150, one notch and 30 left. Division truncates towards zero, so -150 gives -1 and -30 in the
    // same way.
    wheelRest_ += event->angleDelta().y();
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ %= kWheelNotch;
    if (notches != 0)
        SetZoom(zoom_ + notches * kZoomStep);
    event->accept();
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
        SetZoom(zoom_ + kZoomStep);
        return;
    case Qt::Key_Minus:
        SetZoom(zoom_ - kZoomStep);
        return;
    case Qt::Key_Home:
        ShowPage(0);
        return;
    case Qt::Key_End:
        // With no pages this is -1, which ShowPage ignores.
        ShowPage(strip_.Count() - 1);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint delta = at - dragFrom_;
    // Each move is measured from the last one, so no distance is applied twice.
    dragFrom_ = at;
    // Dragging right lowers the value, so the paper follows the hand. scrolling_ is not set here,
    // so a drag updates the current page like any other scrolling by the user.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
}

void PageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        viewport()->setCursor(Qt::OpenHandCursor);
    }
}

} // namespace kx::report
