#pragma once
// The value formatters as the report engine uses them: they live in platform/format, below the
// data layer, so grids and reports format alike.
#include "platform/format/date_time_format.h"
#include "platform/format/decimal_digits.h"
#include "platform/format/float_pattern.h"
#include "platform/format/float_text.h"
#include "platform/format/format_settings.h"
#include "platform/format/printf_format.h"
#include "platform/format/value_conversion.h"

namespace kx::report {
using namespace ::kx::format;
} // namespace kx::report
