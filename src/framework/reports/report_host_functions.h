#pragma once
// Report functions that reach the window showing the report (its fax and mail list, embedded
// documents) or the module starter.
#include "framework/reports/report_function_args.h"

namespace kx {

// FaxItemAdd, FaxItemClear, FaxItemBody, OLEFromFile, RunExe2.
void AddHostFunctions(ReportFunctionMap& map);

} // namespace kx
