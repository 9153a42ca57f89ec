#pragma once
// The report preview window: the engine's preview with the framework's toolbar, status panels,
// zoom box, cross-hair, print and page-settings commands. It prepares the report when it is
// shown, page by page, so the first pages can be read while the rest are still being made;
// closing it stops the preparation.
#include "framework/reports/fax_list.h"
#include "framework/reports/report_function_host.h"
#include "platform/report/model/report.h"
#include "platform/report/prepared_pages.h"
#include "platform/widgets/forms/form.h"

#include <QColor>
#include <QRect>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

namespace kx {

namespace report {
class ReportPreview;
}

// Where the two cross-hair lines go for a mouse point (x, y) in window coordinates, given the
// preview's rectangle in the window: each line stays inside the preview, 5 pixels from its left
// or top and 20 from its right or bottom.
struct CrossLines {
    QRect horizontal;
    QRect vertical;
};
CrossLines CrossLinesAt(const QRect& preview, int x, int y);

// The default cross-hair colour, a light cyan (0xFFFF80 as the framework stores colours).
inline constexpr int kDefaultCrossColor = 0xFFFF80;

class TFRPreview_f : public Form, public ReportFunctionHost {
    Q_OBJECT
public:
    explicit TFRPreview_f(report::Report& report, QWidget* parent = nullptr);
    ~TFRPreview_f() override;

    QColor FCrossColor;
    std::function<void()> FoldAppMessage;
    report::Report::UserFunctionHandler FoldUserFunction;
    report::Report::ReportEvent FoldBeginDoc;
    bool bRepaint = false;
    report::Report* FReport;
    TKXFaxListArray FaxList;
    QString cFaxServerName;

    // Controls, by their names in the form.
    QToolBar* plTool1;
    QToolBar* plTool2;
    QToolButton* btPrint;
    QToolButton* btOpen;
    QToolButton* btSave;
    QToolButton* btExport;
    QToolButton* btFind;
    QToolButton* btZoomIn;
    QComboBox* cbZoom;
    QToolButton* btZoomOut;
    QToolButton* btOutline;
    QToolButton* btThumbnail;
    QToolButton* btCross;
    QToolButton* btPageSet;
    QToolButton* btEdit;
    QToolButton* btFirst;
    QToolButton* btPrior;
    QLineEdit* edPageNo;
    QToolButton* btNext;
    QToolButton* btLast;
    QToolButton* btExit;
    report::ReportPreview* FPreview;
    QWidget* plCrossH;
    QWidget* plCrossV;

    // The export menu of btExport, its entries by their names in the form.
    QMenu* pmExport;
    QAction* mGtExportWord;
    QAction* mFRExportWord;
    QAction* mGtExportExcel;
    QAction* mFRExportExcelXML;
    QAction* mFRExportExcelOLE;
    QAction* mExportFax;
    QAction* mFRExportEmail;
    QAction* mFRExportPDF;
    QAction* mFRExportHTML;
    QAction* mFRExportBmp;
    QAction* mFRExportJPEG;
    QAction* mFRExportTIFF;
    QAction* mFRExportGIF;
    QAction* mFRExportTEXT;
    QAction* mFRExportCSV;
    QAction* mGtExportPDF;

    // The fax and e-mail commands, installed by the fax and mail library; their entries stay
    // hidden until then.
    static std::function<void(TFRPreview_f&)> FaxCommand;
    static std::function<void(TFRPreview_f&)> MailCommand;

    // The pages prepared so far (all of them once the preparation has finished).
    const report::PreparedReport& Prepared() const { return prepared_; }

    // --- Operations the script functions and the export commands use.
    // True while the report is being prepared; with msg, says so ("報表處理中..").
    bool ISRunning(bool msg);
    // True, with the message "該使用者無權執行", when the user may not print.
    bool CannotPrint();
    void OnPaperSizeErr(report::Report& report);
    void SetCross(int x, int y);
    void FRBeginDoc(report::Report& report);
    // The application's message hook while the window is shown: mouse moves drive the cross-hair.
    void ApplicationEvents1Message(QEvent* event, QObject* receiver);

    // ReportFunctionHost.
    report::Report& HostReport() override { return *FReport; }
    void FaxItemAdd(const QString& cID, const QString& cName, const QString& cFaxNum, const QString& cMail,
                    int BeginPage, int EndPage, const QString& cPW) override;
    void FaxItemBody(int nBodyFormat, const QString& cBodyText) override;
    void FaxItemClear() override;
    void OLEFromFile(const QString& cObjName, const QString& cFilePath) override;
    void FaxItemAddByCUS(const QString&, const QString&, int, int) { }

    // Exports the report: nClass 1 the engine's filters, 2 the document exports, 3 the Excel data
    // export ("Excel" asks which); BeginPage and EndPage 0 mean every page. Returns the written
    // file where the export names one. A cancelled dialog ends with the silent abort, a failed
    // export with a message and the silent abort; the report's variables are reset either way.
    QString ExportRPT(int nClass, const QString& cFileType, bool bOpen, int BeginPage, int EndPage,
                      bool bDeleteOldFile, const QString& cPW);
    void mExportFaxClick();
    void mFRExportEmailClick();

    // --- Commands of the toolbar, as the buttons run them.
    void btPrintClick();
    void btPageSetClick();
    void btExitClick();
    void btCrossClick();
    void btCrossRightClick();
    void ZoomIn();
    void ZoomOut();
    // Applies the zoom box's text or choice.
    void ApplyZoomBox();
    void GoToTypedPage();
    void FPreviewPageChanged(int pageNo);

    // Prints the prepared pages with the report's print options; a failure is shown. Sets Printed.
    bool PrintPrepared();

    // Prepares the report into the preview; false when it stopped early. Pages show as they come.
    bool PrepareReport();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildExportMenu();
    // The report prepared again for an export, into pages of its own (the preview keeps its
    // pages); false when it was stopped.
    bool PrepareForExport(report::PreparedReport& out);
    QToolButton* AddButton(QToolBar* bar, const QString& name, const QString& textKey);
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void ShowZoom();
    void ShowPrinterPanels();
    void LoadCrossColor();
    void StoreCrossColor();

    report::PreparedReport prepared_;
    bool closeAfterPreparing_ = false;
    bool hooked_ = false;
    int pageSetTag_ = 0; // 1 while page settings are being applied
};

} // namespace kx
