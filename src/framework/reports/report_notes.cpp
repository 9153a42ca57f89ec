/*
 * Carries the title, sign-off and two extra heading texts between a report's memos and its RPTNOTE
 * row, keyed by company, report id and report name. Loading puts stored texts over those of the
 * template, but only where the matching time column holds a value. Saving compares the memos with
 * the row and writes just the changed texts, each with its time. Both directions convert the final
 * line break, which the row has and the memo lacks.
 */
#include "framework/reports/report_notes.h"

#include "framework/core/key_upsert.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "framework/reports/report_output.h"
#include "platform/data/query.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"

#include <QVariantList>

namespace kx {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The notes keep memo texts as lines with a line break after each, the way the designer's
// memo editor hands them over; the memo itself holds the text without the final break.
QString AsStoredText(const QString& text)
{
    // "Paid" is stored as "Paid" plus one break, while an empty text stays empty. A text that
    // already ends in a break gets no second one, so that break is gone after the next load.
    return text.isEmpty() || text.endsWith(kCrLf) ? text : text + kCrLf;
}

QDateTime TimeOf(const Query& query, const QString& column)
{
    const QueryField field = query.FieldByName(column);
    // An invalid time stands for NULL; LoadReportNotes takes it as a text that was never saved.
    return field.IsNull() ? QDateTime() : field.AsDateTime();
}

report::MemoView* Memo(const report::Report& report, const QString& name)
{
    return report.Find<report::MemoView>(name);
}

void SetMemoText(const report::Report& report, const QString& name, const QString& stored)
{
    // A template without the memo is skipped. The report is const, yet Find returns a memo that
    // can be changed, so this does alter the report.
    if (report::MemoView* memo = Memo(report, name))
        memo->text = NoteMemoText(stored);
}

} // namespace

QString NoteMemoText(const QString& stored)
{
    // Removes one break at most, so blank lines before it survive.
    return stored.endsWith(kCrLf) ? stored.chopped(kCrLf.size()) : stored;
}

std::optional<ReportNote> ReadReportNote(const QString& company, const QString& reportId,
                                         const QString& reportName)
{
    Query query;
    // The keys are written into the statement as literals, so each has to go through Quoted.
    query.SetSQL(QStringLiteral(" Select * FROM RPTNOTE  Where COMP_RN=") + Quoted(company)
                 + QStringLiteral(" and RPTID_RN=") + Quoted(reportId) + QStringLiteral(" and RPTNAM_RN=")
                 + Quoted(reportName));
    query.Open();
    if (query.IsEmpty())
        return std::nullopt;
    ReportNote note;
    note.reportTitle = query.FieldByName(QStringLiteral("RTTX_RN")).AsString();
    note.reportTitleTime = TimeOf(query, QStringLiteral("RTTM_RN"));
    note.signOff = query.FieldByName(QStringLiteral("SITX_RN")).AsString();
    note.signOffTime = TimeOf(query, QStringLiteral("SITM_RN"));
    note.title1 = query.FieldByName(QStringLiteral("CTT1_RN")).AsString();
    note.title2 = query.FieldByName(QStringLiteral("CTT2_RN")).AsString();
    note.titlesTime = TimeOf(query, QStringLiteral("CTTM_RN"));
    return note;
}

void LoadReportNotes(report::Report& report, bool loadTitle, bool loadSignOff)
{
    const std::optional<ReportNote> note = ReadReportNote(CompCode, CurrentReportId, CurrentReportName());
    // Cleared before the row is looked at, so the template's own sign-off text never remains, even
    // when there is no row or loadSignOff is false.
    if (report::MemoView* signOff = Memo(report, QStringLiteral("mmNoteSignin")))
        signOff->text.clear();
    if (!note)
        return;
    // The time decides, not the text: a title saved as empty has a valid time and empties the
    // memo.
    if (loadTitle && note->reportTitleTime.isValid())
        SetMemoText(report, QStringLiteral("mmReportTitle"), note->reportTitle);
    if (loadSignOff && note->signOffTime.isValid())
        SetMemoText(report, QStringLiteral("mmNoteSignin"), note->signOff);
    // The two headings share one time and load regardless of both flags.
    if (note->titlesTime.isValid()) {
        SetMemoText(report, QStringLiteral("mmTitle1"), note->title1);
        SetMemoText(report, QStringLiteral("mmTitle2"), note->title2);
    }
}

void SaveReportNotes(const report::Report& report, const QString& company, const QString& reportId,
                     const QString& reportName)
{
    const std::optional<ReportNote> stored = ReadReportNote(company, reportId, reportName);
    // Without a row the comparison runs against empty texts, so any memo with text counts as
    // changed.
    const ReportNote row = stored.value_or(ReportNote{});
    // Taken once, so the texts changed in one save carry the same time.
    const QDateTime now = QDateTime::currentDateTime();

    // Ties a memo to its text column, its time column and the text now stored.
    struct Column {
        const char16_t* memo;
        const char16_t* textColumn;
        const char16_t* timeColumn;
        QString storedText;
    };
    const Column columns[] = {
        {u"mmReportTitle", u"RTTX_RN", u"RTTM_RN", row.reportTitle},
        {u"mmNoteSignin", u"SITX_RN", u"SITM_RN", row.signOff},
        {u"mmTitle1", u"CTT1_RN", u"CTTM_RN", row.title1},
        {u"mmTitle2", u"CTT2_RN", u"CTTM_RN", row.title2},
    };
    QStringList fields;
    // The three key values come first and the rest follow in the order of fields; KeyUpsert
    // receives names and values separately, so they must stay in step.
    QVariantList values{company, reportId, reportName};
    for (const Column& column : columns) {
        const report::MemoView* memo = Memo(report, QString::fromUtf16(column.memo));
        if (!memo)
            continue;
        // Brought to the stored form before comparing; otherwise an unchanged text would differ by
        // its final break.
        const QString text = AsStoredText(memo->text);
        if (text == column.storedText)
            continue;
        fields << QString::fromUtf16(column.textColumn);
        values << text;
        const QString time = QString::fromUtf16(column.timeColumn);
        // Both headings use CTTM_RN, which may be listed only once. If both changed, fields holds
        // CTT1_RN, CTTM_RN, CTT2_RN, and values holds six entries with the keys.
        if (!fields.contains(time)) {
            fields << time;
            values << now;
        }
    }
    // An unchanged row is left alone, so its times keep telling when the texts last changed.
    if (stored && fields.isEmpty())
        return;
    // Reached only when no row exists and the memos found are empty: a row with just the keys is
    // inserted.
    if (fields.isEmpty()) {
        Query insert;
        insert.SetSQL(
            QStringLiteral("insert into RPTNOTE (COMP_RN,RPTID_RN,RPTNAM_RN) values (:COMP,:RPTID,:RPTNAM)"));
        insert.ParamByName(QStringLiteral("COMP")).SetAsWideString(company);
        insert.ParamByName(QStringLiteral("RPTID")).SetAsWideString(reportId);
        insert.ParamByName(QStringLiteral("RPTNAM")).SetAsWideString(reportName);
        insert.ExecSQL();
        return;
    }
    KeyUpsert(QStringLiteral("RPTNOTE"), QStringLiteral("COMP_RN,RPTID_RN,RPTNAM_RN"), fields.join(u','),
              true, true, values);
}

} // namespace kx
