#pragma once
// The colour dialog of every colour choice: Qt's own dialog (never the system's, so it looks
// and behaves alike everywhere and can be driven in tests) with Traditional Chinese texts.
#include <QColor>
#include <optional>

class QColorDialog;
class QWidget;

namespace kx {

// Shows the dialog modally, starting at initial (an invalid colour starts at white); the chosen
// colour, or nullopt when it was cancelled.
std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent);

// The dialog ChooseColor shows, for callers that need it before showing: Chinese texts, the
// non-native look, objectName "ColorDialog1".
QColorDialog* MakeColorDialog(const QColor& initial, QWidget* parent);

} // namespace kx
