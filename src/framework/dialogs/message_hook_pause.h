#pragma once
// Modal framework dialogs run without the application's message hook and give it back when
// they close, so the hook never acts on a dialog's own controls.
namespace kx {

class Form;

// Shows form modally with the message hook taken off; returns the modal result.
int ShowModalWithoutMessageHook(Form& form);

} // namespace kx
