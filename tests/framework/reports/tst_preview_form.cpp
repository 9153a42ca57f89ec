// The preview window driven as a user would: zoom box and keys, paging, the page count while
// the report is prepared, closing during preparation, the cross-hair and its stored colour, the
// print right, the paper-size message and script functions reaching the framework.
#include "framework/core/error_report.h"
#include "framework/core/session.h"
#include "framework/reports/page_settings_dialog.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/print_dialog.h"
#include "framework/reports/report_output.h"
#include "framework/reports/show_report.h"
#include "platform/report/model/ole_view.h"
#include "platform/report/preview/report_preview.h"
#include "platform/report/preview/thumbnail_pane.h"
#include "platform/report/print/printer_list.h"
#include "platform/widgets/status_bar.h"

#include "../core/framework_db_fixture.h"
#include "cups_pdf.h"
#include "dialog_input.h"
#include "modal_driver.h"
#include "preview_driver.h"
#include "preview_fixture.h"
#include "screenshot.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kx;
using namespace Qt::StringLiterals;
using test::Panel;
using test::Prepared;
using test::ShownPreview;
using test::WhenMessageShown;
using test::WhenPreview;
using test::WithPreview;

namespace {

// The title is what PrintedText looks for, so the milliseconds keep the PDF of an earlier run from
// being taken for this one.
QString UniqueTitle(const QString& prefix)
{
    return prefix + QString::number(QDateTime::currentMSecsSinceEpoch());
}

// Answers the next print dialog with OK on the first test queue.
void WhenPrintDialogShown(bool& shown)
{
    // The filter waits for the print dialog alone, so this has to be called before the click or
    // call that opens it. shown is held by reference and must outlive the dialog.
    test::WhenModalShownMatching([](QWidget* w) { return qobject_cast<TFRPrintDialog_f*>(w) != nullptr; },
                                 [&shown](QWidget* w) {
                                     auto* d = static_cast<TFRPrintDialog_f*>(w);
                                     // Set before the check, so it tells that the dialog came even
                                     // if the queue cannot be chosen.
                                     shown = true;
                                     QVERIFY(test::ChooseItem(d->PrintersCB, test::kCupsQueue));
                                     QTest::mouseClick(d->btOK, Qt::LeftButton);
                                 });
}

// Waits for the PDF of the job, reads its text and deletes the file. An empty result means that no
// PDF came or that it held no text; callers look for expected words, so either case fails there.
QString PrintedText(const QString& title)
{
    const QString pdf = test::WaitForCupsPdf(title);
    if (pdf.isEmpty())
        return {};
    const QString text = test::PdfText(pdf);
    QFile::remove(pdf);
    return text;
}

} // namespace

