#pragma once
// The framework's commands on selected objects of the design page: the export-master mark of
// bands, memo widths by data field or character count, the company page header and the
// sign-off footer.
namespace kx::report {
class ReportDesigner;
}

namespace kx {

// Toggles KXExportClass between ebcMaster and ebcNone on every selected band, after the first.
void KXMenuMaster(report::ReportDesigner& designer);
// tag 102: width of the data field each selected memo shows (12 characters for numbers, else
// the field's display width; asked when the memo shows no field); 103: a width asked for.
void KXMenuSetWidth(report::ReportDesigner& designer, int tag);
// Saves, copies the company page header into the report's file and loads the file again.
void KXMenuGetDefPageHeader(report::ReportDesigner& designer);
// Puts the chosen sign-off footer into the memo mmNoteSignin.
void KXMenuGetDefSignin(report::ReportDesigner& designer);

} // namespace kx
