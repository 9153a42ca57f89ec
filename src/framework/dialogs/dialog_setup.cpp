/*
 * Gives a dialog its colour and installs one key handler that offers each key to the handlers in
 * turn until one takes it.
 */
#include "framework/dialogs/dialog_setup.h"

#include "framework/core/form_key_nav.h"
#include "framework/core/session.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/forms/form.h"

namespace kx {

void SetUpFrameworkDialog(Form& form, DialogKeys ownKeys)
{
    form.SetColor(ColorToValue(DlgColor));
    form.SetKeyPreview(true);
    form.OnKeyDown = [ownKeys = std::move(ownKeys)](Form& f, int& key, Qt::KeyboardModifiers shift) {
        if (ownKeys && ownKeys(key, shift)) {
            // Zero marks the key as used up for whoever passed it by reference.
            key = 0;
            return;
        }
        if (key == Qt::Key_Escape && shift == Qt::NoModifier) {
            f.SetModalResult(mrCancel);
            key = 0;
            return;
        }
        FormKeyNav(f, key, shift);
    };
}

bool IsPlainEnter(int key, Qt::KeyboardModifiers shift)
{
    // Qt reports keypad keys with KeypadModifier, so that flag is masked out before testing for
    // modifiers.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && (shift & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace kx
