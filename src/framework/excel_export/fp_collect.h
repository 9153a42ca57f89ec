#pragma once
// The first step of the Excel data export: one item per memo with text in the bands that the
// options let through, and the memo an item stands for.
#include "framework/excel_export/fp_records.h"
#include "platform/report/prepared_pages.h"

#include <vector>

namespace kx {

// Report units (96 dpi layout pixels) of a length in millimetres, free of the conversion's noise
// so that positions given in whole units stay whole.
double FPUnits(double mm);

// The memo an item was made from, or null when that object is no memo.
const report::PreparedMemo* GetItemMemo(const report::PreparedReport& report, const TFPItem& item);

// The lines of a master band (ascending), numbered from 1.
std::vector<TBandRow> BandLines(const report::PreparedBand& band);

// The items of the report in page, band and memo order. With OneRow the further lines of each
// master band stand to the right of its first line (the prepared pages themselves stay as they are).
std::vector<TFPItem> CollectItems(const report::PreparedReport& report, const TFPExcelOption& option);

} // namespace kx
