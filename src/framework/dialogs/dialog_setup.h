#pragma once
// What every small framework dialog shares: the framework's dialog colour and one key order,
// the dialog's own keys first, Escape as cancel, then the framework's form key handling.
#include <QtCore/qnamespace.h>
#include <functional>

namespace kx {

class Form;

// Returns true when the dialog handled the key itself.
using DialogKeys = std::function<bool(int key, Qt::KeyboardModifiers shift)>;

void SetUpFrameworkDialog(Form& form, DialogKeys ownKeys = {});

// Enter from the main keyboard or the keypad, without Shift, Ctrl or Alt.
bool IsPlainEnter(int key, Qt::KeyboardModifiers shift);

} // namespace kx
