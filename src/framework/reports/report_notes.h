#pragma once
// Report notes: the per-company texts of a report (its title, the sign-off text and the two
// page header titles) kept in RPTNOTE, so that users change them without touching the template.
#include <QDateTime>
#include <QString>
#include <optional>

namespace kx::report {
class Report;
}

namespace kx {

// One RPTNOTE row. A change time that is not valid means the text was never set.
struct ReportNote {
    QString reportTitle; // RTTX_RN
    QDateTime reportTitleTime; // RTTM_RN
    QString signOff; // SITX_RN
    QDateTime signOffTime; // SITM_RN
    QString title1; // CTT1_RN
    QString title2; // CTT2_RN
    QDateTime titlesTime; // CTTM_RN
};

// A stored note text as a memo holds it: without the line break the notes keep after the last
// line.
QString NoteMemoText(const QString& stored);

// The row of company, report id and report name; nothing when there is none. Database errors
// reach the caller.
std::optional<ReportNote> ReadReportNote(const QString& company, const QString& reportId,
                                         const QString& reportName);

// The notes of the current report (CompCode, CurrentReportId, CurrentReportName()) applied to
// report: mmNoteSignin is cleared; with a row, the title when loadTitle, the sign-off when
// loadSignOff, and the header titles, each only when its change time is set and its memo exists.
void LoadReportNotes(report::Report& report, bool loadTitle, bool loadSignOff);

// Stores the texts of mmReportTitle, mmNoteSignin, mmTitle1 and mmTitle2 (those the report has)
// that differ from the row, each with the time of the change; appends the row when missing.
void SaveReportNotes(const report::Report& report, const QString& company, const QString& reportId,
                     const QString& reportName);

} // namespace kx
