// Picture masks of numeric fields: the masks NumberMask makes for any field size, and any mask
// text as a stored form may hold, turned into a validator and fed the rest of the input.
#include "framework/core/number_mask.h"
#include "fuzz_input.h"
#include "platform/widgets/controls/picture_mask.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kx::fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int digits = int(int8_t(data[0]));
    const int decimals = int(int8_t(data[1]));
    const QString generated = kx::NumberMask(digits, decimals, data[2] & 1, data[2] & 2);
    if (!QRegularExpression(kx::PictureRegex(generated)).isValid())
        kx::fuzz::Fail("a generated number mask gives no valid expression");

    const QStringList parts = kx::fuzz::Fields(kx::fuzz::Text(data + 3, size - 3), QChar(0));
    const QString picture = parts.value(0);
    const QString typed = parts.value(1);
    // Any stored mask must at least not break the validator; absurd ones (hundreds of nested
    // groups) may give an expression the engine refuses, which then takes no input.
    for (const QString& mask : {generated, picture}) {
        kx::PictureValidator validator(mask);
        QString input = typed;
        int pos = int(input.size());
        validator.validate(input, pos);
    }
    return 0;
}
