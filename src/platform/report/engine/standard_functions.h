#pragma once
// The functions every report has without anyone registering them: text, math, date,
// conversion and formatting, with Pascal names and meanings (Copy is 1-based, Round rounds
// halves to even, DayOfWeek counts from Sunday = 1). FormatFloat, FormatDateTime and Format
// go through the display formats.
#include "platform/report/engine/function_registry.h"

namespace kx::report {

// Category names of the standard functions, as the designer groups them.
inline constexpr char16_t kCategoryString[] = u"ctString";
inline constexpr char16_t kCategoryMath[] = u"ctMath";
inline constexpr char16_t kCategoryDate[] = u"ctDate";
inline constexpr char16_t kCategoryConv[] = u"ctConv";
inline constexpr char16_t kCategoryFormat[] = u"ctFormat";
inline constexpr char16_t kCategoryOther[] = u"ctOther";

void AddStandardFunctions(FunctionRegistry& registry);

// The process-wide registry every report engine uses unless given another: the standard
// functions, then whatever the framework registers (its "KX" functions).
FunctionRegistry& ReportFunctions();

} // namespace kx::report
