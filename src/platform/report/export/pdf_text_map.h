#pragma once
// Repairs the character maps of a PDF's fonts so that copied and searched text gives the
// characters that were drawn. The PDF writer names each glyph by the lowest code point that the
// font draws with it, and CJK fonts share glyphs between radicals and ideographs (⻘ and 青),
// between punctuation forms and between compatibility and unified ideographs. The repair is
// built from the text actually drawn: every drawn character's glyph is looked up in the font it
// was drawn with, and the name the writer gives that glyph is mapped back to the character.
#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace kx::report {

struct TextMap {
    QSet<char32_t> drawn; // every character drawn
    QHash<char32_t, char32_t> drawnFor; // the writer's name of a glyph -> the character drawn with it
};

// The map of texts drawn in their fonts (unshaped, as the page renderer draws them). Needs a
// GUI application for the fonts.
TextMap TextMapOf(const QList<QPair<QString, QFont>>& texts);

// Whether any drawn character is named otherwise by the writer, so that the maps need fixing.
bool NeedsTextMapFix(const TextMap& map);

// Rewrites one ToUnicode CMap: a target that was not drawn becomes the drawn character whose
// glyph it names. Returns the CMap unchanged when nothing needs fixing.
QByteArray FixToUnicodeCMap(const QByteArray& cmap, const TextMap& map);

} // namespace kx::report
