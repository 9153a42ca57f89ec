/*
 * Loads header templates and copies their page header into report files, one by one or over the
 * whole report folder. PrepareHeaderTemplate has to run on the template first, since the update
 * functions only read it. The batch first fills gaps in the report folder from the delivered
 * reports, then loads each candidate, filters it by type and language, copies the header and saves
 * the file in place. With a session database it also stores the template's two titles in RPTNOTE
 * for each updated report.
 */
#include "framework/reports/page_header_update.h"

#include "framework/core/key_upsert.h"
#include "framework/core/notice_window.h"
#include "framework/core/session.h"
#include "framework/reports/page_header.h"
#include "framework/reports/report_folders.h"
#include "framework/reports/report_notes.h"
#include "framework/reports/text_translation.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace kx {

namespace {

const QString kExtension = QStringLiteral(".FR3");
constexpr int kMaxVariantLength = 50;

// Compares the extension without regard to case, so "a.fr3" and "A.FR3" are both found; the names
// come back without the folder.
QStringList ReportFiles(const QString& folder)
{
    QStringList files;
    for (const QString& entry : QDir(folder).entryList(QDir::Files))
        if (entry.endsWith(kExtension, Qt::CaseInsensitive))
            files << entry;
    return files;
}

// Gives the memo's text ending in a line break, adding one only where it lacks it; a missing or
// empty memo gives an empty string.
QString NoteTitle(const report::Report& report, const QString& name)
{
    const auto* memo = report.Find<report::MemoView>(name);
    QString text = memo ? memo->text : QString();
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");
    return text;
}

bool LanguageChosen(report::TKXLanguage language, const PageHeaderBatch& batch)
{
    using L = report::TKXLanguage;
    if (language == L::lgNone || language == L::lgDefault || language == L::lgTaiwan)
        return batch.chinese;
    return language == L::lgEnglish && batch.english;
}

} // namespace

void PrepareHeaderTemplate(report::Report& report, const QString& fileName)
{
    report.LoadFromFile(fileName);
    // The notes are loaded before the titles are set, because SetPageHeaderTitles prefers the
    // titles they hold to the company's name and address.
    LoadReportNotes(report, true, true);
    SetPageHeaderTitles(report, true);
}

void UpdatePageHeaderOfFile(const report::Report& headerTemplate, const QString& fileName)
{
    report::Report target;
    target.LoadFromFile(fileName);
    CopyPageHeader(headerTemplate, target);
    target.SaveToFile(fileName);
}

QStringList UpdatePageHeaders(const report::Report& headerTemplate, const PageHeaderBatch& batch)
{
    const auto notice = [&batch](const QString& fixed, const QString& file) {
        const QString text = TranslateText(fixed) + file;
        if (batch.notice)
            batch.notice(text);
        else
            ShowNotice(text);
    };
    QDir().mkpath(ReportFolder());
    for (const QString& delivered : ReportFiles(DefReportFolder())) {
        // A report already in the folder is skipped whatever the case of its name, so local
        // changes to it survive.
        if (!FindFileNoCase(ReportFolder(), delivered).isEmpty())
            continue;
        notice(QStringLiteral(u"複製報表檔:"), delivered);
        QFile::copy(DefReportFolder() + delivered, ReportFolder() + delivered);
    }
    QStringList updated;
    const QString title1 = NoteTitle(headerTemplate, QStringLiteral("mmTitle1"));
    const QString title2 = NoteTitle(headerTemplate, QStringLiteral("mmTitle2"));
    for (const QString& file : ReportFiles(ReportFolder())) {
        if (file.startsWith(QStringLiteral("SYS_"), Qt::CaseInsensitive))
            continue;
        const QString base = file.left(file.size() - kExtension.size());
        // The first underscore parts the report id from the variant: "AB01_X_Y.FR3" gives id
        // "AB01" and variant "X_Y", while "AB01.FR3" gets the standard variant name. The variant
        // is cut to 50 characters.
        const qsizetype underscore = base.indexOf(u'_');
        const QString reportId = underscore < 0 ? base : base.left(underscore);
        const QString variant = underscore < 0 ? QStringLiteral(u"標準格式")
                                               : base.mid(underscore + 1).left(kMaxVariantLength);
        notice(QStringLiteral(u"檢查:"), file);
        report::Report target;
        try {
            target.LoadFromFile(ReportFolder() + file);
        } catch (const Error&) {
            continue; // a broken file is no bill to update
        }
        if (target.KXReportType != report::TKXReportType::rtBill || !LanguageChosen(target.KXLanguage, batch))
            continue;
        notice(QStringLiteral(u"更新:"), file);
        CopyPageHeader(headerTemplate, target);
        target.SaveToFile(ReportFolder() + file);
        if (xDB) {
            // The values follow the column lists in order: the three key columns, then the time
            // and the two titles.
            KeyUpsert(QStringLiteral("RPTNOTE"), QStringLiteral("COMP_RN,RPTID_RN,RPTNAM_RN"),
                      QStringLiteral("CTTM_RN,CTT1_RN,CTT2_RN"), true, true,
                      {CompCode, reportId, variant, QDateTime::currentDateTime(), title1, title2});
        }
        updated << file;
    }
    if (!batch.notice)
        ShowNotice(QString());
    return updated;
}

} // namespace kx
