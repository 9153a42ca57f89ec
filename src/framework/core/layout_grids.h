#pragma once
// The grid part of a stored layout (GRID_F): for each data grid whose columns can be resized,
// "[kx_gn]" name "[kx_gs]" and one "field TAB width" line per column.
#include <QString>

namespace kx {

class Form;

QString BuildGridText(const Form& form);

// Puts each named grid's stored columns first, in their stored order and widths; columns the
// grid has beyond them follow, stored columns it no longer has are dropped. Tab stops stay
// with their columns. Sections of unknown grids and broken lines are skipped.
void ApplyGridText(Form& form, const QString& text);

} // namespace kx
