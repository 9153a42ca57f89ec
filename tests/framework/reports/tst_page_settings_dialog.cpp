/*
 * Drives the page settings dialog as a user would, by typing, choosing and clicking, and checks
 * what reaches the report page. RunPageSettings registers an action for the dialog and then opens
 * it, so the checks in that action run while the opening call is still blocked. WhenErrorShown
 * does the same for the message box that a bad number raises. A dialog that fails to close is
 * cancelled by a timer, which sets g_leftOpen, and cleanup turns that flag into a test failure.
 */
#include "framework/core/session.h"
#include "framework/reports/page_settings_dialog.h"
#include "framework/reports/print_pictures.h"
#include "framework/reports/report_output.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/print/printer_list.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include "../core/framework_db_fixture.h"
#include "cups_pdf.h"
#include "dialog_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <utility>

using namespace kx;
using namespace kx::test;
using namespace Qt::StringLiterals;

namespace {

// Set when a dialog had to be closed for the test: its own keys or buttons did not close it.
bool g_leftOpen = false;

const QString kReportId = u"TSTPAGE"_s;

// The action must be registered before the dialog opens, because ExecPageSettingsDialog returns
// only after the dialog has closed. asUserDefault is passed straight through and may be null.
bool RunPageSettings(report::ReportPage& page, report::Report& report, bool* asUserDefault,
                     std::function<void(TFRPageSettingsForm_f*)> action)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TFRPageSettingsForm_f*>(w) != nullptr; },
                           [action = std::move(action)](QWidget* w) {
                               auto* form = qobject_cast<TFRPageSettingsForm_f*>(w);
                               // The guard becomes null when the form is destroyed, so the timeout
                               // never touches a form that is gone.
                               QPointer<TFRPageSettingsForm_f> guard(form);
                               // A failed QCOMPARE returns from the action before it clicks OK,
                               // which would leave the dialog open and the test run blocked. After
                               // eight seconds the dialog is cancelled instead.
                               QTimer::singleShot(8000, form, [guard] {
                                   if (!guard)
                                       return;
                                   // Only recorded here; cleanup reports it once the blocked call
                                   // has unwound.
                                   g_leftOpen = true;
                                   guard->SetModalResult(mrCancel);
                               });
                               action(form);
                           });
    const bool ok = ExecPageSettingsDialog(page, report, asUserDefault);
    // A driver whose dialog never appeared must not wait on into the next test.
    CancelModalActions();
    return ok;
}

// The next message dialog's message and solution lines; answered with its (one) button.
void WhenErrorShown(QStringList& seen)
{
    // seen is captured by reference, so it has to live until the message box has been answered.
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TMsg_f*>(w) != nullptr; },
                           [&seen](QWidget* w) {
                               auto* msg = qobject_cast<TMsg_f*>(w);
                               QStringList solution;
                               // Walks lbSol1, lbSol2 and so on until a number has no label, so
                               // the count of lines need not be known. A gap in the numbering
                               // would end the list there.
                               for (int k = 1; auto* line = msg->findChild<QLabel*>(u"lbSol%1"_s.arg(k)); ++k)
                                   solution << line->text();
                               // Index 0 is the message and index 1 the solution lines joined by
                               // newlines. A list that is still empty means that no message box
                               // came.
                               seen = {msg->lbMsg1->text(), solution.join(u'\n')};
                               // Clicks the first visible one of buttons 1 to 3 and leaves at
                               // once, since the click may end the box.
                               for (int i = 1; i <= 3; ++i) {
                                   if (msg->Button(i)->isVisible()) {
                                       QTest::mouseClick(msg->Button(i), Qt::LeftButton);
                                       return;
                                   }
                               }
                           });
}

} // namespace

