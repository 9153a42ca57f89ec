#pragma once
// The design page: a report page with its bands drawn to scale. Objects are selected with the
// mouse (Ctrl adds), moved by dragging, resized by their handles and nudged with the arrow keys
// (Shift+arrow resizes); a band's lower edge drags its height. Every change goes through the
// undo stack. With an insert tool chosen, a click in a band places a new memo, line or picture.
#include "platform/report/designer/design_layout.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QUndoStack;

namespace kx::report {

class Band;
class ReportObject;
class ReportPage;
class View;

enum class DesignTool { Select, Memo, Line, Picture };

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    DesignCanvas(QUndoStack* undo, QWidget* parent = nullptr);

    void SetPage(ReportPage* page);
    ReportPage* Page() const { return page_; }

    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }
    void SetGrid(double mm) { grid_ = mm; }
    double Grid() const { return grid_; }
    void SetShowGrid(bool on);
    void SetSnap(bool on) { snap_ = on; }
    bool Snap() const { return snap_; }
    void SetTool(DesignTool tool) { tool_ = tool; }
    DesignTool Tool() const { return tool_; }

    const std::vector<ReportObject*>& Selection() const { return selection_; }
    std::vector<View*> SelectedViews() const;
    void Select(ReportObject* object, bool add = false);
    void ClearSelection();

    const DesignLayout& Layout() const { return layout_; }
    // Where a view lies on the canvas (for tests and tools).
    QRectF CanvasRect(const View& view) const { return layout_.ViewRect(view); }

    // The caption of a band strip; the default names the band and its kind.
    std::function<QString(const Band&)> BandCaption;
    // Runs when objects were added through a tool, so the owner can name the change.
    std::function<void()> OnChanged;

    // Moves (or with resize, sizes) the selected views by dx, dy millimetres as one undo step.
    void Nudge(double dx, double dy, bool resize);
    // Rebuilds the layout after a change of the page (undo, properties).
    void Refresh();
    QSize sizeHint() const override;

signals:
    void selectionChanged();
    void editRequested(ReportObject* object);
    void contextMenuWanted(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    View* ViewAt(const QPointF& point) const;
    void Insert(const BandSlot& slot, const QPointF& point);
    void FinishDrag();
    QString DefaultCaption(const Band& band) const;

    QUndoStack* undo_;
    ReportPage* page_ = nullptr;
    DesignLayout layout_;
    double zoom_ = 1.0;
    double grid_ = 1.0; // mm
    bool showGrid_ = true;
    bool snap_ = true;
    DesignTool tool_ = DesignTool::Select;
    std::vector<ReportObject*> selection_;

    Drag drag_ = Drag::None;
    Handle handle_ = Handle::None;
    QPointF pressPos_;
    std::vector<QRectF> startRects_; // mm, one per selected view
    Band* dragBand_ = nullptr;
    double startBandHeight_ = 0;
};

} // namespace kx::report
