#include "framework/input_settings/input_settings.h"

#include "framework/core/layout_store.h"
#include "framework/input_settings/form_imm.h"

namespace kx {

void InstallInputSettings()
{
    GetImmOfStringHook = [](Form& form) { return GetImmOfString(&form); };
    SetImmOfStringHook = [](Form& form, const QString& text) { SetImmOfString(&form, text); };
    ClearFormSetHook = [](Form& form) {
        const TKXFormImm* imm = FindFormImm(&form);
        return imm && imm->ClearFormSet();
    };
}

} // namespace kx
