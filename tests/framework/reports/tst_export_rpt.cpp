// Exports from the preview window as a user runs them from its export menu, each written file
// read back with a real reader: PDF through qpdf and poppler, XLSX through openpyxl, RTF through
// LibreOffice, text as text. Also the file names, the report variables the scripts see, the
// template changes of the Excel options and what bad input gives.
#include "framework/core/open_exported_file.h"
#include "framework/core/session.h"
#include "framework/reports/export_dialog_parts.h"
#include "framework/reports/export_excel_dialog.h"
#include "framework/reports/export_file_name.h"
#include "framework/reports/export_rtf_dialog.h"
#include "framework/reports/report_output.h"
#include "platform/base/silent_abort.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/model/memo_view.h"

#include "dialog_input.h"
#include "modal_driver.h"
#include "preview_driver.h"
#include "preview_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kx;
using namespace Qt::StringLiterals;
using test::WhenMessageShown;
using test::WithPreview;

namespace {

// Returns what the program printed, or an empty string if it could not start or took over two
// minutes. In that case exitCode is left alone, so the caller should preset it to a value that
// means failure.
QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return {};
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An unreadable file and an empty one both give an empty string.
QString FileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The workbook's cells as openpyxl reads them: coordinate -> {value, type, format}.
QJsonObject XlsxCells(const QString& path)
{
    const QString reader = qEnvironmentVariable("KX_TEST_SOURCE_DIR")
        + u"/tests/platform/report/read_xlsx.py"_s;
    // If the reader fails, its output is not valid JSON and parsing ends in an empty object: a
    // broken workbook appears as one without cells.
    const QString json = Run(u"/usr/bin/python3"_s, {reader, path});
    return QJsonDocument::fromJson(json.toUtf8()).object().value(u"cells"_s).toObject();
}

// The cells come in the sorted order of their coordinates as text, so A10 stands before A2. Look
// for a value or count it, but do not rely on its position.
QStringList CellTexts(const QJsonObject& cells)
{
    QStringList texts;
    for (const QJsonValue& cell : cells)
        texts << cell.toObject().value(u"value"_s).toVariant().toString();
    return texts;
}

// A document as LibreOffice lays it out: converted to PDF, then read as text (frames included).
QString OfficeText(const QString& path)
{
    // Lives until the text has been read from the PDF and takes the LibreOffice profile with it
    // when it goes.
    QTemporaryDir out;
    Run(u"soffice"_s,
        {u"--headless"_s, u"-env:UserInstallation=file://"_s + out.path() + u"/profile"_s, u"--convert-to"_s,
         u"pdf"_s, u"--outdir"_s, out.path(), path});
    // LibreOffice keeps the base name and swaps the extension: FRWord1.rtf becomes FRWord1.pdf. If
    // no such file appeared the result is empty, which the Word test takes as a reason to skip.
    const QString pdf = out.filePath(QFileInfo(path).completeBaseName() + u".pdf"_s);
    return QFileInfo::exists(pdf) ? Run(u"pdftotext"_s, {pdf, u"-"_s}) : QString();
}

// Answers the next dialog of type D. The preview is modal too, so in a slow run the first modal
// widget seen may still be the preview while the dialog is being built.
template <typename D>
void WhenDialogShown(std::function<void(D*)> action)
{
    test::WhenModalShownMatching([](QWidget* w) { return qobject_cast<D*>(w) != nullptr; },
                                 [action = std::move(action)](QWidget* w) { action(qobject_cast<D*>(w)); });
}

// Answers the next Excel dialog: standard (class 2) or data mode, with act for more clicks.
void WhenExcelDialog(bool standard, const std::function<void(TExportExcelDlg_f*)>& act = {})
{
    // Captures by value, since this function returns before the dialog appears and its parameters
    // are gone by then.
    test::WhenModalShownMatching([](QWidget* w) { return qobject_cast<TExportExcelDlg_f*>(w) != nullptr; },
                                 [standard, act](QWidget* w) {
                                     auto* d = static_cast<TExportExcelDlg_f*>(w);
                                     QRadioButton* mode = standard ? d->rbClass2 : d->rbClass3;
                                     // Near the left edge, to hit the radio button's indicator and
                                     // not the blank space beside its caption.
                                     QTest::mouseClick(mode, Qt::LeftButton, {},
                                                       QPoint(6, mode->height() / 2));
                                     // Runs after the mode is chosen, so act meets the boxes as
                                     // that mode enables them, and before OK takes the choices
                                     // over.
                                     if (act)
                                         act(d);
                                     QTest::mouseClick(d->btOK, Qt::LeftButton);
                                 });
}

// ExportRPT as a report script or a command calls it; nothing when it stopped.
std::optional<QString> Export(TFRPreview_f* f, int nClass, const QString& type, int begin = 0, int end = 0,
                              const QString& password = {})
{
    // EAbort is how an export stops after a cancel or a reported error. It becomes nullopt, which
    // differs from the empty string that a successful CSV export returns. Page numbers 0 and 0
    // stand for the whole report.
    try {
        return f->ExportRPT(nClass, type, false, begin, end, true, password);
    } catch (const EAbort&) {
        return std::nullopt;
    }
}

} // namespace

