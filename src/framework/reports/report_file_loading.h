#pragma once
// Loading the report file the program's report list has chosen, with the user's print rights,
// page settings and report notes.
#include <QString>

namespace kx::report {
class Report;
}

namespace kx {

// Loads the chosen layout of the current report (CurrentReportId, CurrentReportList) from the
// report folder into report, reads the user's rights into RptRights, applies the stored page
// settings and the report notes (the title with loadTitle, the sign-off with loadSignOff) and
// remembers the choice in SETUSRPT. Returns the file's path. Without a printer, without the
// file or with a file that cannot be read it tells the user and ends with the silent abort.
QString LoadReportFile(report::Report& report, bool loadTitle, bool loadSignOff);

} // namespace kx
