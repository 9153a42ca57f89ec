/*
 * Answers the two tool bar extension icons with painted chevrons and passes other icon requests to
 * the base style. Both orientations share one set of points, with x and y swapped for the vertical
 * bar.
 */
#include "platform/widgets/drawn_icon_style.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace kx {

namespace {

// Two small chevrons pointing right (horizontal bars) or down (vertical bars).
QIcon Chevrons(bool horizontal, const QColor& colour)
{
    QIcon icon;
    for (const int size : {8, 16}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is 1 pixel wide at size 8 and 2 at size 16.
        painter.setPen(QPen(colour, size / 8.0));
        const qreal s = size;
        // At size 16 the first chevron spans x from 2.4 to 7.2 and the second from 8 to 12.8, both
        // between y 3.2 and 12.8.
        for (const qreal offset : {s * 0.15, s * 0.5}) {
            const QPointF a(offset, s * 0.2), b(offset + s * 0.3, s * 0.5), c(offset, s * 0.8);
            if (horizontal)
                painter.drawPolyline(QList<QPointF>{a, b, c});
            else
                painter.drawPolyline(QList<QPointF>{{a.y(), a.x()}, {b.y(), b.x()}, {c.y(), c.x()}});
        }
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon DrawnIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                   const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        const QColor colour = widget ? widget->palette().color(QPalette::ButtonText)
                                     : QApplication::palette().color(QPalette::ButtonText);
        return Chevrons(icon == SP_ToolBarHorizontalExtensionButton, colour);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

// Does nothing when the application's style already is a DrawnIconStyle, so repeated calls do not
// stack styles. QApplication takes ownership of the new style.
void InstallDrawnIconStyle()
{
    // QProxyStyle without a base takes the application's default style as its base.
    if (!dynamic_cast<DrawnIconStyle*>(QApplication::style()))
        QApplication::setStyle(new DrawnIconStyle);
}

} // namespace kx