class TestExportRpt : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(tmp_.isValid());
        // Set again for each test because one of them points it to a folder that cannot be
        // created.
        TmpDir = tmp_.path();
        RptRights = {};
        ExportSettings = {};
        RePrepareOnExport = false;
        DefaultPDFPassword.clear();
        opened_.clear();
        // Takes the place of opening the file in a desktop program. The paths are collected in
        // order, so the tests learn both the name of an export and how many were opened.
        OpenExportedFileHook = [this](const QString& path) {
            opened_ << path;
            return true;
        };
        ResetExportDialogs();
        // 100 customers, enough for several pages; names run from 00001 to 00100.
        test::LoadNames(names_, 100);
    }
    void cleanup()
    {
        test::CancelModalActions();
        // The hook captures this test object, so it must not stay installed after the tests.
        OpenExportedFileHook = nullptr;
        TFRPreview_f::FaxCommand = nullptr;
        TFRPreview_f::MailCommand = nullptr;
        // Empties the folder but keeps it, as all tests share it. A leftover would change the
        // numbers in later file names. Some entries are folders named like files, such as
        // FRPDF1.pdf, hence the two ways of removing; without NoDotAndDotDot the loop would reach
        // the parent folder.
        for (const QFileInfo& entry :
             QDir(tmp_.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

    void menuHoldsEveryEntryWithItsCaption()
    {
        struct Entry {
            const char* name;
            const char16_t* caption;
            bool visible;
        };
        // The whole menu in its order, 16 entries of which 6 are shown. Hidden entries remain as
        // actions and are checked too, so a new or moved entry has to be added here at the same
        // place.
        const Entry entries[] = {
            {"mGtExportWord", u"Word  檔 ...", true},
            {"mFRExportWord", u"Word  檔 ...", false},
            {"mGtExportExcel", u"Excel 檔 ...", true},
            {"mFRExportExcelXML", u"Excel(XML) 檔 ...", false},
            {"mFRExportExcelOLE", u"Excel(OLE) 檔 ...", false},
            {"mExportFax", u"Fax   傳真 ...", true},
            {"mFRExportEmail", u"E-Mail", true},
            {"mFRExportPDF", u"PDF   檔案 ...", true},
            {"mFRExportHTML", u"HTML  檔案 ...", false},
            {"mFRExportBmp", u"BMP   圖檔 ...", false},
            {"mFRExportJPEG", u"JPEG  圖檔 ...", false},
            {"mFRExportTIFF", u"TIFF  圖檔 ...", false},
            {"mFRExportGIF", u"GIF   圖檔 ...", false},
            {"mFRExportTEXT", u"TEXT  文字檔 ...", true},
            {"mFRExportCSV", u"CSV   檔 ..", false},
            {"mGtExportPDF", u"PDF   檔案 ...", false},
        };
        // With the fax and mail commands installed every entry shows as listed.
        TFRPreview_f::FaxCommand = [](TFRPreview_f&) {};
        // Installed before the preview opens, like the fax command, because the visibility is
        // checked as soon as the window is up.
        TFRPreview_f::MailCommand = [](TFRPreview_f&) {};
        auto rpt = test::MakeListReport(names_);
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            QVERIFY(f->btExport->isVisible());
            QCOMPARE(f->btExport->menu(), f->pmExport);
            const QList<QAction*> actions = f->pmExport->actions();
            QCOMPARE(actions.size(), int(std::size(entries)));
            for (int i = 0; i < actions.size(); ++i) {
                QCOMPARE(actions[i]->objectName(), QString::fromLatin1(entries[i].name));
                QCOMPARE(actions[i]->text(), QString::fromUtf16(entries[i].caption));
                QCOMPARE(actions[i]->isVisible(), entries[i].visible);
            }
        });
        // Without them the two entries would lead nowhere.
        TFRPreview_f::FaxCommand = nullptr;
        TFRPreview_f::MailCommand = nullptr;
        WithPreview(*rpt, [](TFRPreview_f* f) {
            QVERIFY(!f->mExportFax->isVisible());
            QVERIFY(!f->mFRExportEmail->isVisible());
        });
    }

    void pdfFromTheMenuAsksForTheDefaultPassword()
    {
        // The menu command has no password argument, so this global is the only source of one
        // here.
        DefaultPDFPassword = u"s3cret"_s;
        auto rpt = test::MakeListReport(names_);
        WithPreview(*rpt, [](TFRPreview_f* f) { f->mFRExportPDF->trigger(); });
        const QString pdf = tmp_.filePath(u"FRPDF1.pdf"_s);
        QCOMPARE(opened_, QStringList{pdf});
        // Preset to something other than 0, so that a qpdf that never ran does not pass for a
        // protected file.
        int code = -1;
        Run(u"qpdf"_s, {u"--requires-password"_s, pdf}, &code);
        QCOMPARE(code, 0); // 0: a password is needed
        // Opens the file with the password, which shows that it is the right one. The first and
        // the last customer together show that the export reached from the first page to the last.
        const QString text = Run(u"pdftotext"_s, {u"-upw"_s, u"s3cret"_s, pdf, u"-"_s});
        QVERIFY2(text.contains(u"客戶名稱 00001"_s), qPrintable(text));
        QVERIFY(text.contains(u"客戶名稱 00100"_s));
        QCOMPARE(ExportLog, u"PDF"_s);
    }

    void textExportAndTheExportLog()
    {
        auto rpt = test::MakeListReport(names_);
        // Three exports of two types. The log names each type once, in the order of first use,
        // while the opened list below counts all three.
        WithPreview(*rpt, [](TFRPreview_f* f) {
            f->mFRExportTEXT->trigger();
            f->mFRExportPDF->trigger();
            f->mFRExportTEXT->trigger();
        });
        const QString text = FileText(tmp_.filePath(u"FRTEXT1.txt"_s));
        QVERIFY(text.contains(u"客戶名稱 00042"_s));
        QCOMPARE(ExportLog, u"Text,PDF"_s);
        // An old file that can be replaced keeps its number.
        QVERIFY(!QFileInfo::exists(tmp_.filePath(u"FRTEXT2.txt"_s)));
        QCOMPARE(opened_.size(), 3);
    }

    void exportFileNames()
    {
        const QString first = tmp_.filePath(u"FRPDF1.pdf"_s);
        // In an empty folder numbering starts at 1. The name is made of FR, the type label and the
        // number.
        QCOMPARE(MakeExportFileName(u"PDF"_s, u"pdf"_s, true), first);
        // A name that cannot be removed (here a folder holds it) makes the next number; without
        // deleting, an existing file is simply overwritten.
        QVERIFY(QDir().mkpath(first));
        QCOMPARE(MakeExportFileName(u"PDF"_s, u"pdf"_s, true), tmp_.filePath(u"FRPDF2.pdf"_s));
        QFile old(tmp_.filePath(u"FRPDF2.pdf"_s));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        // With false, FRPDF2.pdf is returned although it exists, while number 1 is still blocked
        // by the folder.
        QCOMPARE(MakeExportFileName(u"PDF"_s, u"pdf"_s, false), tmp_.filePath(u"FRPDF2.pdf"_s));

        // A given base name replaces FR, the type label and the first number: Invoice.rtf. A
        // number is added only when that name is blocked, starting with Invoice1.rtf.
        ExportSettings.ExportFileBase = u"Invoice"_s;
        QCOMPARE(MakeExportFileName(u"Word"_s, u"rtf"_s, true), tmp_.filePath(u"Invoice.rtf"_s));
        QVERIFY(QDir().mkpath(tmp_.filePath(u"Invoice.rtf"_s)));
        QCOMPARE(MakeExportFileName(u"Word"_s, u"rtf"_s, true), tmp_.filePath(u"Invoice1.rtf"_s));
        // A customer's name with a slash stays one file in the temporary folder.
        ExportSettings.ExportFileBase = u"A/B ../x"_s;
        // Both slashes turn into underscores, while blanks and dots stay: "A/B ../x" becomes "A_B
        // .._x".
        QCOMPARE(MakeExportFileName(u"PDF"_s, u"pdf"_s, true), tmp_.filePath(u"A_B .._x.pdf"_s));
    }

    void wordDocumentExportInBothEncodings()
    {
        auto rpt = test::MakeListReport(names_);
        QStringList files;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            // Has to be registered before the trigger, which returns only after the dialog is
            // closed and the file written.
            WhenDialogShown<TExportRTFDlg_f>([](TExportRTFDlg_f* d) {
                QTest::mouseClick(d->ckPositionalAccuracy, Qt::LeftButton); // flowing text
                QTest::mouseClick(d->btOK, Qt::LeftButton);
            });
            f->mGtExportWord->trigger();
            // Taken from the opened list, since a menu command returns no name; value(0) gives an
            // empty string if nothing was opened.
            files << opened_.value(0);
            // Gives the second document another name, so both exist side by side for the
            // comparison.
            ExportSettings.ExportFileBase = u"Invoice"_s;
            WhenDialogShown<TExportRTFDlg_f>(
                [](TExportRTFDlg_f* d) { QTest::mouseClick(d->btOK, Qt::LeftButton); });
            // Only page 2, with positional accuracy left on as the dialog starts.
            files << *Export(f, 2, u"Word"_s, 2, 2);
        });
        QCOMPARE(files, (QStringList{tmp_.filePath(u"FRWord1.rtf"_s), tmp_.filePath(u"Invoice.rtf"_s)}));
        // Frames and flowing paragraphs are different documents with the same text.
        QVERIFY(FileText(files[1]).contains(u"\\pos"_s));
        QVERIFY(!FileText(files[0]).contains(u"\\pos"_s));
        const QString flowing = OfficeText(files[0]);
        if (flowing.isEmpty())
            QSKIP("LibreOffice could not convert the document");
        QVERIFY2(flowing.contains(u"客戶名稱 00001"_s), qPrintable(flowing.left(500)));
        const QString secondPage = OfficeText(files[1]);
        // Customer 1 is on the first page and customer 50 on the second, so the two checks
        // together show that the page range was kept.
        QVERIFY(!secondPage.contains(u"客戶名稱 00001"_s));
        QVERIFY2(secondPage.contains(u"客戶名稱 00050"_s), qPrintable(secondPage.left(300)));
    }

    void excelInStandardAndDataMode()
    {
        auto rpt = test::MakeListReport(names_);
        QString standard, data;
        QJsonObject standardCells, dataCells;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            WhenExcelDialog(true);
            f->mGtExportExcel->trigger();
            standard = opened_.value(0);
            // Read at once: the data export below writes to the same path and would replace these
            // cells.
            standardCells = XlsxCells(standard);
            WhenExcelDialog(false);
            f->mGtExportExcel->trigger();
            data = opened_.value(1);
            dataCells = XlsxCells(data);
        });
        QCOMPARE(standard, tmp_.filePath(u"FRExcel1.xlsx"_s));
        QVERIFY2(CellTexts(standardCells).contains(u"1 客戶名稱 00001"_s),
                 qPrintable(CellTexts(standardCells).mid(0, 8).join(u'|')));
        // The data export writes the same name again: the first file could be replaced.
        QCOMPARE(data, standard);
        QVERIFY(CellTexts(dataCells).contains(u"100 客戶名稱 00100"_s));
        // Two Excel exports, one entry.
        QCOMPARE(ExportLog, u"Excel"_s);
    }

    void scriptsSeeTheExportAndTheTemplateComesBack()
    {
        auto rpt = test::MakeListReport(names_);
        auto* page2 = rpt->AddReportPage(u"Page2"_s);
        auto* summary = page2->AddBand(report::BandType::ReportTitle, u"Title2"_s);
        summary->height = 10;
        // Prints the two export variables into the report itself, so the exported file shows what
        // a script would have seen.
        auto* state = summary->Add<report::MemoView>(u"mmState"_s);
        state->text = u"匯出:[_IsExport] [_ExportType]"_s;
        state->SetRect(QRectF(0, 0, 120, 8));
        auto* name = rpt->Find<report::MemoView>(u"mmName"_s);
        // Switched on so that the Excel option further down has something to change, and the end
        // of the test something to find restored.
        name->suppressRepeated = true;
        // Prepares the report afresh for the export. Pages prepared for the preview hold the
        // variable values from before it and would not show True and Text.
        RePrepareOnExport = true;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            // Remembered to show that the export's own preparation does not replace the pages in
            // the window.
            const int previewPages = f->FPreview ? int(f->Prepared().pages.size()) : 0;
            const QString txt = *Export(f, 1, u"Text"_s);
            const QString text = FileText(txt);
            QVERIFY2(text.contains(u"匯出:True Text"_s), qPrintable(text.right(300)));
            // The window still shows what it showed.
            QCOMPARE(int(f->Prepared().pages.size()), previewPages);
            // After the export the variables are back at their idle values, so later previews do
            // not take themselves for an export.
            QCOMPARE(rpt->variables.Value(u"_IsExport"_s), report::ValueExpression(false));
            QCOMPARE(rpt->variables.Value(u"_ExportType"_s), report::ValueExpression(u""_s));

            // One long page for the standard Excel export: the page header once.
            WhenExcelDialog(true, [](TExportExcelDlg_f* d) {
                QTest::mouseClick(d->ckOnePage, Qt::LeftButton);
                d->ckNotSuppRepe->setChecked(true); // disabled in standard mode, still read
            });
            const QString xlsx = *Export(f, 2, u"Excel"_s);
            const QStringList cells = CellTexts(XlsxCells(xlsx));
            // The title stands in the page header. A report split into pages would repeat it; a
            // count of 1 together with customer 100 means that all rows landed on one page.
            QVERIFY2(cells.count(u"客戶清單"_s) == 1, qPrintable(cells.mid(0, 8).join(u'|')));
            QVERIFY(cells.contains(u"100 客戶名稱 00100"_s));
        });
        // One long page needs a taller sheet, so the template's height changes during the export.
        // Both pages must be back at 297 mm, the height of A4.
        for (report::ReportPage* page : rpt->ReportPages())
            QCOMPARE(page->paperHeight, 297.0);
        QVERIFY(name->suppressRepeated);
    }

    void cancelledDialogsStopQuietly()
    {
        auto rpt = test::MakeListReport(names_);
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            // Each of the three dialogs needs its own answer, registered just before the export
            // that opens it.
            WhenDialogShown<TExportExcelDlg_f>(
                [](TExportExcelDlg_f* d) { QTest::mouseClick(d->btCancel, Qt::LeftButton); });
            QVERIFY(!Export(f, 2, u"Excel"_s));
            WhenDialogShown<TExportRTFDlg_f>(
                [](TExportRTFDlg_f* d) { QTest::mouseClick(d->btCancel, Qt::LeftButton); });
            QVERIFY(!Export(f, 2, u"Word"_s));
            // The engine's own save dialog, cancelled.
            WhenDialogShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
            QVERIFY(!Export(f, 1, u"CSV"_s));
        });
        QVERIFY(ExportLog.isEmpty());
        QVERIFY(opened_.isEmpty());
        QCOMPARE(rpt->variables.Value(u"_IsExport"_s), report::ValueExpression(false));
        // Joined into one string, so a failure lists the names of the files left behind.
        QCOMPARE(QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u','), QString());
    }

    void engineFiltersAskForTheirFile()
    {
        auto rpt = test::MakeListReport(names_);
        const QString target = tmp_.filePath(u"list.csv"_s);
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            WhenDialogShown<QFileDialog>([&target](QFileDialog* dialog) {
                // The object name that Qt's own file dialog gives its name field. A native system
                // dialog has no such child, so the test relies on the Qt one.
                auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(edit && buttons);
                // Pasted rather than typed: typing opens the name completer's list once the folder
                // is read, and that list takes the next key or click (in a slow run, the Save).
                edit->setText(target);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
            });
            // An empty string and not nullopt: the export succeeded, but its path was chosen in
            // the dialog and is not returned. Such a file is not opened afterwards either.
            QCOMPARE(*Export(f, 1, u"CSV"_s), QString());
        });
        QVERIFY(FileText(target).contains(u"客戶名稱 00077"_s));
        QVERIFY(opened_.isEmpty());
    }

    void badRequestsAreExplainedAndLeaveNoFile()
    {
        auto rpt = test::MakeListReport(names_);
        QString rangeMessage, folderMessage, rightMessage;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            WhenMessageShown(rangeMessage);
            // The report has no pages 50 to 60, so there is nothing to write.
            QVERIFY(!Export(f, 1, u"PDF"_s, 50, 60));
            // The plain file created next has the name of the parent folder, so "file/sub" cannot
            // be made and the export has nowhere to write.
            TmpDir = tmp_.filePath(u"file/sub"_s);
            QFile blocker(tmp_.filePath(u"file"_s));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            WhenMessageShown(folderMessage);
            QVERIFY(!Export(f, 1, u"PDF"_s));
            // Put back first, so that the missing print right is the only reason left for the next
            // refusal.
            TmpDir = tmp_.path();
            RptRights.CanPrint = false;
            WhenMessageShown(rightMessage);
            f->mFRExportPDF->trigger();
        });
        QCOMPARE(rangeMessage, u"報表轉檔失敗"_s);
        QCOMPARE(folderMessage, u"報表轉檔失敗"_s);
        QCOMPARE(rightMessage, u"該使用者無權執行"_s);
        // The only file left is the one this test made itself; none of the three refusals wrote
        // anything.
        QCOMPARE(QDir(tmp_.path()).entryList(QDir::Files), QStringList{u"file"_s});
        QVERIFY(ExportLog.isEmpty());
    }

private:
    // One folder for the whole test object, removed with it at the end.
    QTemporaryDir tmp_;
    Dataset names_;
    // Paths handed to OpenExportedFileHook, oldest first; cleared in init.
    QStringList opened_;
};

// Supplies main with the application object that the windows and dialogs in these tests need.
QTEST_MAIN(TestExportRpt)
#include "tst_export_rpt.moc"
