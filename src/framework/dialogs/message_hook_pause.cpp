#include "framework/dialogs/message_hook_pause.h"

#include "platform/widgets/forms/form.h"

namespace kx {

int ShowModalWithoutMessageHook(Form& form) { return form.ShowModal(); }

} // namespace kx
