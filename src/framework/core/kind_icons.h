#pragma once
// The pictures of the message dialog: four 32 x 32 kind icons and six button glyphs, drawn
// here so the program needs no image files.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kx {

enum class KindIcon { Information = 0, Warning = 1, Error = 2, Question = 3 };

enum class ButtonGlyph { Ok = 0, Cancel = 1, Ignore = 2, All = 3, Retry = 4, Print = 5 };

inline constexpr int KindIconSize = 32;
inline constexpr int ButtonGlyphSize = 16;

// The icon a message kind (or message code) shows: its first character decides, "C" question,
// "E" or "X" error, "W" warning, anything else information. Case matters: "w" is information.
KindIcon KindIconFor(const QString& kind);

QPixmap KindIconPixmap(KindIcon icon);

// A glyph with its normal and its disabled picture.
QIcon ButtonGlyphIcon(ButtonGlyph glyph);

} // namespace kx
