#pragma once
// The framework's report-file commands of the designer's File menu: save as a new variant,
// rename or delete a variant, fetch the delivered standard format again, and open a delivered
// report itself (behind the access code). Files stay in the report folder; the standard format
// can be neither renamed nor deleted.
namespace kx::report {
class ReportDesigner;
}

namespace kx {

void KXMenuSaveAs(report::ReportDesigner& designer);
void KXMenuChangeFileName(report::ReportDesigner& designer);
void KXMenuDeleteReport(report::ReportDesigner& designer);
void KXMenuSetDefaultReport(report::ReportDesigner& designer);
void KXMenuOpenDefReport(report::ReportDesigner& designer);

} // namespace kx
