#pragma once
// GIF encoding for the picture exports (Qt reads GIF but does not write it): one frame, at most
// 256 colours, LZW compressed.
#include <QByteArray>
#include <QImage>

namespace kx::report {

// The image as a GIF89a file. Images with more than 256 colours are reduced (dithered).
QByteArray EncodeGif(const QImage& image);

} // namespace kx::report