// Where a test opens the window, its checks run in a callback of WithPreview or WhenPreview while
// the window is up. Results needed afterwards are copied into locals, because the form may be gone
// by then.
class TestPreviewForm : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Rights and zoom are globals that outlive a test. Without the reset, a print right taken
        // away in one test would still be missing in the next.
        RptRights = {};
        ZoomFactor = 1.0;
        QVERIFY2(report::SetCurrentPrinter(test::kCupsQueue), "the cups_pdf fixture's queues are missing");
    }
    void cleanup() { test::CancelModalActions(); }

    void crossLinesStayInsideThePreview()
    {
        const QRect preview(10, 70, 800, 500);
        // A point far outside is held 20 short of the right and bottom edges: 10 + 800 - 20 = 790
        // and 70 + 500 - 20 = 550.
        const CrossLines far = CrossLinesAt(preview, 5000, 5000);
        QCOMPARE(far.vertical.left(), 10 + 800 - 20);
        QCOMPARE(far.horizontal.top(), 70 + 500 - 20);
        // On the other side the lines stop 5 inside the edges: 10 + 5 = 15 and 70 + 5 = 75.
        const CrossLines near = CrossLinesAt(preview, -50, 0);
        QCOMPARE(near.vertical.left(), 15);
        QCOMPARE(near.horizontal.top(), 75);
        // Each line spans the range the other can move in. The horizontal one runs from 15 to 790,
        // a length of 775; the vertical one runs from 75 to 550, a length of 475.
        QCOMPARE(near.horizontal, QRect(15, 75, 775, 1));
        QCOMPARE(near.vertical.size(), QSize(1, 475));
    }

    void zoomBoxKeysAndPaging()
    {
        // Declared before the report that reads it, so it is destroyed after the report.
        Dataset names;
        test::LoadNames(names, 200);
        auto rpt = test::MakeListReport(names);
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            test::SaveScreenshot(f, u"preview_window"_s);
            // Buttons without a command yet are not offered.
            for (QToolButton* hidden : {f->btOpen, f->btSave, f->btEdit})
                QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
            QVERIFY(f->btPrint->isVisible() && f->btPageSet->isVisible() && f->btExport->isVisible());
            QCOMPARE(f->cbZoom->currentText(), u"100%"_s);
            QTest::mouseClick(f->btZoomIn, Qt::LeftButton);
            QCOMPARE(f->cbZoom->currentText(), u"125%"_s);
            QCOMPARE(Panel(f, 4), u"125%"_s);
            // Typing "150 %" and Enter in the box.
            f->cbZoom->setFocus();
            // Selected first so that the typed text replaces the old value instead of being added
            // to it.
            f->cbZoom->lineEdit()->selectAll();
            QTest::keyClicks(f->cbZoom->lineEdit(), u"150 %"_s);
            QTest::keyClick(f->cbZoom->lineEdit(), Qt::Key_Return);
            QCOMPARE(f->FPreview->Zoom(), 1.5);
            QCOMPARE(Panel(f, 4), u"150%"_s);
            // No number: the box shows the zoom again.
            f->cbZoom->lineEdit()->selectAll();
            QTest::keyClicks(f->cbZoom->lineEdit(), u"abc"_s);
            QTest::keyClick(f->cbZoom->lineEdit(), Qt::Key_Return);
            QCOMPARE(f->cbZoom->currentText(), u"150%"_s);
            // "-" on the preview zooms out; the whole-page entry fits the page.
            f->FPreview->setFocus();
            // Sent to whichever widget holds the focus, the way a real key press travels, and not
            // straight to FPreview.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
            QCOMPARE(f->FPreview->Zoom(), 1.25);
            f->cbZoom->setCurrentIndex(7);
            // Qt sends activated only for a choice made by the user, so setting the index in code
            // has to be followed by the signal.
            emit f->cbZoom->activated(7);
            QCOMPARE(f->FPreview->CurrentZoomMode(), report::ZoomMode::WholePage);
            QCOMPARE(f->cbZoom->currentText(), u"整頁"_s);

            // Paging and the page panels.
            const int pages = f->FPreview->PageCount();
            // With at least four pages, page 3 used below is neither the first nor the last.
            QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
            QCOMPARE(Panel(f, 0), u"全部頁數: %1"_s.arg(pages));
            QTest::mouseClick(f->btNext, Qt::LeftButton);
            QCOMPARE(Panel(f, 2), u"2"_s);
            QTest::mouseClick(f->btLast, Qt::LeftButton);
            QCOMPARE(f->edPageNo->text(), QString::number(pages));
            // The report object is told the page shown as well, not only the edit box.
            QCOMPARE(f->FReport->PreviewPage(), pages);
            f->edPageNo->setFocus();
            f->edPageNo->selectAll();
            QTest::keyClicks(f->edPageNo, u"3"_s);
            QTest::keyClick(f->edPageNo, Qt::Key_Return);
            QCOMPARE(f->FPreview->CurrentPage(), 3);
            QCOMPARE(Panel(f, 2), u"3"_s);
            QTest::mouseClick(f->btFirst, Qt::LeftButton);
            QCOMPARE(f->FPreview->CurrentPage(), 1);

            // Outline and thumbnails: at most one pane.
            QTest::mouseClick(f->btThumbnail, Qt::LeftButton);
            QVERIFY(f->FPreview->ThumbnailsVisible());
            // Pages that came while the thumbnails were hidden are all there once shown.
            QCOMPARE(f->FPreview->Thumbnails()->model()->rowCount(), pages);
            // Opening the outline has to hide the thumbnails and also release their button, so
            // that the buttons match the panes.
            QTest::mouseClick(f->btOutline, Qt::LeftButton);
            QVERIFY(f->FPreview->OutlineVisible());
            QVERIFY(!f->btThumbnail->isChecked());
            QVERIFY(!f->FPreview->ThumbnailsVisible());

            // Find marks the memo holding the text.
            QVERIFY(f->FPreview->FindText(u"客戶名稱 00150"_s));
            // Row 150 of 200 lies beyond the first page, so the page number shows that the search
            // moved the view to its hit.
            QVERIFY(f->FPreview->CurrentPage() > 1);

            // The printer panels.
            QCOMPARE(Panel(f, 6), u"1"_s);
            QCOMPARE(Panel(f, 7), u"印表機"_s);

            // Escape closes the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!f->isVisible());
        });
    }

    void pageCountGrowsAndClosingStopsThePreparation()
    {
        Dataset names;
        test::LoadNames(names, 40000);
        auto rpt = test::MakeListReport(names);
        // A millisecond a row: a thousand pages that take long enough to be closed midway.
        rpt->script = u"function Slow() { var t = Date.now(); while (Date.now() - t < 1) {} return ''; }"_s;
        // The function returns an empty string, so adding it to the name memo slows down each row
        // without changing the printed text.
        rpt->Find<report::MemoView>(u"mmName"_s)->text += u"[Slow()]"_s;
        QStringList processing;
        int pagesAtClose = 0;
        // The condition is met at three pages, not at the end of the run, so the callback works in
        // the middle of the preparation.
        WhenPreview([](TFRPreview_f* f) { return f->FPreview->PageCount() >= 3; },
                    [&](TFRPreview_f* f) {
                        // Taken now because the panel shows progress only during the run; with the
                        // report complete it gives the total number of pages.
                        processing << Panel(f, 0);
                        // Paging works while the rest is still being made.
                        QTest::mouseClick(f->btNext, Qt::LeftButton);
                        QCOMPARE(f->FPreview->CurrentPage(), 2);
                        QVERIFY(f->FReport->IsRunning());
                        pagesAtClose = f->FPreview->PageCount();
                        // Closing has to stop the running preparation, after which ShowFRReport
                        // below can return.
                        f->close();
                    });
        // Blocks until the window is closed, which is why the driver is registered first.
        ShowFRReport(*rpt, FRPreview);
        QVERIFY2(processing.value(0).startsWith(u"處理中: "_s), qPrintable(processing.value(0)));
        QVERIFY(!rpt->IsRunning());
        // 40,000 rows make about a thousand pages; closing stopped the run long before.
        QVERIFY(pagesAtClose > 0 && pagesAtClose < 500);
    }

    void crossHairFollowsTheMouseAndKeepsItsColour()
    {
        // The colour is stored by company and user, so the test needs a database and both ids.
        test::DemoDb db;
        CompCode = u"001"_s;
        UserNo = 7;
        Dataset names;
        test::LoadNames(names, 30);
        auto rpt = test::MakeListReport(names);
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            QCOMPARE(f->FCrossColor, QColor(0x80, 0xFF, 0xFF));
            QTest::mouseClick(f->btCross, Qt::LeftButton);
            QVERIFY(f->plCrossH->isVisible() && f->plCrossV->isVisible());
            const QRect p = f->FPreview->geometry();
            // The local position is (5, 5), while the global one lies 300 to the right of the
            // preview. The positions expected below follow from the global one, so the handler has
            // to work with global coordinates.
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5),
                             f->mapToGlobal(QPointF(p.right() + 300, p.center().y())), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(f->FPreview, &move);
            // Held 20 inside the right edge, by the same rule that crossLinesStayInsideThePreview
            // checks.
            QCOMPARE(f->plCrossV->geometry().left(), p.left() + p.width() - 20);
            // Vertically the pointer is inside the preview, so nothing is clamped; the line lies 2
            // above it.
            QCOMPARE(f->plCrossH->geometry().top(), p.center().y() - 2);
            // Right-click: a colour dialog; the colour chosen is kept for the user.
            test::WhenModalShown([](QWidget* dialog) {
                auto* colours = qobject_cast<QColorDialog*>(dialog);
                QVERIFY(colours);
                colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
                colours->accept();
            });
            // The colour dialog runs inside this signal and is accepted by the driver above, so
            // the new colour can be checked on the next line.
            emit f->btCross->customContextMenuRequested(QPoint(2, 2));
            QCOMPARE(f->FCrossColor, QColor(0x12, 0x34, 0x56));
            QCOMPARE(f->plCrossH->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
            QTest::mouseClick(f->btCross, Qt::LeftButton);
            QVERIFY(!f->plCrossH->isVisible());
        });
        // The number stored has red in the lowest byte: 0x12, 0x34, 0x56 for red, green and blue
        // become 0x563412, written in decimal.
        QCOMPARE(db.Column(u"select RPTRSCR_SO from SETUSOPT where COMP_SO='001' and USER_SO=7"_s),
                 QStringList{QString::number(0x563412)});
        // A new window opens with the stored colour.
        WithPreview(*rpt, [&](TFRPreview_f* f) { QCOMPARE(f->FCrossColor, QColor(0x12, 0x34, 0x56)); });
    }

    void withoutPrintRightPrintingIsRefused()
    {
        Dataset names;
        test::LoadNames(names, 10);
        auto rpt = test::MakeListReport(names);
        // Has to come after init, which resets the rights, and before the click that asks for
        // them.
        RptRights.CanPrint = false;
        QString message;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            WhenMessageShown(message);
            QTest::mouseClick(f->btPrint, Qt::LeftButton);
        });
        QCOMPARE(message, u"該使用者無權執行"_s);
        // A refused print must leave Printed false, since this flag is what tells that a print
        // took place.
        QVERIFY(!RptRights.Printed);
    }

    // Print from the preview: the print dialog, the job on the queue with the report's text, the
    // page settings kept for the printer.
    void printFromThePreviewArrivesOnTheQueue()
    {
        test::DemoDb db;
        CompCode = u"001"_s;
        UserNo = 7;
        // An id used by this test alone, so the query at the end finds only the row that this
        // print stored.
        CurrentReportId = u"PRVTEST"_s;
        Dataset names;
        test::LoadNames(names, 60);
        auto rpt = test::MakeListReport(names);
        // The report's name becomes the job title, and PrintedText finds the PDF by it.
        rpt->SetName(UniqueTitle(u"kxpreview"_s));
        bool dialogShown = false;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            WhenPrintDialogShown(dialogShown);
            QTest::mouseClick(f->btPrint, Qt::LeftButton);
            // The click returns after the dialog has been answered, so the panel already names the
            // chosen queue.
            QCOMPARE(Panel(f, 8), test::kCupsQueue);
        });
        QVERIFY(dialogShown);
        QVERIFY(RptRights.Printed);
        const QString text = PrintedText(rpt->Name());
        // Looking for the first and the last of the 60 rows shows that the whole list was printed,
        // not just the page in view.
        QVERIFY2(text.contains(u"客戶名稱 00001"_s) && text.contains(u"客戶名稱 00060"_s), qPrintable(text));
        QCOMPARE(db.Column(u"select PRINT_SG from SETRPTPAG where RPTID_SG='PRVTEST'"_s),
                 QStringList{test::kCupsQueue});
    }

    // Printing without a preview: with the company's PRN_DEF "T" through the print dialog,
    // otherwise at once.
    void printModeAsksOnlyWhenTheCompanySaysSo()
    {
        test::DemoDb db;
        CompCode = u"001"_s;
        Dataset names;
        test::LoadNames(names, 30);
        auto rpt = test::MakeListReport(names);
        for (const QString& prnDef : {u"T"_s, u"F"_s}) {
            // The setting belongs to the company, so it is changed in the row of 001, the current
            // one, before the report is shown.
            db.Exec(u"update PAW0 set PRN_DEF='%1' where COMP_W0='001'"_s.arg(prnDef));
            // Each pass gets a title of its own, so the second cannot read the PDF of the first.
            rpt->SetName(UniqueTitle(u"kxprintmode"_s + prnDef));
            // The first pass leaves this true and init does not run between the passes, so without
            // the reset the second check would prove nothing.
            RptRights.Printed = false;
            bool dialogShown = false;
            if (prnDef == u"T")
                WhenPrintDialogShown(dialogShown);
            ShowFRReport(*rpt, FRPrint);
            // A driver left over from the T pass could otherwise answer a dialog in the F pass,
            // where none is expected.
            test::CancelModalActions();
            QCOMPARE(dialogShown, prnDef == u"T");
            QVERIFY(RptRights.Printed);
            const QString text = PrintedText(rpt->Name());
            QVERIFY2(text.contains(u"客戶名稱 00030"_s), qPrintable(prnDef + u": "_s + text));
        }
    }

    // The error window's print button: the report built from the error text, shown in the
    // preview under SYS_ERR with the print right, printed on the queue.
    void errorReportPrintsThroughThePreview()
    {
        // ErrorReportPreviewHook is called further down, so the report output has to be installed
        // before that.
        InstallReportOutput();
        RptRights.CanPrint = false; // granted for the error report only
        // Some other report is current when the error occurs; its id has to be back once the error
        // report is done.
        CurrentReportId = u"ORD010"_s;
        // In a report memo, brackets mark an expression, as with [Slow()] above. If the text were
        // evaluated, the [5] would not come out as it stands.
        const QString errorText = u"錯誤訊息：\r\nList index [5] out of bounds"_s;
        QString shownId, memoText;
        double memoHeight = 0;
        bool dialogShown = false;
        // The error report prints under the fixed title FR1 and not a unique one, so a PDF left by
        // an earlier run has to go first or it could pass for the new one.
        for (const QFileInfo& old : QDir(test::CupsPdfOutputDir()).entryInfoList({u"FR1*.pdf"_s}))
            QFile::remove(old.absoluteFilePath());
        WhenPreview(Prepared, [&](TFRPreview_f* f) {
            // Read while the window is open, because the id is put back afterwards.
            shownId = CurrentReportId;
            // Looks for the memo on the first prepared page. An object can be of several kinds,
            // and get_if gives null for those that are not memos, so they are passed over.
            for (const auto& band : f->Prepared().pages.at(0)->bands)
                for (const auto& object : band.objects)
                    if (const auto* memo = std::get_if<report::PreparedMemo>(&object);
                        memo && memo->name == u"mmERROR") {
                        memoText = memo->text;
                        memoHeight = memo->rect.height();
                    }
            test::SaveScreenshot(f, u"error_report_preview"_s);
            WhenPrintDialogShown(dialogShown);
            QTest::mouseClick(f->btPrint, Qt::LeftButton);
            // Closes the window through its own exit handler, so that the call of the hook below
            // can return.
            f->btExitClick();
        });
        // Blocks until the preview has closed; the locals filled by the callback can be read only
        // after it.
        ErrorReportPreviewHook(errorText);
        QCOMPARE(shownId, u"SYS_ERR"_s);
        // The id and the print right were changed for the error report alone, and both have to be
        // back at their former values.
        QCOMPARE(CurrentReportId, u"ORD010"_s);
        QVERIFY(!RptRights.CanPrint);
        // Brackets of the error text are printed as they are, never evaluated.
        QCOMPARE(memoText, errorText);
        // The memo grows with the text: two lines at 12 points do not fit its 10 mm.
        QVERIFY2(memoHeight > 10.0, qPrintable(QString::number(memoHeight)));
        QVERIFY(dialogShown);
        const QString text = PrintedText(u"FR1"_s);
        QVERIFY2(text.contains(u"List index [5] out of bounds"_s), qPrintable(text));
        // The hook is global and is emptied so that later tests start without it.
        ErrorReportPreviewHook = {};
    }

    // Page settings from the preview: settings that do not fit say so and bring the dialog back;
    // settings that fit are applied, the report prepared again and the settings kept.
    void pageSettingsComeBackUntilTheyFit()
    {
        test::DemoDb db;
        CompCode = u"001"_s;
        UserNo = 7;
        CurrentReportId = u"PRVPAGE"_s;
        Dataset names;
        test::LoadNames(names, 200);
        auto rpt = test::MakeListReport(names);
        const auto isSettings = [](QWidget* w) { return qobject_cast<TFRPageSettingsForm_f*>(w) != nullptr; };
        QString message;
        int dialogs = 0;
        int portraitPages = 0, landscapePages = 0;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            // Counted with the first settings, to be compared with the landscape count after the
            // change.
            portraitPages = f->FPreview->PageCount();
            // Three waits are nested: the first settings dialog, the message, then the dialog
            // again. Each one is registered inside the step before it, because the window it waits
            // for opens as a result of that step.
            test::WhenModalShownMatching(isSettings, [&](QWidget* w) {
                ++dialogs;
                auto* d = static_cast<TFRPageSettingsForm_f*>(w);
                test::TypeInto(d->edTop, u"285"_s); // leaves no room for the header
                test::WhenModalShownMatching(
                    [](QWidget* m) { return qobject_cast<TMsg_f*>(m) != nullptr; },
                    [&](QWidget* m) {
                        message = static_cast<TMsg_f*>(m)->lbMsg1->text();
                        test::WhenModalShownMatching(isSettings, [&](QWidget* again) {
                            ++dialogs;
                            auto* d2 = static_cast<TFRPageSettingsForm_f*>(again);
                            test::TypeInto(d2->edTop, u"10"_s);
                            QTest::mouseClick(d2->rbLandscape, Qt::LeftButton);
                            QTest::mouseClick(d2->btOK, Qt::LeftButton);
                        });
                        // Return closes the message, after which the settings dialog comes back;
                        // the driver for it is already waiting.
                        QTest::keyClick(m, Qt::Key_Return);
                    },
                    20000);
                // The dialog itself accepts 285, which is a valid number. That the page is too
                // small shows only when the report is prepared, so the message comes after this
                // dialog.
                QTest::mouseClick(d->btOK, Qt::LeftButton);
            });
            // Both dialogs and the message are dealt with inside this click, so the new page count
            // can be read right after it.
            QTest::mouseClick(f->btPageSet, Qt::LeftButton);
            landscapePages = f->FPreview->PageCount();
            QVERIFY(Prepared(f));
        });
        // Exactly two: the dialog comes back after the settings that do not fit and stays away
        // after those that do.
        QCOMPARE(dialogs, 2);
        QVERIFY2(message.startsWith(u"報表紙張尺寸太小或邊界太大"_s), qPrintable(message));
        // The first attempt raised the paper size error, and the attempt that fits has to clear it
        // again.
        QVERIFY(!rpt->PaperSizeErr);
        const report::ReportPage* page = rpt->ReportPages().front();
        QCOMPARE(page->orientation, report::Orientation::Landscape);
        QCOMPARE(page->topMargin, 10.0);
        // A landscape page is lower and holds fewer rows, so the same 200 rows need more pages.
        QVERIFY2(landscapePages > portraitPages,
                 qPrintable(u"%1 %2"_s.arg(portraitPages).arg(landscapePages)));
        QCOMPARE(db.Column(u"select PL_SG from SETRPTPAG where RPTID_SG='PRVPAGE'"_s), QStringList{u"L"_s});
    }

    // Design mode: without a designer it says so; with one, the note and header objects are
    // protected while it runs and the titles it saved become the company's report notes.
    void designModeProtectsAndKeepsTheNotes()
    {
        Dataset names;
        test::LoadNames(names, 5);
        auto rpt = test::MakeListReport(names);
        // The first half needs the state without a designer, whatever an earlier test may have
        // left in the hook.
        ReportDesignerHook = {};
        QString message;
        WhenMessageShown(message);
        ShowFRReport(*rpt, FRDesign);
        QCOMPARE(message, u"報表設計功能無法使用"_s);

        test::DemoDb db;
        CompCode = u"001"_s;
        CurrentReportId = u"PRVDSGN"_s;
        bool headerProtected = false;
        // Plays the part of the designer: notes whether the header is protected, changes the title
        // and reports its result.
        ReportDesignerHook = [&](report::Report& r) {
            headerProtected = r.FindObject(u"PageHeader1"_s)->DontDelete();
            r.Find<report::MemoView>(u"mmReportTitle"_s)->text = u"客戶名冊"_s;
            // The lambda returns nothing; its outcome is passed on through the global
            // DesignerResult.
            DesignerResult = 1;
        };
        ShowFRReport(*rpt, FRDesign);
        // The lambda refers to the local headerProtected, so the hook must not outlive this test.
        ReportDesignerHook = {};
        QVERIFY(headerProtected);
        // Deleting the header is still refused after the designer has returned.
        QVERIFY(!report::DeleteObject(rpt->FindObject(u"PageHeader1"_s)));
        // The stored note ends with a line break that the memo's text did not have.
        QCOMPARE(db.Column(u"select RTTX_RN from RPTNOTE where RPTID_RN='PRVDSGN'"_s),
                 QStringList{u"客戶名冊\r\n"_s});
    }

    // OLEFromFile of the window: hidden without a file, shown with the file's content.
    void oleFromFileShowsTheDocument()
    {
        Dataset names;
        test::LoadNames(names, 1);
        auto rpt = test::MakeListReport(names);
        // The object has to be in the report before OLEFromFile is called, as it is looked up
        // there by its name.
        auto* ole = rpt->Find<report::Band>(u"PageHeader1"_s)->Add<report::OleView>(u"oleDoc"_s);
        ole->SetRect(QRectF(120, 0, 20, 10));
        QTemporaryDir dir;
        const QString file = dir.filePath(u"報價單.txt"_s);
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("quotation");
        // Closed so that the content has been written out before the window reads the file.
        text.close();
        // The window is created but not shown by the test, so OLEFromFile has to work without a
        // prepared report.
        std::unique_ptr<TFRPreview_f> f(Form::Create<TFRPreview_f>(*rpt));
        f->OLEFromFile(u"oleDoc"_s, dir.filePath(u"missing.doc"_s));
        QVERIFY(!ole->visible);
        f->OLEFromFile(u"oleDoc"_s, file);
        QVERIFY(ole->visible);
        // Just the file name is kept, without its folder.
        QCOMPARE(ole->FileName(), u"報價單.txt"_s);
        QCOMPARE(ole->Data(), QByteArray("quotation"));
        f->OLEFromFile(u"noSuchObject"_s, file); // nothing to do
    }

    // Paper code 1 is Letter, 9 is A4 and 11 is A5. Only Letter on a printer that lacks it is
    // changed.
    void letterBecomesA4WithoutLetterPaper_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("printerHasLetter");
        QTest::addColumn<int>("expected");
        QTest::newRow("letter, printer has it") << 1 << true << 1;
        QTest::newRow("letter, printer lacks it") << 1 << false << 9;
        QTest::newRow("A5 stays") << 11 << false << 11;
    }
    void letterBecomesA4WithoutLetterPaper()
    {
        QFETCH(int, paper);
        QFETCH(bool, printerHasLetter);
        QFETCH(int, expected);
        Dataset names;
        // The dataset stays empty because nothing is prepared here; only the pages' paper matters.
        auto rpt = test::MakeListReport(names);
        // A second page shows that the change reaches every page, not the first one alone.
        rpt->AddReportPage(u"Page2"_s);
        for (report::ReportPage* page : rpt->ReportPages())
            page->SetPaper(paper);
        // The return value tells whether a page was changed, so it has to be true just when the
        // expected code differs from the one set.
        QCOMPARE(LetterToA4(*rpt, printerHasLetter), expected != paper);
        for (report::ReportPage* page : rpt->ReportPages())
            QCOMPARE(page->paperCode, expected);
        // The size has to change with the code; a page marked A4 that kept the Letter size would
        // fail here.
        if (expected == 9)
            QCOMPARE(rpt->ReportPages().back()->PaperSize(), QSizeF(210, 297));
    }

    void paperSizeErrorShowsTheMessage()
    {
        Dataset names;
        test::LoadNames(names, 5);
        auto rpt = test::MakeListReport(names);
        // A row taller than any page.
        auto* data = rpt->Find<report::Band>(u"MasterData1"_s);
        data->height = 400;
        QString message;
        // Registered before the window opens, because the message comes from preparing the report
        // and not from anything done in the window.
        WhenMessageShown(message, 20000);
        // The callback is empty, as opening the window is enough to raise the error.
        WithPreview(*rpt, [&](TFRPreview_f*) {});
        QVERIFY2(message.startsWith(u"報表紙張尺寸太小或邊界太大"_s), qPrintable(message));
        // Nothing corrects the layout in this test, so the flag stays set, unlike in
        // pageSettingsComeBackUntilTheyFit.
        QVERIFY(rpt->PaperSizeErr);
        QVERIFY(!rpt->OnPaperSizeErr); // the window's handler is gone with it
    }
};

QTEST_MAIN(TestPreviewForm)
#include "tst_preview_form.moc"
