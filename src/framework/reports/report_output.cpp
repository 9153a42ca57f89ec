/*
 * Holds the state that report windows and programs share, as globals. AddExportLog extends the log
 * during a run and ResetReportRun empties it; the other rights and settings outlive that reset.
 */
#include "framework/reports/report_output.h"

#include "platform/widgets/data_controls/db_combo_box.h"

namespace kx {

TFMSGLTexts TFMSGL;
ReportRights RptRights;
QString CurrentReportId;
QPointer<DBComboBox> CurrentReportList;
QString ExportLog;
QString FieldDescriptions;
bool PageSettingsLoaded = false;
int ExportPageZoom = 75;
TExportSettings ExportSettings;
bool RePrepareOnExport = false;
QString DefaultPDFPassword;

void FillTFMSGL()
{
    // The framework's text translation is off, so the texts stay as written.
    TFMSGL.Processing = QStringLiteral(u"處理中");
    TFMSGL.AllPages = QStringLiteral(u"全部頁數");
    TFMSGL.ThenNextPage = QStringLiteral(u"〔接轉下頁〕");
    TFMSGL.NextBlank = QStringLiteral(u"（以下空白）");
    TFMSGL.Page = QStringLiteral(u"頁次:");
}

QString CurrentReportName()
{
    // The QPointer turns null when the list box is destroyed, so a closed program falls back to
    // the empty name.
    if (!CurrentReportList)
        return {};
    return CurrentReportList->ValueOfText(CurrentReportList->currentText());
}

void AddExportLog(const QString& kind)
{
    // Compared entry by entry, so a kind that is part of another's name is still added.
    const QStringList kinds = ExportLog.split(u',', Qt::SkipEmptyParts);
    if (kinds.contains(kind))
        return;
    ExportLog = ExportLog.isEmpty() ? kind : ExportLog + u',' + kind;
}

void ResetReportRun()
{
    RptRights.Printed = false;
    ExportLog.clear();
}

} // namespace kx
