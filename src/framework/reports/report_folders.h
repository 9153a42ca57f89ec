#pragma once
// Where a program's report templates lie: the working copies in "Report" below the program
// folder and the delivered ones in "DefReport". File names are matched without regard to case,
// as the program's home system does, so a template keeps whatever case it was delivered in.
#include <QString>
#include <QStringList>

namespace kx {

// ExeDir + "/Report/" and ExeDir + "/DefReport/".
QString ReportFolder();
QString DefReportFolder();

// id + ".FR3" (the standard layout) and id + "_" + name + ".FR3" (a named layout).
QString StandardReportFileName(const QString& reportId);
QString NamedReportFileName(const QString& reportId, const QString& reportName);
// The standard layout's file name for an empty report name.
QString ReportFileName(const QString& reportId, const QString& reportName);

// The path of the file in folder whose name equals fileName without regard to case; empty
// when the folder has none. Names are compared with the folder's entries, so a name holding a
// path never leaves the folder.
QString FindFileNoCase(const QString& folder, const QString& fileName);

// The file names of the named layouts of reportId in folder (id + "_*.FR3", any case).
QStringList NamedReportFiles(const QString& folder, const QString& reportId);
// The report name a named layout's file name carries: without the id and "_" in front and
// without a final ".FR3" (both without regard to case).
QString ReportNameOfFile(const QString& fileName, const QString& reportId);

// Creates the report folder when missing and copies the standard and named layouts of reportId
// that it lacks from the delivered folder. Existing files are never overwritten.
void CopyDeliveredReports(const QString& reportId);

} // namespace kx