// Each test starts with a new database, the first test queue and one new A4 portrait page. report_
// itself lives through all tests and is emptied between them.
class TestPageSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The current printer is global and a test may switch it, so it is set anew each time. If
        // this check fails, Qt Test does not run the test function.
        QVERIFY2(report::SetCurrentPrinter(kCupsQueue), "the cups_pdf fixture's queues are missing");
        db_ = std::make_unique<DemoDb>();
        // Company, user and report id are globals that, together with the printer, pick the stored
        // row in SETRPTPAG.
        CompCode = u"001"_s;
        UserNo = 7;
        CurrentReportId = kReportId;
        CurrentReportList = nullptr;
        page_ = report_.AddReportPage(u"Page1"_s);
    }
    void cleanup()
    {
        CancelModalActions();
        // page_ must not be used after this until init has set it again.
        report_.Clear();
        db_.reset();
        // The exchange clears the flag while reading it, so a stuck dialog fails only the test
        // that left it open.
        QVERIFY2(!std::exchange(g_leftOpen, false), "a dialog stayed open and was closed by the test");
    }

    // Show, choose papers and orientation, type a size; pick the other printer and its row
    // comes back; OK writes the page.
    void editsAndWritesThePage()
    {
        // The placeholders are company, user, report, printer, orientation letter, width, height
        // and top margin. The paper and the other three margins are fixed, so the top margin tells
        // the rows apart.
        const QString insert = u"INSERT INTO SETRPTPAG (COMP_SG, USER_SG, RPTID_SG, RPTNAM_SG, PRINT_SG, "
                               u"PAPER_SG, PL_SG, PW_SG, PH_SG, TM_SG, BM_SG, LM_SG, RM_SG, TIM_SG) "
                               u"VALUES (N'%1', %2, N'%3', N'', N'%4', N'A5', N'%5', %6, %7, %8, 12, 13, 14, "
                               u"'2024-01-02 00:00:00')"_s;
        // Other users, companies and reports keep their own rows, stored before this user's.
        db_->Exec(insert.arg(u"001"_s).arg(8).arg(kReportId, kCupsQueueB, u"P"_s).arg(100).arg(100).arg(90));
        db_->Exec(insert.arg(u"002"_s).arg(7).arg(kReportId, kCupsQueueB, u"P"_s).arg(100).arg(100).arg(91));
        db_->Exec(insert.arg(u"001"_s).arg(7).arg(u"OTHER"_s, kCupsQueueB, u"P"_s).arg(100).arg(100).arg(92));
        // The one row whose company, user, report and printer all match: A5 landscape with top
        // margin 11. The rows above carry 90, 91 and 92, so a lookup that ignored one of the keys
        // could show a wrong margin.
        db_->Exec(insert.arg(u"001"_s).arg(7).arg(kReportId, kCupsQueueB, u"L"_s).arg(210).arg(148).arg(11));
        // With the inserts gone from the log, the single select expected later also proves that
        // opening the dialog runs no query.
        db_->db().Log().Clear();

        // Starts as true so that the check at the end proves the dialog wrote false.
        bool asDefault = true;
        // QVERIFY and QCOMPARE leave only the lambda when they fail, so ran, set on its last line,
        // shows that the whole action was carried out.
        bool ran = false;
        const bool ok = RunPageSettings(*page_, report_, &asDefault, [&](TFRPageSettingsForm_f* f) {
            QCOMPARE(f->PrintersCB->currentText(), kCupsQueue);
            QCOMPARE(f->cbPaper->currentText(), u"A4"_s);
            QCOMPARE(f->cbPaper->itemText(0), u"自訂"_s);
            QCOMPARE(f->edWidth->text(), u"210"_s);
            QCOMPARE(f->edHeight->text(), u"297"_s);
            QVERIFY(f->rbPortrait->isChecked());
            QVERIFY(f->imPortrait->Chosen() && !f->imLandscape->Chosen());
            QVERIFY(f->ckUserDefault->isHidden());
            QVERIFY(!f->ckUserDefault->isEnabled());

            // A size typed by hand moves the paper box to index 0, the custom entry.
            TypeInto(f->edWidth, u"200"_s);
            QCOMPARE(f->cbPaper->currentIndex(), 0);
            QVERIFY(ChooseItem(f->cbPaper, u"A5"_s));
            QCOMPARE(f->edWidth->text(), u"148"_s);
            QCOMPARE(f->edHeight->text(), u"210"_s);
            // Turning the page swaps its sides: A5 goes from 148 by 210 to 210 by 148.
            QTest::mouseClick(f->rbLandscape, Qt::LeftButton);
            QCOMPARE(f->edWidth->text(), u"210"_s);
            QCOMPARE(f->edHeight->text(), u"148"_s);
            QVERIFY(f->imLandscape->Chosen() && !f->imPortrait->Chosen());
            // The 5 typed here is overwritten by the stored 11 once the other printer is chosen.
            TypeInto(f->edTop, u"5"_s);
            QVERIFY(f->ckUserDefault->isEnabled());

            QVERIFY(ChooseItem(f->PrintersCB, kCupsQueueB));
            QCOMPARE(report::CurrentPrinterName(), kCupsQueueB);
            // The text is compared character by character, double spaces and line ends included,
            // so any change to the query shows up here.
            QCOMPARE(db_->Statements(),
                     QStringList{u"Select *  FROM SETRPTPAG\r\n"
                                 u"Where COMP_SG=:COMP And  USER_SG =:USER And  RPTID_SG =:RPTID  \r\n"
                                 u" And RPTNAM_SG =:RPTNAM and PRINT_SG =:PRINT  "_s});
            QCOMPARE(f->cbPaper->currentText(), u"A5"_s);
            QVERIFY(f->rbLandscape->isChecked());
            QCOMPARE(f->edWidth->text(), u"210"_s);
            QCOMPARE(f->edHeight->text(), u"148"_s);
            QCOMPARE(f->edTop->text(), u"11"_s);
            QCOMPARE(f->edBottom->text(), u"12"_s);
            QCOMPARE(f->edLeft->text(), u"13"_s);
            QCOMPARE(f->edRight->text(), u"14"_s);
            SaveScreenshot(f, u"page_settings_dialog"_s);

            // Back to a printer without a row: the paper keeps its name, the fields stay.
            QVERIFY(ChooseItem(f->PrintersCB, kCupsQueue));
            QCOMPARE(f->cbPaper->currentText(), u"A5"_s);
            QCOMPARE(f->edTop->text(), u"11"_s);

            TypeInto(f->edRight, u"14.25"_s);
            QTest::mouseClick(f->btOK, Qt::LeftButton);
            ran = true;
        });
        QVERIFY(ran);
        QVERIFY(ok);
        QVERIFY(!asDefault);
        QCOMPARE(page_->orientation, report::Orientation::Landscape);
        QCOMPARE(page_->paperCode, 11);
        // Width and height are kept as turned, 210 by 148, not as the upright 148 by 210.
        QCOMPARE(page_->paperWidth, 210.0);
        QCOMPARE(page_->paperHeight, 148.0);
        QCOMPARE(page_->topMargin, 11.0);
        QCOMPARE(page_->bottomMargin, 12.0);
        QCOMPARE(page_->leftMargin, 13.0);
        QCOMPARE(page_->rightMargin, 14.25);
    }

    // A size that is no number (or no size) is named, the dialog stays and the page keeps
    // every value until all fields read well; a size of one's own is written as custom.
    void badNumbersLeaveThePageAlone()
    {
        QStringList seen;
        QStringList widthSeen;
        bool stayedOpen = false;
        // Null stands for a caller that does not ask about the user default.
        const bool ok = RunPageSettings(*page_, report_, nullptr, [&](TFRPageSettingsForm_f* f) {
            // 250 is a valid width, so the page still having 210 after the first OK proves that
            // nothing is written while another field is bad.
            TypeInto(f->edWidth, u"250"_s);
            TypeInto(f->edBottom, u"abc"_s);
            // The message box opens inside the click on OK and blocks it, so its driver has to be
            // in place first.
            WhenErrorShown(seen);
            QTest::mouseClick(f->btOK, Qt::LeftButton);
            stayedOpen = f->isVisible() && f->ModalResult() == mrNone;
            QCOMPARE(page_->paperWidth, 210.0);
            QCOMPARE(page_->paperCode, 9);

            TypeInto(f->edBottom, u"8"_s);
            // Zero reads well as a number and is caught by a separate rule, that a size must be
            // greater than 0.
            TypeInto(f->edHeight, u"0"_s);
            WhenErrorShown(widthSeen);
            QTest::mouseClick(f->btOK, Qt::LeftButton);
            QVERIFY(f->isVisible());

            TypeInto(f->edHeight, u"300.5"_s);
            QTest::mouseClick(f->btOK, Qt::LeftButton);
        });
        QCOMPARE(seen.value(0), u"「下邊界」輸入有誤,請檢查!"_s);
        QVERIFY2(seen.value(1).contains(u"abc"_s), qPrintable(seen.value(1)));
        QCOMPARE(widthSeen.value(0), u"「高度」必須大於 0,請檢查!"_s);
        QVERIFY(stayedOpen);
        QVERIFY(ok);
        // The typed 250 by 300.5 replaces A4, so the custom code takes the place of 9.
        QCOMPARE(page_->paperCode, report::kPaperCustom);
        QCOMPARE(page_->paperWidth, 250.0);
        QCOMPARE(page_->paperHeight, 300.5);
        QCOMPARE(page_->bottomMargin, 8.0);
        QCOMPARE(page_->orientation, report::Orientation::Portrait);
    }

private:
    std::unique_ptr<DemoDb> db_;
    report::Report report_;
    // Belongs to report_ and is valid from init until cleanup clears the report.
    report::ReportPage* page_ = nullptr;
};

QTEST_MAIN(TestPageSettingsDialog)
#include "tst_page_settings_dialog.moc"
