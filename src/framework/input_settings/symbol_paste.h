#pragma once
// Pasting a special symbol from the control settings dialog into the focused control, as the
// user's own Ctrl+V would, without losing what the clipboard held.
#include <QString>

class QWidget;

namespace kx {

class Field;

// The field a control shows: the selected field of a grid (also for its cell editor), the
// field of a data-aware edit, memo or lookup control; null for anything else.
Field* GetControlField(QWidget* control);

// Whether symbol may go into field: never into a date or time field, into a numeric field only
// when it reads as a number; anywhere else (and without a field) always.
bool SymbolFitsField(const QString& symbol, const Field* field);

// Puts symbol on the clipboard, sends Ctrl+V to control (a grid opens its cell editor first),
// lets it be handled, then gives the clipboard back what it held. False when there was no
// control to paste into.
bool PasteSymbol(QWidget* control, const QString& symbol);

} // namespace kx
