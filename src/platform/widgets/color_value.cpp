#include "platform/widgets/color_value.h"

#include <QApplication>
#include <QPalette>

namespace kx {

namespace {
// The system colours forms use, by their index (value & 0xFF).
QColor SystemColor(int index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case 5:
        return p.color(QPalette::Base); // window
    case 6:
        return p.color(QPalette::Shadow); // window frame
    case 8:
        return p.color(QPalette::Text); // window text
    case 13:
        return p.color(QPalette::Highlight);
    case 14:
        return p.color(QPalette::HighlightedText);
    case 16:
        return p.color(QPalette::Dark); // button shadow
    case 18:
        return p.color(QPalette::ButtonText);
    case 20:
        return p.color(QPalette::Light); // button highlight
    case 23:
        return p.color(QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Button); // button face and the rest
    }
}
} // namespace

QColor ColorFromValue(int value)
{
    if (value == ColorNone)
        return {};
    if (value < 0)
        return SystemColor(value & 0xFF);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorToValue(const QColor& color)
{
    if (!color.isValid())
        return ColorNone;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace kx
