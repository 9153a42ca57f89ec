/*
 * Paints a tab bar by hand instead of through the style: background, border and caption for each
 * visible tab, with the current one in its own colours. The size hint and the painting share one
 * caption offset and must change together.
 */
#include "framework/input_settings/owner_drawn_tabs.h"

#include <QFontMetrics>
#include <QPainter>

namespace kx {

namespace {
constexpr QPoint kCaptionOffset(4, 3);
}

OwnerDrawnTabBar::OwnerDrawnTabBar(QWidget* parent)
    : QTabBar(parent), activeColor_(palette().color(QPalette::Window))
{
    setDrawBase(false);
}

void OwnerDrawnTabBar::SetActiveColor(const QColor& color)
{
    activeColor_ = color;
    update();
}

void OwnerDrawnTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    for (int i = 0; i < count(); ++i) {
        // Hidden pages have no tab of their own.
        if (!isTabVisible(i))
            continue;
        const QRect r = tabRect(i);
        const bool active = i == currentIndex();
        painter.fillRect(r, active ? activeColor_ : InactiveColor());
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it
        // is made smaller to stay within the tab.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(active ? ActiveTextColor() : palette().color(QPalette::WindowText));
        // This drawText overload takes the baseline, so adding the ascent puts the top of the text
        // at the offset.
        painter.drawText(r.topLeft() + kCaptionOffset + QPoint(0, metrics.ascent()), tabText(i));
    }
}

OwnerDrawnTabWidget::OwnerDrawnTabWidget(QWidget* parent)
    : QTabWidget(parent), tabs_(new OwnerDrawnTabBar(this))
{
    setTabBar(tabs_);
}

QSize OwnerDrawnTabBar::tabSizeHint(int index) const
{
    // Room for the caption at its offset and as much again on the far side.
    const QFontMetrics metrics(font());
    // A caption 40 pixels wide needs 40 + 8 + 12 = 60.
    return {metrics.horizontalAdvance(tabText(index)) + 2 * kCaptionOffset.x() + 12,
            metrics.height() + 2 * kCaptionOffset.y() + 2};
}

} // namespace kx
