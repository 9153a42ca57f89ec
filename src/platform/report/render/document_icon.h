#pragma once
// The picture that stands for an embedded document that is not an image: the desktop theme's
// icon of its file type, or, where the theme has none (servers, the offscreen platform), a page
// glyph of our own labelled with the file's extension.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kx::report {

// A square image of side pixels, transparent around the icon.
QImage DocumentIcon(const QString& fileName, const QByteArray& data, int side);

// The glyph alone: a page with a folded corner and the label on it (up to 4 characters).
QImage DocumentGlyph(const QString& label, int side);

} // namespace kx::report
