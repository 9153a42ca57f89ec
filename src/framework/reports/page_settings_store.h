#pragma once
// Page settings kept per company, user, report, report name and printer (SETRPTPAG), so a
// report comes back with the paper, orientation and margins its user last printed it with.
namespace kx::report {
class Report;
}

namespace kx {

// Stores paper, orientation and margins of the report's last report page for the current
// report and the current printer; with asUserDefault also the margins as the user's defaults
// (SETUSOPT). Errors are swallowed, as with every stored user setting.
void SavePageSettings(report::Report& report, bool asUserDefault);

// Applies the stored settings to every report page: the user's newest row for this report
// (any printer) with its printer, paper, orientation and margins; else the margins only of a
// row for this report on the current printer by this user, by any user, or on any printer;
// else 10 mm margins. A stored row with sizes no page can have is not applied. Sets
// PageSettingsLoaded when the user's own row was applied.
void LoadPageSettings(report::Report& report);

} // namespace kx
