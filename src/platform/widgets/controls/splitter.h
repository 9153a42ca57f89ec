#pragma once
// A splitter docked to a side of its parent: dragging it resizes the control it borders (its
// neighbour) and the docking moves everything after it. The neighbour is found the way stored
// layouts find it, so a layout that moves the splitter and a user who drags it agree.
#include "platform/widgets/controls/control_align.h"

#include <QWidget>

namespace kx {

class Splitter : public QWidget {
    Q_OBJECT
public:
    // A splitter starts 3 pixels thick and docked left.
    explicit Splitter(QWidget* parent = nullptr);

    Align SplitterAlign() const { return ControlAlign(this); }
    void SetSplitterAlign(Align align);
    // The neighbour may not get smaller than this.
    int MinSize() const { return minSize_; }
    void SetMinSize(int pixels) { minSize_ = pixels; }

    // The first visible, enabled sibling (in the parent's control order) whose bounds hold the
    // point next to the splitter's docked side; zero-sized controls are widened by one pixel
    // for the test. Null when none.
    QWidget* Neighbour() const;
    // Moves the splitter to position (its top for top/bottom docking, its left otherwise) by
    // resizing the neighbour. Returns false without a neighbour.
    bool MoveTo(int position);
    // The position MoveTo takes: top or left, by docking.
    int Position() const;

signals:
    void moved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Vertical() const; // docked top or bottom: moves up and down
    int minSize_ = 30;
    bool dragging_ = false;
    int dragStart_ = 0;
    int startPosition_ = 0;
};

} // namespace kx
