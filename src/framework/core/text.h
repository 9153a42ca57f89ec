#pragma once
// Plain text routines shared by the framework and offered to report scripts.
#include <QString>
#include <QStringList>

namespace kx {

// Every occurrence of find replaced by with, left to right; the search goes on after the
// inserted text, so a replacement is never searched again. An empty find changes nothing.
QString ReplaceAll(const QString& text, const QString& find, const QString& with);

// Cut at every occurrence of separator. Always at least one element; empty parts are kept.
// An empty separator cuts nowhere.
QStringList SplitText(const QString& text, const QString& separator);

// Up to width display columns of text from column start (1-based). A character above U+00FF
// takes two columns (as on the fixed-pitch CJK printouts); only characters that lie wholly
// inside the span are taken, so a wide character straddling either end is left out.
// A character outside the BMP (a surrogate pair) counts as one wide character.
QString CopyCols(const QString& text, int start, int width);

} // namespace kx
