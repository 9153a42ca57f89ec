/*
 * Declares the page settings dialog; a false result ends btPageSetClick's loop.
 */
#pragma once
// TEMP
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
namespace kx {
bool ExecPageSettingsDialog(report::ReportPage& page, report::Report& report, bool* asUserDefault);
}
