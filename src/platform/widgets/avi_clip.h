#pragma once
// Silent AVI clips as the notice window plays them: one video stream, uncompressed 8, 24 or
// 32 bits per pixel or RLE8, no sound. Everything else is refused and the window shows its
// icon instead.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace kx {

struct AviClip {
    int frameIntervalMs = 100;
    QList<QImage> frames; // ARGB32; the colour of the first pixel is transparent
};

std::optional<AviClip> ReadAviClip(const QByteArray& data);
std::optional<AviClip> LoadAviClip(const QString& path);

} // namespace kx
