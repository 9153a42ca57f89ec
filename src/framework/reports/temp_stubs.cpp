/*
 * Answers two dialog calls at once, showing nothing and leaving every argument untouched.
 */
#include "framework/reports/page_settings_dialog.h"
#include "framework/reports/print_dialog.h"
namespace kx {
bool ExecPrintDialog(report::Report&, report::DuplexMode&) { return true; }
bool ExecPageSettingsDialog(report::ReportPage&, report::Report&, bool*) { return false; }
} // namespace kx
