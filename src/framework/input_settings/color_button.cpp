#include "framework/input_settings/color_button.h"

#include "platform/widgets/color_value.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

namespace kx {

namespace {

// Qt's own dialog rather than the desktop's, so it looks the same everywhere and tests can drive it.
bool PickColor(int& color, QWidget* parent)
{
    const QColor start = ColorFromValue(color);
    QColorDialog dialog(start.isValid() ? start : QColor(Qt::black), parent);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    dialog.setWindowTitle(QStringLiteral(u"選擇顏色"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = ColorToValue(dialog.selectedColor());
    return true;
}

} // namespace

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
    int color = color_;
    if (!PickColor(color, this))
        return;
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
    const QRect swatch = rect().adjusted(5, 5, -6, -6);
    painter.fillRect(swatch, color);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(swatch);
}

} // namespace kx
