#pragma once
// Where the design page puts things: the bands of a report page stacked top to bottom, each
// under a caption strip, drawn to scale; millimetres of the model to pixels of the canvas and
// back, grid snapping and the resize handles of a selected object.
#include <QPointF>
#include <QRectF>
#include <vector>

namespace kx::report {

class Band;
class ReportPage;
class View;

// Logical pixels per millimetre at zoom 1 (96 dpi), so a design looks the same on every screen.
inline constexpr double kDesignPixelsPerMm = 96.0 / 25.4;
inline constexpr double kBandCaptionHeight = 18; // px
inline constexpr double kPageMargin = 20; // px around the paper
inline constexpr double kHandleSize = 7; // px

struct BandSlot {
    Band* band = nullptr;
    QRectF caption; // px
    QRectF area; // px: the band's printable strip
};

// The eight handles of a rectangle, clockwise from the top-left corner.
enum class Handle { None = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

class DesignLayout {
public:
    DesignLayout() = default;
    DesignLayout(const ReportPage& page, double zoom);

    double Scale() const { return scale_; }
    QRectF PaperRect() const { return paper_; }
    const std::vector<BandSlot>& Slots() const { return slots_; }
    const BandSlot* SlotOf(const Band* band) const;

    // A view's rectangle on the canvas, and a canvas rectangle back in the band's millimetres.
    QRectF ViewRect(const View& view) const;
    QRectF ToBandMm(const Band& band, const QRectF& canvasRect) const;
    // The band whose area (or caption) holds the point.
    const BandSlot* SlotAt(const QPointF& point) const;

    static QRectF HandleRect(const QRectF& rect, Handle handle);
    static Handle HandleAt(const QRectF& rect, const QPointF& point);
    // rect with the given handle moved by delta (px); never narrower or lower than 0.
    static QRectF Resized(const QRectF& rect, Handle handle, const QPointF& delta);

private:
    double scale_ = kDesignPixelsPerMm;
    QRectF paper_;
    std::vector<BandSlot> slots_;
};

// value rounded to the nearest multiple of grid (mm); grid <= 0 leaves it as it is.
double SnapToGrid(double value, double grid);
QRectF SnapRect(const QRectF& rect, double grid);

} // namespace kx::report
