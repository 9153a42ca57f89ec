#pragma once
// A direct transcription of the export's position rules with linear lookups, selection sorts and a
// dense grid whose rows and columns move one place at a time, to check the engine's faster
// structures against.
#include "framework/excel_export/fp_records.h"
#include "framework/excel_export/fp_sheet.h"
#include "platform/report/prepared_pages.h"

#include <optional>

namespace kx::test {

// The sheet the rules give, or nothing when there is no item to export.
std::optional<FPSheet> ReferenceSheet(const report::PreparedReport& report, const TFPExcelOption& option);

} // namespace kx::test
