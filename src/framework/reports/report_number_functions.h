#pragma once
// Report functions on numbers: rounding on the decimal text, formatting that leaves zero blank,
// hours.minutes and work-time conversions, and amounts in English words.
#include "framework/reports/report_function_args.h"

namespace kx {

// nV to nDec decimals, decided on nV written with ten decimals, so that 2.345 (stored as
// 2.34499...) rounds as written. cRnd "1": half away from zero; "2": any dropped digit rounds
// away from zero; "3": cut. 0, nDec outside 0..9 and another cRnd give nV unchanged.
double Rounded(double nV, int nDec, const QString& cRnd);

// h.mm (the two decimals are minutes) to minutes, and back; currency precision (4 decimals).
double HMToMin(double nHM);
double MinToHM(double nMin);

// "HHH:MM:SS.sss" to seconds; 0 when a part does not convert.
double Tim_To_Seconds(const QString& cTIM2);
// Seconds to "HHH:MM:SS.sss"; empty for a value that is no number.
QString Seconds_To_Tim(double nTIM1);

// Rounded, FmtFloat, HMToMin, MinToHM, Tim_To_Seconds, Seconds_To_Tim, GetEnglisNum.
void AddNumberFunctions(ReportFunctionMap& map);

} // namespace kx
