/*
 * Lets the user resize a docked control by dragging the bar beside it. Mouse events become a
 * target position, MoveTo turns that into a new size for the neighbour, and the realign then puts
 * the splitter at the neighbour's new edge; the splitter never sets its own position. The
 * neighbour is looked up from current geometry on each move, so the docking must be up to date.
 */
#include "platform/widgets/controls/splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace kx {

Splitter::Splitter(QWidget* parent) : QWidget(parent)
{
    resize(3, 100);
    SetSplitterAlign(Align::Left);
}

void Splitter::SetSplitterAlign(Align align)
{
    SetControlAlign(this, align);
    // Vertical() reads the stored alignment, so it has to be set first.
    setCursor(Vertical() ? Qt::SplitVCursor : Qt::SplitHCursor);
}

bool Splitter::Vertical() const
{
    const Align a = SplitterAlign();
    return a == Align::Top || a == Align::Bottom;
}

QWidget* Splitter::Neighbour() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    const Align a = SplitterAlign();
    // One pixel beyond the docked side: a left splitter at x 100 probes 99, the last column of a
    // neighbour spanning 0 to 99.
    QPoint probe;
    switch (a) {
    case Align::Top:
        probe = QPoint(x(), y() - 1);
        break;
    case Align::Bottom:
        probe = QPoint(x(), y() + height());
        break;
    case Align::Left:
        probe = QPoint(x() - 1, y());
        break;
    case Align::Right:
        probe = QPoint(x() + width(), y());
        break;
    default:
        return nullptr;
    }
    const bool towardsStart = a == Align::Top || a == Align::Left;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == this || w->isWindow() || w->isHidden() || !w->isEnabled())
            continue;
        QRect r = w->geometry();
        // An empty rectangle contains no point. A left control collapsed at x 100 is widened to
        // cover 99, where the splitter probes.
        if (r.width() == 0) {
            if (towardsStart)
                r.setLeft(r.left() - 1);
            else
                r.setWidth(1);
        }
        if (r.height() == 0) {
            if (towardsStart)
                r.setTop(r.top() - 1);
            else
                r.setHeight(1);
        }
        if (r.contains(probe))
            return w;
    }
    return nullptr;
}

int Splitter::Position() const { return Vertical() ? y() : x(); }

bool Splitter::MoveTo(int position)
{
    QWidget* n = Neighbour();
    if (!n)
        return false;
    const int delta = position - Position();
    // Bottom and right neighbours lie on the far side, so the sign flips: moving right by 20
    // widens a left neighbour and narrows a right one. At the minimum size the splitter stops, yet
    // moved() is still emitted.
    switch (SplitterAlign()) {
    case Align::Top:
        n->resize(n->width(), std::max(minSize_, n->height() + delta));
        break;
    case Align::Bottom:
        n->resize(n->width(), std::max(minSize_, n->height() - delta));
        break;
    case Align::Left:
        n->resize(std::max(minSize_, n->width() + delta), n->height());
        break;
    case Align::Right:
        n->resize(std::max(minSize_, n->width() - delta), n->height());
        break;
    default:
        return false;
    }
    // Hidden parents get no resize events: dock now so the position reads right at once.
    if (parentWidget())
        Realign(parentWidget());
    emit moved();
    return true;
}

void Splitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    dragging_ = true;
    // Parent coordinates stay fixed while the splitter itself moves under the pointer.
    const QPoint p = parentWidget()->mapFromGlobal(event->globalPosition().toPoint());
    dragStart_ = Vertical() ? p.y() : p.x();
    startPosition_ = Position();
}

void Splitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !parentWidget())
        return;
    const QPoint p = parentWidget()->mapFromGlobal(event->globalPosition().toPoint());
    // Measured from the press, so clamped moves add up no error: pressed at 102 with the splitter
    // at 100, a pointer at 130 asks for 128.
    MoveTo(startPosition_ + (Vertical() ? p.y() : p.x()) - dragStart_);
}

void Splitter::mouseReleaseEvent(QMouseEvent* event)
{
    // The final position is applied before the flag is cleared, since the move handler ignores
    // events outside a drag.
    mouseMoveEvent(event);
    dragging_ = false;
}

void Splitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    if (Vertical())
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
}

} // namespace kx
