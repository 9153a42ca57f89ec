/*
 * Knows where report files live and how their names are built, and finds them without regard to
 * case. A report has one standard file, id.FR3, and any number of variants, id_name.FR3.
 * CopyDeliveredReports uses the lookups to bring delivered files into the working folder, where a
 * file already present wins over the delivered one.
 */
#include "framework/reports/report_folders.h"

#include "framework/core/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kx {

namespace {

// Matching ignores case, so files saved with ".fr3" are found as well.
const QString kExtension = QStringLiteral(".FR3");

QStringList FilesOf(const QString& folder)
{
    // Hidden and system files are listed too, so such a file also counts as present. Sorting by
    // name fixes the order of the variants.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void CopyWhenMissing(const QString& fileName)
{
    // A file that is there under any spelling is kept, which preserves the user's changes to it.
    if (!FindFileNoCase(ReportFolder(), fileName).isEmpty())
        return;
    const QString source = FindFileNoCase(DefReportFolder(), fileName);
    if (!source.isEmpty())
        QFile::copy(source, ReportFolder() + QFileInfo(source).fileName());
}

} // namespace

QString ReportFolder() { return ExeDir + QStringLiteral("/Report/"); }

QString DefReportFolder() { return ExeDir + QStringLiteral("/DefReport/"); }

QString StandardReportFileName(const QString& reportId) { return reportId + kExtension; }

QString NamedReportFileName(const QString& reportId, const QString& reportName)
{
    return reportId + u'_' + reportName + kExtension;
}

QString ReportFileName(const QString& reportId, const QString& reportName)
{
    return reportName.isEmpty() ? StandardReportFileName(reportId)
                                : NamedReportFileName(reportId, reportName);
}

QString FindFileNoCase(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    for (const QString& entry : FilesOf(folder)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    }
    return {};
}

QStringList NamedReportFiles(const QString& folder, const QString& reportId)
{
    // The underscore keeps id R1 from picking up R10_A.FR3 and also leaves out the standard file
    // R1.FR3.
    const QString prefix = reportId + u'_';
    QStringList found;
    for (const QString& entry : FilesOf(folder)) {
        if (entry.startsWith(prefix, Qt::CaseInsensitive) && entry.endsWith(kExtension, Qt::CaseInsensitive))
            found << entry;
    }
    return found;
}

QString ReportNameOfFile(const QString& fileName, const QString& reportId)
{
    QString name = fileName;
    const QString prefix = reportId + u'_';
    // Prefix and extension are removed independently: for id R1, r1_Sales.fr3 gives Sales, while
    // R1.FR3 gives R1.
    if (name.startsWith(prefix, Qt::CaseInsensitive))
        name.remove(0, prefix.size());
    if (name.endsWith(kExtension, Qt::CaseInsensitive))
        name.chop(kExtension.size());
    return name;
}

void CopyDeliveredReports(const QString& reportId)
{
    // The folder has to exist first, because QFile::copy does not create it.
    QDir().mkpath(ReportFolder());
    CopyWhenMissing(StandardReportFileName(reportId));
    for (const QString& delivered : NamedReportFiles(DefReportFolder(), reportId))
        CopyWhenMissing(delivered);
}

} // namespace kx
