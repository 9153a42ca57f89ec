#pragma once
// The forms name the Windows Traditional Chinese faces (細明體, 新細明體, ...). Where they are
// missing, the system's fallback picks the Japanese variant of the CJK font, and users see
// Japanese glyph forms. These substitutions send the faces to Traditional Chinese ones, and
// give the Latin face of the forms (Tahoma) a Traditional Chinese face for its Chinese text.
#include <QStringList>

namespace kx {

// The faces that take a Traditional Chinese substitute.
QStringList TraditionalChineseFaces();

// Registers the substitutes with Qt; every window created afterwards uses them.
void InstallFontSubstitutions();

} // namespace kx
