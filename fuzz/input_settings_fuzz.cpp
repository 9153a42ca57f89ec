// The control input settings text (ten TAB-separated fields a line) applied to a real form;
// the text the form then gives must read back to itself.
#include "framework/input_settings/form_imm.h"
#include "fuzz_form.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kx::fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kx::fuzz::Text(data, size);
    QString written;
    {
        kx::fuzz::FuzzForm form;
        kx::SetImmOfString(&form, text);
        written = kx::GetImmOfString(&form);
    }
    kx::fuzz::FuzzForm again;
    kx::SetImmOfString(&again, written);
    if (kx::GetImmOfString(&again) != written)
        kx::fuzz::Fail("the settings text does not read back");
    return 0;
}
