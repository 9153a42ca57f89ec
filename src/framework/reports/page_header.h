#pragma once
// The page header of a report: its default titles (company name and address, or the titles
// kept in the report notes) and taking the header of another template over.
namespace kx::report {
class Report;
}

namespace kx {

// Shows or hides PageHeader1. Shown, an empty header first gets the default title memos
// mmTitle1 and mmTitle2; then they get the notes' header titles when those were set, else the
// company's name and its address lines (PAW0).
void SetPageHeaderTitles(report::Report& report, bool show);

// Replaces the objects of target's PageHeader1 with copies of source's, moved so that the two
// mmReportTitle memos stay centred on each other. Without a PageHeader1 on either side it tells
// the user which report lacks it and returns false.
bool CopyPageHeader(const report::Report& source, report::Report& target);

} // namespace kx
