#pragma once
// The framework's rows of the report engine's Traditional Chinese text set: the captions of
// what the framework adds to the designer window.
#include <QString>

namespace kx {

// Adds the rows to the shipped set; the start-up of the report output calls it.
void AddDesignerTexts();

// The framework's designer text of key ("kx." is put in front).
QString DesignerText(const char* key);

} // namespace kx
