#pragma once
// Report functions that look up master data of the session's company: employees by user,
// products, shipping methods, phrases, the base currency, accounts and account classes, the
// titles of account class totals, and the program control parameters. A code that is not
// found gives an empty text; database errors reach the script.
#include "framework/reports/report_function_args.h"

namespace kx {

// Columns of the session company's PAW0 row, by name; empty without a connection (the error
// report previews without one) or without the row.
QVariantHash CompanyColumns(const QString& select);

// The title of an account class total ("☆ 營業毛利 ☆" for "5" or "50"); empty for other codes.
QString LookA_PLA_TotalName(const QString& cNO1);

// UserIDToPEPNO, LookProName, LookW5Name, LookVew6Name, COIN_Name, LookAC_Name, LookA_AT2_Name,
// LookA_PLA_TotalName, _C.
void AddLookupFunctions(ReportFunctionMap& map);

} // namespace kx
