#pragma once
// The splitter part of a stored layout (CONTROL_F): one "name.Top=" or "name.Left=" line per
// docked splitter of the form.
#include <QString>

namespace kx {

class Form;

QString BuildSplitterText(const Form& form);

// Moves each splitter named in text by resizing its neighbour. Lines for unknown or undocked
// splitters, splitters without a neighbour and positions that are not numbers are skipped.
void ApplySplitterText(Form& form, const QString& text);

} // namespace kx
