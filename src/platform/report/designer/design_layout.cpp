/*
 * Lays out a report page's bands as pixel rectangles once, in the constructor, and answers later
 * questions from the stored slots. Views and conversions back to millimetres start from the
 * top-left corner of their band's area. The slots do not follow later changes to the page, so a
 * moved or resized band needs a new layout. The handle and snapping functions work on plain
 * rectangles and need no layout.
 */
#include "platform/report/designer/design_layout.h"

#include "platform/report/model/band.h"
#include "platform/report/model/report_page.h"
#include "platform/report/model/view.h"

#include <algorithm>
#include <cmath>

namespace kx::report {

DesignLayout::DesignLayout(const ReportPage& page, double zoom) : scale_(kDesignPixelsPerMm * zoom)
{
    std::vector<Band*> bands = page.Bands();
    // Bands keep their places in the layout by top; equal tops keep the template's order.
    std::stable_sort(bands.begin(), bands.end(),
                     [](const Band* a, const Band* b) { return a->top < b->top; });
    const double left = kPageMargin + page.leftMargin * scale_;
    // Margins wider than the paper still leave a strip 1 mm wide. Paper 210 with side margins of
    // 10 gives 190 mm, about 718 px at zoom 1.
    const double width = std::max(1.0, page.paperWidth - page.leftMargin - page.rightMargin) * scale_;
    double y = kPageMargin + page.topMargin * scale_;
    for (Band* band : bands) {
        BandSlot slot;
        slot.band = band;
        slot.caption = QRectF(left, y, width, kBandCaptionHeight);
        y += kBandCaptionHeight;
        // A negative height counts as 0. The caption strip and the 4 px gap below the area do not
        // grow with the zoom.
        slot.area = QRectF(left, y, width, std::max(0.0, band->height) * scale_);
        y += slot.area.height() + 4;
        slots_.push_back(slot);
    }
    // Captions and gaps take room the printed page does not have, so the sheet grows when the
    // stack is taller than the paper. The outer margin is already in y and is taken off here.
    const double height = std::max(page.paperHeight * scale_, y - kPageMargin + page.bottomMargin * scale_);
    paper_ = QRectF(kPageMargin, kPageMargin, page.paperWidth * scale_, height);
}

const BandSlot* DesignLayout::SlotOf(const Band* band) const
{
    for (const BandSlot& slot : slots_)
        if (slot.band == band)
            return &slot;
    return nullptr;
}

QRectF DesignLayout::ViewRect(const View& view) const
{
    const BandSlot* slot = SlotOf(view.ParentBand());
    if (!slot)
        return {};
    return QRectF(slot->area.left() + view.left * scale_, slot->area.top() + view.top * scale_,
                  view.width * scale_, view.height * scale_);
}

QRectF DesignLayout::ToBandMm(const Band& band, const QRectF& canvasRect) const
{
    const BandSlot* slot = SlotOf(&band);
    if (!slot)
        return {};
    return QRectF((canvasRect.left() - slot->area.left()) / scale_,
                  (canvasRect.top() - slot->area.top()) / scale_, canvasRect.width() / scale_,
                  canvasRect.height() / scale_);
}

const BandSlot* DesignLayout::SlotAt(const QPointF& point) const
{
    for (const BandSlot& slot : slots_)
        if (slot.area.contains(point) || slot.caption.contains(point))
            return &slot;
    return nullptr;
}

QRectF DesignLayout::HandleRect(const QRectF& rect, Handle handle)
{
    const double x[] = {rect.left(), rect.center().x(), rect.right()};
    const double y[] = {rect.top(), rect.center().y(), rect.bottom()};
    static const int col[] = {0, 1, 2, 2, 2, 1, 0, 0};
    static const int row[] = {0, 0, 0, 1, 2, 2, 2, 1};
    const int i = int(handle);
    // None is -1 and would index before the tables. Left is 7, which picks column 0 and row 1, the
    // middle of the left edge.
    if (i < 0)
        return {};
    return QRectF(x[col[i]] - kHandleSize / 2, y[row[i]] - kHandleSize / 2, kHandleSize, kHandleSize);
}

Handle DesignLayout::HandleAt(const QRectF& rect, const QPointF& point)
{
    // The extra pixel per side lets a 7 px handle catch 9 px. Where handles overlap on a small
    // rectangle, the first in enum order wins.
    for (int i = 0; i < 8; ++i)
        if (HandleRect(rect, Handle(i)).adjusted(-1, -1, 1, 1).contains(point))
            return Handle(i);
    return Handle::None;
}

QRectF DesignLayout::Resized(const QRectF& rect, Handle handle, const QPointF& delta)
{
    double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    switch (handle) {
    case Handle::TopLeft:
        l += delta.x();
        t += delta.y();
        break;
    case Handle::Top:
        t += delta.y();
        break;
    case Handle::TopRight:
        r += delta.x();
        t += delta.y();
        break;
    case Handle::Right:
        r += delta.x();
        break;
    case Handle::BottomRight:
        r += delta.x();
        b += delta.y();
        break;
    case Handle::Bottom:
        b += delta.y();
        break;
    case Handle::BottomLeft:
        l += delta.x();
        b += delta.y();
        break;
    case Handle::Left:
        l += delta.x();
        break;
    case Handle::None:
        break;
    }
    // Moving the right edge of 10..30 by -25 gives 5, which is held at 10, so the width ends at 0.
    return QRectF(QPointF(l, t), QPointF(std::max(l, r), std::max(t, b)));
}

double SnapToGrid(double value, double grid)
{
    if (grid <= 0)
        return value;
    return std::round(value / grid) * grid;
}

QRectF SnapRect(const QRectF& rect, double grid)
{
    // The edges are snapped, not the size: with grid 5, left 3 and width 6 become left 5, right 10
    // and width 5.
    const double l = SnapToGrid(rect.left(), grid), t = SnapToGrid(rect.top(), grid);
    return QRectF(l, t, SnapToGrid(rect.right(), grid) - l, SnapToGrid(rect.bottom(), grid) - t);
}

} // namespace kx::report
