#pragma once
// Fonts as the forms were designed: a face and a height in pixels.
#include <QFont>

namespace kx {

inline QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace kx
