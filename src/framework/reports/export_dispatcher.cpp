// ExportRPT: the preview's one way of turning its report into a file, whichever family writes it.
#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/core/open_exported_file.h"
#include "framework/core/session.h"
#include "framework/excel_export/export_fp_engine.h"
#include "framework/reports/export_excel_dialog.h"
#include "framework/reports/export_file_name.h"
#include "framework/reports/export_rtf_dialog.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/report_output.h"
#include "platform/base/silent_abort.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/export/csv_export.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/html_export.h"
#include "platform/report/export/image_export.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/export/rtf_export.h"
#include "platform/report/export/text_export.h"
#include "platform/report/export/xlsx_export.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report_page.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QRadioButton>
#include <QTimer>

namespace kx {

namespace {

// Tells the report's scripts that an export of a kind runs, and that it is over again on every
// way out.
class ExportVariables {
public:
    // The report is held by reference and must outlive this object, because the destructor writes
    // to its variables again.
    ExportVariables(report::Report& report, const QString& type) : report_(report) { Set(true, type); }
    ~ExportVariables() { Set(false, QString()); }
    ExportVariables(const ExportVariables&) = delete;
    ExportVariables& operator=(const ExportVariables&) = delete;

private:
    void Set(bool running, const QString& type)
    {
        report_.variables.Set(QStringLiteral("_IsExport"), report::ValueExpression(running));
        // The destructor passes a null QString; it is replaced so that the variable still holds a
        // text.
        report_.variables.Set(QStringLiteral("_ExportType"),
                              report::ValueExpression(type.isNull() ? QStringLiteral("") : type));
    }
    report::Report& report_;
};

// The template changes of the Excel options, undone when the export ends: one long page (page
// headers once) and repeated values shown.
class ExportTemplateChanges {
public:
    ExportTemplateChanges(report::Report& report, bool onePage, bool showRepeated) : report_(report)
    {
        const std::vector<report::ReportPage*> pages = report.ReportPages();
        if (onePage && !pages.empty()) {
            paperHeight_ = pages.front()->paperHeight;
            // The height is multiplied by the number of template pages plus 1000. With two pages
            // of 297 mm that is 297 * 1002 = 297,594 mm, long enough that a new page is hardly
            // ever started.
            for (report::ReportPage* page : pages)
                page->paperHeight = *paperHeight_ * double(pages.size() + 1000);
        }
        if (showRepeated) {
            for (report::MemoView* memo : report.ObjectsOf<report::MemoView>()) {
                if (!memo->suppressRepeated)
                    continue;
                // Only memos whose setting is really changed are noted, so memos that showed
                // repeated values before are not touched on the way out.
                suppressed_ << memo->Name();
                memo->suppressRepeated = false;
            }
        }
    }
    ~ExportTemplateChanges()
    {
        if (paperHeight_) {
            for (report::ReportPage* page : report_.ReportPages())
                page->paperHeight = *paperHeight_;
        }
        // Scripts may have removed a memo meanwhile.
        for (const QString& name : suppressed_) {
            if (auto* memo = report_.Find<report::MemoView>(name))
                memo->suppressRepeated = true;
        }
    }
    ExportTemplateChanges(const ExportTemplateChanges&) = delete;
    ExportTemplateChanges& operator=(const ExportTemplateChanges&) = delete;

private:
    report::Report& report_;
    // Has a value only when the paper height was changed, which tells the destructor whether there
    // is anything to put back.
    std::optional<double> paperHeight_;
    QStringList suppressed_;
};

// The engine filters that ask for their file; empty when the user cancels.
QString AskExportFile(QWidget* parent, const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent, QStringLiteral(u"匯出"), TmpDir, filter);
    dialog.setObjectName(QStringLiteral("ExportSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added by Qt when the user types a name without a suffix.
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void OpenIf(bool bOpen, const QString& file)
{
    if (bOpen)
        OpenExportedFile(file);
}

struct ExportRequest {
    // Selects the writer: 1 for the engine filters, 2 for the document exports, 3 for the Excel
    // data export. ExportRPT may replace the caller's value after the Excel dialog.
    int nClass;
    QString type;
    bool bOpen;
    // Left empty when both page numbers are 0, otherwise first and last page as in "2-5".
    QString range;
    bool bDeleteOldFile;
    QString password;
    bool pictures; // the Excel dialog's choice for the page-faithful export
};

// The engine filters (class 1).
QString EngineExport(QWidget* parent, const report::PreparedReport& pages, const ExportRequest& r)
{
    // Abort throws on cancel, so the writers below are not called with an empty file name.
    const auto ask = [parent](const QString& filter, const QString& suffix) {
        const QString file = AskExportFile(parent, filter, suffix);
        if (file.isEmpty())
            Abort();
        return file;
    };
    const auto images = [&](report::ImageFormat format, const QString& file) {
        report::ImageExportOptions options;
        options.format = format;
        report::ExportImages(pages, r.range, file, options);
    };
    const QString& type = r.type;
    // PDF, Text and JPEG get their file name from MakeExportFileName without asking; the types
    // further down ask the user for one. Type names are compared exactly, including case.
    if (type == QStringLiteral("PDF")) {
        report::PdfExportOptions options;
        options.userPassword = r.password;
        const QString file = report::ExportPdf(
            pages, r.range, MakeExportFileName(type, QStringLiteral("pdf"), r.bDeleteOldFile), options);
        OpenIf(r.bOpen, file);
        return file;
    }
    if (type == QStringLiteral("Text")) {
        const QString file = report::ExportText(
            pages, r.range,
            MakeExportFileName(QStringLiteral("TEXT"), QStringLiteral("txt"), r.bDeleteOldFile));
        OpenIf(r.bOpen, file);
        return file;
    }
    if (type == QStringLiteral("JPEG")) {
        const QString file = MakeExportFileName(type, QStringLiteral("jpg"), r.bDeleteOldFile);
        images(report::ImageFormat::Jpeg, file);
        return file;
    }
    if (type == QStringLiteral("Word"))
        report::ExportRtf(pages, r.range, ask(QStringLiteral(u"Word 文件 (*.rtf)"), QStringLiteral("rtf")));
    else if (type == QStringLiteral("ExcelXML") || type == QStringLiteral("ExcelOLE"))
        report::ExportXlsx(pages, r.range,
                           ask(QStringLiteral(u"Excel 活頁簿 (*.xlsx)"), QStringLiteral("xlsx")));
    else if (type == QStringLiteral("HTML"))
        report::ExportHtml(pages, r.range, ask(QStringLiteral(u"網頁 (*.html)"), QStringLiteral("html")));
    else if (type == QStringLiteral("CSV"))
        report::ExportCsv(pages, r.range, ask(QStringLiteral(u"CSV 檔 (*.csv)"), QStringLiteral("csv")));
    else if (type == QStringLiteral("BMP"))
        images(report::ImageFormat::Bmp, ask(QStringLiteral(u"BMP 圖檔 (*.bmp)"), QStringLiteral("bmp")));
    else if (type == QStringLiteral("TIFF"))
        images(report::ImageFormat::Tiff, ask(QStringLiteral(u"TIFF 圖檔 (*.tif)"), QStringLiteral("tif")));
    else if (type == QStringLiteral("GIF"))
        images(report::ImageFormat::Gif, ask(QStringLiteral(u"GIF 圖檔 (*.gif)"), QStringLiteral("gif")));
    // An empty name comes back for the types whose file the user chose, and also for a type that
    // no branch matches.
    return {};
}

// The document exports (class 2).
QString DocumentExport(const report::PreparedReport& pages, const ExportRequest& r)
{
    QString file;
    if (r.type == QStringLiteral("Word")) {
        // The dialog ran before the preparation; its answers are in DlgResult.
        report::RtfExportOptions options;
        // The answers are read by position: encoding, lines, pictures. DlgResult is shared with
        // other dialogs, so none that writes to it may run between ExportRTFDialog and this point.
        options.encoding = DlgResult.value(0).toBool() ? report::RtfEncoding::PositionalAccuracy
                                                       : report::RtfEncoding::EaseOfEditing;
        options.lines = DlgResult.value(1).toBool();
        options.pictures = DlgResult.value(2).toBool();
        file = report::ExportRtf(
            pages, r.range, MakeExportFileName(r.type, QStringLiteral("rtf"), r.bDeleteOldFile), options);
    } else if (r.type == QStringLiteral("Excel")) {
        report::XlsxExportOptions options;
        options.pictures = r.pictures;
        options.zoom = ExportPageZoom;
        file = report::ExportXlsx(
            pages, r.range, MakeExportFileName(r.type, QStringLiteral("xlsx"), r.bDeleteOldFile), options);
    } else if (r.type == QStringLiteral("PDF")) {
        report::PdfExportOptions options;
        options.userPassword = r.password;
        file = report::ExportPdf(
            pages, r.range, MakeExportFileName(r.type, QStringLiteral("pdf"), r.bDeleteOldFile), options);
    } else {
        // Leaves before OpenIf, since no file was written for this type.
        return {};
    }
    OpenIf(r.bOpen, file);
    return file;
}

// The Excel data export (class 3); the engine opens its file itself.
QString DataExport(const report::PreparedReport& pages, const ExportRequest& r,
                   const TExportExcelDlg_f& dialog)
{
    TExportFPEngine engine;
    // The options are read from the check boxes at this point, so the dialog must still exist
    // although it is closed. KeepExportDialog provides for that.
    engine.ExcelOption.MasterData = dialog.ckMasterData->isChecked();
    engine.ExcelOption.WrapText = dialog.ckWrapText->isChecked();
    engine.ExcelOption.OneRow = dialog.ckOneRow->isChecked();
    // The engine needs its file name before ExportExcel starts writing.
    engine.FileName = MakeExportFileName(r.type, QStringLiteral("xlsx"), r.bDeleteOldFile);
    engine.ExportExcel(pages);
    return engine.FileName;
}

[[noreturn]] void ReportExportFailure(const Error& e)
{
    // The progress notice is cleared first so that it does not stay up beside the message. Abort
    // then leaves the export without a second message, and the log entry in ExportRPT is not
    // written.
    ShowNotice(QString());
    ShowMsg(QStringLiteral("E"), QStringLiteral(u"報表轉檔失敗"), e.Message(), QStringLiteral("001"));
    Abort();
}

} // namespace

// Prepares the report anew into out and shows the progress in a notice. Returns what the engine
// reports: false when the preparation did not run to its end. The notice is taken down on both the
// normal and the exception path.
bool TFRPreview_f::PrepareForExport(report::PreparedReport& out)
{
    report::PrepareOptions options;
    QElapsedTimer sinceShown;
    sinceShown.start();
    options.onPage = [&sinceShown](const report::PreparedReport&, int pageCount) {
        // Updates the notice at most once in 300 ms. With pages ready at 100, 250 and 320 ms only
        // the third one shows, and the next can follow 300 ms after it.
        if (sinceShown.elapsed() < 300)
            return;
        ShowNotice(QStringLiteral(u"報表處理中.. %1").arg(pageCount));
        sinceShown.restart();
    };
    // Shown before the first page, because the callback keeps silent for the first 300 ms.
    ShowNotice(QStringLiteral(u"報表處理中.."));
    bool complete = false;
    try {
        report::ReportEngine engine(*FReport);
        complete = engine.Prepare(out, options);
    } catch (...) {
        // The notice would otherwise stay on the screen; the exception itself is passed on for
        // ExportRPT to deal with.
        ShowNotice(QString());
        throw;
    }
    ShowNotice(QString());
    // Closing the window stops the preparation; it goes once the export has given up.
    if (closeAfterPreparing_)
        QTimer::singleShot(0, this, [this] { done(mrCancel); });
    return complete;
}

// Runs one export from start to end: collect the options, choose or prepare the pages, call the
// writer of the class, write the log. Returns the writer's file name, which may be empty.
// Cancelling at any of the dialogs ends the call through Abort, so nothing is logged.
QString TFRPreview_f::ExportRPT(int nClass, const QString& cFileType, bool bOpen, int BeginPage, int EndPage,
                                bool bDeleteOldFile, const QString& cPW)
{
    // Half-prepared pages would make a file without the rest of the report.
    if (ISRunning(true))
        Abort();
    // Pictures are on by default; the Excel dialog alone can switch them off.
    ExportRequest request{nClass, cFileType, bOpen, QString(), bDeleteOldFile, cPW, true};
    if (BeginPage != 0 || EndPage != 0)
        request.range = QStringLiteral("%1-%2").arg(BeginPage).arg(EndPage);
    // Set before the report is prepared again, so scripts running during that preparation can see
    // the export. Being a local object, it also resets the variables when Abort or an error leaves
    // the function.
    const ExportVariables variables(*FReport, cFileType);

    bool onePage = false;
    bool showRepeated = false;
    // Points to the dialog kept by the framework; it is not owned here and must not be deleted.
    TExportExcelDlg_f* excelDialog = nullptr;
    if (cFileType == QStringLiteral("Excel")) {
        if (!ExportExcelDialog(*FReport))
            Abort();
        excelDialog = ExportExcelDlg();
        onePage = excelDialog->ckOnePage->isChecked();
        showRepeated = excelDialog->ckNotSuppRepe->isChecked();
        // For Excel the user's choice replaces the class passed in: the second radio button gives
        // the document export, otherwise the data export runs.
        request.nClass = excelDialog->rbClass2->isChecked() ? 2 : 3;
        request.pictures = excelDialog->ckPIC->isChecked();
    }
    // Asked before the report is prepared again, so cancelling costs nothing.
    if (request.nClass == 2 && cFileType == QStringLiteral("Word") && !ExportRTFDialog())
        Abort();

    QString file;
    try {
        // Declared outside the block below because pages may point to it until the writer has
        // finished.
        report::PreparedReport exportPages;
        const report::PreparedReport* pages = &prepared_;
        // One long page and shown repeats alter the layout, so the pages already in the preview
        // cannot serve and the report is prepared again. Without these options and without
        // RePrepareOnExport the preview's own pages are written.
        if (RePrepareOnExport || onePage || showRepeated) {
            // Lives until the end of this block, so the template is restored before the writer
            // starts, and also when the preparation is aborted or fails.
            const ExportTemplateChanges changes(*FReport, onePage, showRepeated);
            // An incomplete preparation is treated as cancelled, so no file is made from part of
            // the report.
            if (!PrepareForExport(exportPages))
                Abort();
            pages = &exportPages;
        }
        switch (request.nClass) {
        case 1:
            file = EngineExport(this, *pages, request);
            break;
        case 2:
            file = DocumentExport(*pages, request);
            break;
        case 3:
            // The data export reads its options from the Excel dialog. For another type with class
            // 3 there is no dialog, and file stays empty.
            if (excelDialog && cFileType == QStringLiteral("Excel"))
                file = DataExport(*pages, request, *excelDialog);
            break;
        default:
            break;
        }
    } catch (const report::ExportError& e) {
        // Export and page cache errors are turned into a message; an Abort or another error passes
        // through to the caller unchanged.
        ReportExportFailure(e);
    } catch (const report::PageCacheError& e) {
        ReportExportFailure(e); // the pages' cache file could not be read or written
    }
    // Reached when neither Abort nor an error has left the function. The entry is written even if
    // file is empty, as it is for types where the user chose the name.
    AddExportLog(cFileType);
    return file;
}

} // namespace kx
