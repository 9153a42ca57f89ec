#pragma once
// Repairs the character maps of a PDF's fonts so that copied and searched text gives the
// characters that were drawn. The PDF writer maps each glyph back to the lowest code point that
// shares it, and CJK fonts share glyphs between radicals and ideographs (⾴ and 頁, ⺠ and 民),
// between full-width and other punctuation (∕ and ／) and between compatibility and unified
// ideographs: a report showing 民國 would otherwise be extracted as ⺠國.
#include <QSet>
#include <QString>

namespace kx::report {

// The characters drawn on the exported pages; maps are only moved towards these.
QSet<char32_t> DrawnCharacters(const QStringList& texts);

// Whether any of the drawn characters shares its glyph with a lower code point, so that the
// maps may need fixing at all.
bool MayNeedTextMapFix(const QSet<char32_t>& drawn);

// Rewrites one ToUnicode CMap: a target character that was never drawn becomes the drawn
// character that shares its glyph (same compatibility form, or a known radical/punctuation
// twin). Returns the CMap unchanged when nothing needs fixing.
QByteArray FixToUnicodeCMap(const QByteArray& cmap, const QSet<char32_t>& drawn);

} // namespace kx::report
