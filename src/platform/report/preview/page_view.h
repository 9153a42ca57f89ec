#pragma once
// The scrolled column of pages inside the preview: draws the pages at the zoom, keeps track of
// the page being looked at, scrolls by wheel, keys and dragging, zooms with Ctrl+wheel.
#include "platform/report/preview/page_strip.h"
#include "platform/report/preview/preview_zoom.h"
#include "platform/report/preview/text_search.h"

#include <QAbstractScrollArea>

namespace kx::report {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // The pages shown; not owned, and they may grow while shown (see PagesAppended).
    void SetReport(const PreparedReport* report);
    const PreparedReport* Report() const { return report_; }
    // Lays out pages added to the report since the last call (or everything again when it shrank).
    void PagesAppended();
    int PageCount() const { return strip_.Count(); }

    // 0-based index of the page being looked at, -1 when there is none.
    int CurrentIndex() const { return current_; }
    // Scrolls page `index` to the top of the view, or the point `topMm` down that page.
    void ShowPage(int index, double topMm = -1);
    // Scrolls just enough for the rectangle (mm on page `index`) to be seen.
    void EnsureVisible(int index, const QRectF& mm);

    double Zoom() const { return zoom_; }
    // Default while the zoom is a plain factor.
    ZoomMode CurrentZoomMode() const { return mode_; }
    // A plain factor; leaves any fitting mode.
    void SetZoom(double zoom);
    // Fits the current page by `mode` from now on, also when the view is resized.
    void SetZoomMode(ZoomMode mode);
    // Pages side by side (more than one only in the many-pages mode).
    int Columns() const { return strip_.Columns(); }

    void SetHighlight(const MemoPosition& position);
    MemoPosition Highlight() const { return highlight_; }

    // Page rectangle in viewport pixels (for tests and the toolbar's cross-hair users).
    QRect PageRectInViewport(int index) const;

signals:
    void CurrentIndexChanged(int index);
    void ZoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double PixelsPerMm() const;
    QPoint ContentOffset() const; // content -> viewport
    void Relayout(); // after a zoom change, keeping the view on the same spot
    void ApplyFittingZoom();
    void UpdateScrollBars();
    void SetCurrent(int index);
    void ScrollTo(int x, int y); // programmatic: the current page stays as set

    const PreparedReport* report_ = nullptr;
    PageStrip strip_;
    double zoom_ = 1.0;
    ZoomMode mode_ = ZoomMode::Default;
    int columns_ = 1;
    int current_ = -1;
    bool scrolling_ = false; // inside ScrollTo
    int wheelRest_ = 0; // Ctrl+wheel delta short of a whole notch
    MemoPosition highlight_;
    QPoint dragFrom_;
    bool dragging_ = false;
};

} // namespace kx::report
