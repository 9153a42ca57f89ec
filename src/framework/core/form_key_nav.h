#pragma once
// The framework's form key handler: Enter and the arrows move between controls, a value carries
// over into the next numbered field, F5 opens the control settings.
#include <Qt>

class QWidget;

namespace kx {

// Up goes to the previous control in tab order, any other key to the next.
void NextCtl(int key, QWidget& form);

// Called first thing from the key-down handler of every framework form with key preview. key
// is a Qt::Key; it becomes 0 when the handler moved the focus.
void FormKeyNav(QWidget& form, int& key, Qt::KeyboardModifiers shift);

// The carry-over on its own: when entered follows left in a numbered pair (EDQTY09 then
// EDQTY10, same parent and class, entered empty, left not), entered takes left's value.
// Errors are ignored.
void CarryOver(QWidget* left, QWidget* entered);

} // namespace kx
