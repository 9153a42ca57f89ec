#pragma once
// Temporary stand-in until the form placement helpers land.
class QWidget;
namespace kx {
void PlaceForm(QWidget& form, QWidget* reference, int position);
void FitToWorkArea(QWidget& form);
} // namespace kx
