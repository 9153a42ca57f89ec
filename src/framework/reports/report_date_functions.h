#pragma once
// Report functions on dates: the English date of shipping papers, month starts and ends,
// account months as dates and the Chinese weekday.
#include "framework/reports/report_function_args.h"

namespace kx {

// Mode 1: "MAR 05, 2024"; other modes and invalid dates: empty.
QString EDate(const QDate& date, int nMode);

// Account month "yyyymm" (Western year) as the date of its first day, read through the
// session's date format (the year turned into the ROC era first when DateSys is "1"). An empty
// text gives no value (invalid variant); a text that is no month gives null.
QVariant DYM(const QString& YM);

// 一 … 六 for Monday to Saturday, 日 for Sunday, while LangId is 0; empty otherwise.
QString WeekDay(const QDate& date);

// EDate, FirstDay, LastDay, DYM, WeekDay.
void AddDateFunctions(ReportFunctionMap& map);

} // namespace kx
