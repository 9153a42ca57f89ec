#pragma once
// Temporary stand-in until the layout store lands.
namespace kx {
class Form;
void LoadFormSet(Form& form, bool perProgram);
void SaveFormSet(Form& form, bool perProgram);
} // namespace kx
