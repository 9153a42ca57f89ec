// The preview's export menu: one entry per export, each checking the user's right first and
// exporting every page into a new file that is opened afterwards.
#include "framework/reports/preview_form.h"
#include "framework/reports/report_output.h"
#include "platform/base/silent_abort.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kx {

namespace {

// One row of the menu table. The member pointer says which action field of the form the row fills;
// nClass and type go unchanged to ExportRPT.
struct ExportEntry {
    QAction* TFRPreview_f::*member;
    const char* name;
    const char16_t* caption;
    bool visible;
    int nClass; // 0: a command of its own
    const char* type;
    // True passes DefaultPDFPassword to the export, false an empty string.
    bool defaultPassword;
};

// The row order is the menu order. Rows with visible false still get an action, so their fields
// are set and can be shown later.
constexpr ExportEntry kEntries[] = {
    {&TFRPreview_f::mGtExportWord, "mGtExportWord", u"Word  檔 ...", true, 2, "Word", false},
    {&TFRPreview_f::mFRExportWord, "mFRExportWord", u"Word  檔 ...", false, 1, "Word", false},
    {&TFRPreview_f::mGtExportExcel, "mGtExportExcel", u"Excel 檔 ...", true, 2, "Excel", false},
    {&TFRPreview_f::mFRExportExcelXML, "mFRExportExcelXML", u"Excel(XML) 檔 ...", false, 1, "ExcelXML",
     false},
    {&TFRPreview_f::mFRExportExcelOLE, "mFRExportExcelOLE", u"Excel(OLE) 檔 ...", false, 1, "ExcelOLE",
     false},
    {&TFRPreview_f::mExportFax, "mExportFax", u"Fax   傳真 ...", true, 0, "", false},
    {&TFRPreview_f::mFRExportEmail, "mFRExportEmail", u"E-Mail", true, 0, "", false},
    {&TFRPreview_f::mFRExportPDF, "mFRExportPDF", u"PDF   檔案 ...", true, 1, "PDF", true},
    {&TFRPreview_f::mFRExportHTML, "mFRExportHTML", u"HTML  檔案 ...", false, 1, "HTML", false},
    {&TFRPreview_f::mFRExportBmp, "mFRExportBmp", u"BMP   圖檔 ...", false, 1, "BMP", false},
    {&TFRPreview_f::mFRExportJPEG, "mFRExportJPEG", u"JPEG  圖檔 ...", false, 1, "JPEG", false},
    {&TFRPreview_f::mFRExportTIFF, "mFRExportTIFF", u"TIFF  圖檔 ...", false, 1, "TIFF", false},
    {&TFRPreview_f::mFRExportGIF, "mFRExportGIF", u"GIF   圖檔 ...", false, 1, "GIF", false},
    {&TFRPreview_f::mFRExportTEXT, "mFRExportTEXT", u"TEXT  文字檔 ...", true, 1, "Text", false},
    {&TFRPreview_f::mFRExportCSV, "mFRExportCSV", u"CSV   檔 ..", false, 1, "CSV", false},
    {&TFRPreview_f::mGtExportPDF, "mGtExportPDF", u"PDF   檔案 ...", false, 2, "PDF", true},
};

} // namespace

// Both hooks are shared by all preview windows and start empty. BuildExportMenu reads them once
// for visibility, so a hook set later does not bring up the entry in a menu already built.
std::function<void(TFRPreview_f&)> TFRPreview_f::FaxCommand;
std::function<void(TFRPreview_f&)> TFRPreview_f::MailCommand;

void TFRPreview_f::BuildExportMenu()
{
    pmExport = Own(QStringLiteral("pmExport"), new QMenu(this));
    for (const ExportEntry& entry : kEntries) {
        QAction* action = Own(QString::fromLatin1(entry.name),
                              new QAction(QString::fromUtf16(entry.caption), pmExport));
        // The connects and setVisible calls after the loop rely on the fields filled here.
        this->*entry.member = action;
        action->setVisible(entry.visible);
        pmExport->addAction(action);
        if (entry.nClass == 0)
            continue;
        // Capturing entry by reference is sound because kEntries has static storage and outlives
        // every menu.
        connect(action, &QAction::triggered, this, [this, &entry] {
            if (CannotPrint())
                return;
            // A cancelled export ends in EAbort, which has to stop here: Qt does not support
            // exceptions leaving a slot.
            try {
                ExportRPT(entry.nClass, QString::fromLatin1(entry.type), true, 0, 0, true,
                          entry.defaultPassword ? DefaultPDFPassword : QString());
            } catch (const EAbort&) {
                // Cancelled or already reported.
            }
        });
    }
    connect(mExportFax, &QAction::triggered, this, &TFRPreview_f::mExportFaxClick);
    connect(mFRExportEmail, &QAction::triggered, this, &TFRPreview_f::mFRExportEmailClick);
    // Without a fax or mail library there is nothing behind these entries.
    mExportFax->setVisible(bool(FaxCommand));
    // Overrules the visible flag from the table, which is true for both fax and mail.
    mFRExportEmail->setVisible(bool(MailCommand));

    // With InstantPopup a press on the button opens the menu at once; the button has no action of
    // its own.
    btExport->setMenu(pmExport);
    btExport->setPopupMode(QToolButton::InstantPopup);
}

void TFRPreview_f::mExportFaxClick()
{
    // The hook is tested again at click time because it may have been emptied since the menu was
    // built, and calling an empty std::function throws.
    if (!CannotPrint() && FaxCommand)
        FaxCommand(*this);
}

void TFRPreview_f::mFRExportEmailClick()
{
    if (!CannotPrint() && MailCommand)
        MailCommand(*this);
}

} // namespace kx
