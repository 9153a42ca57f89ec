// The session contract of the command line: up to fifteen parameters (given here one a line),
// with the login date read in the date format the line itself names.
#include "framework/core/date_format.h"
#include "framework/core/session.h"
#include "framework/core/startup.h"
#include "fuzz_input.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList arguments = kx::fuzz::Fields(kx::fuzz::Text(data, size), u'\n');
    try {
        kx::ReadSessionCommandLine(arguments);
    } catch (const std::runtime_error&) {
        return 0;
    }
    kx::FormatDate(kx::DateFmt, kx::LoginDate);
    kx::FormatDateTime(kx::DefaultDateTimeFormat(), QDateTime(kx::LoginDate, QTime(23, 59, 58)));
    kx::IsEraFormat(kx::DateFmt);
    kx::ParseDate(kx::FormatDate(kx::DateFmt, kx::LoginDate), kx::DateFmt);
    return 0;
}
