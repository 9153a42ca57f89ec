/*
 * Shows a stored colour value as a swatch on a push button and replaces it through the colour
 * dialog when clicked.
 */
#include "framework/input_settings/color_button.h"

#include "platform/widgets/color_dialog.h"
#include "platform/widgets/color_value.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace kx {

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent), color_(ColorNone)
{
    connect(this, &QPushButton::clicked, this, &ColorButton::Choose);
}

void ColorButton::SetColor(int color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void ColorButton::Choose()
{
    const std::optional<QColor> chosen = ChooseColor(ColorFromValue(color_), this);
    if (!chosen)
        return;
    const int color = ColorToValue(*chosen);
    // Stored before the signal, so a slot that reads Color() gets the new value.
    SetColor(color);
    emit colorChosen(color);
}

void ColorButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    const QColor color = ColorFromValue(color_);
    if (!color.isValid())
        return;
    QPainter painter(this);
    // The outline reaches one pixel past the rectangle: on a 100-pixel width it runs from 5 to 94,
    // leaving five pixels on both sides.
    const QRect swatch = rect().adjusted(5, 5, -6, -6);
    painter.fillRect(swatch, color);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(swatch);
}

} // namespace kx
