#include "framework/input_settings/input_settings.h"

#include "framework/core/layout_store.h"
#include "framework/input_settings/app_msg_form.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/set_imm_dialog.h"

namespace kx {

void InstallInputSettings()
{
    GetImmOfStringHook = [](Form& form) { return GetImmOfString(&form); };
    SetImmOfStringHook = [](Form& form, const QString& text) { SetImmOfString(&form, text); };
    ClearFormSetHook = [](Form& form) {
        const TKXFormImm* imm = FindFormImm(&form);
        return imm && imm->ClearFormSet();
    };
    RunSetIMMDialog = [](Form& form, TKXFormImm& formImm) { return RunSetIMM(&form, &formImm); };
    // Follows the focus from now on; F5 and the grid menu go through it.
    CreateAppMsg_f();
}

} // namespace kx
