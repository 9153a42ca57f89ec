#pragma once
// Report functions on texts: repetition, shipping-mark placeholders, replacement, copying by
// display columns, SQL literals, field translation and splitting into an array.
#include "framework/reports/report_function_args.h"

namespace kx {

// Replicate, MARK_TRAN, StrTran, CCopy, Qt, Qv, LG3, StrToArray.
void AddTextFunctions(ReportFunctionMap& map);

} // namespace kx
