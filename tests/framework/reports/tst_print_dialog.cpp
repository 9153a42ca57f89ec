/*
 * Drives the real print dialog with simulated clicks and typing, then checks what it leaves in the
 * report's print options, the duplex mode and the current printer. Each dialog test goes through
 * RunPrintDialog, which arms an action, opens the dialog modally and returns once it has closed.
 * Dialogs that open on top of it are armed from inside that action, just before the click that
 * brings them up. The current printer outlives a single test, so init() sets it again each time.
 * The last two tests go on to print with the options the dialog produced and read the text of the
 * output.
 */
#include "framework/core/msg_dialog.h"
#include "framework/reports/page_range_text.h"
#include "framework/reports/print_dialog.h"
#include "framework/reports/print_pictures.h"
#include "platform/report/model/report.h"
#include "platform/report/print/printer_list.h"
#include "platform/report/print/report_printer.h"

#include "cups_pdf.h"
#include "dialog_input.h"
#include "modal_driver.h"
#include "preview_sample_report.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

using namespace kx;
using namespace Qt::StringLiterals;
using namespace kx::test;

namespace {

// Set when a dialog had to be closed for the test: its own keys or buttons did not close it.
bool g_leftOpen = false;

// Runs action on the print dialog once it is up, then ExecPrintDialog; a dialog the action
// leaves open is cancelled after a while so a failing test cannot hang.
bool RunPrintDialog(report::Report& report, report::DuplexMode& duplex,
                    std::function<void(TFRPrintDialog_f*)> action)
{
    // Armed before the dialog opens, because ExecPrintDialog does not return until the dialog has
    // closed; the action has to run from within its event loop.
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TFRPrintDialog_f*>(w) != nullptr; },
                           [action = std::move(action)](QWidget* w) {
                               auto* dialog = qobject_cast<TFRPrintDialog_f*>(w);
                               QPointer<TFRPrintDialog_f> guard(dialog);
                               // Started before the action so the 8 seconds also cover time the
                               // action spends blocked in a nested dialog. With the dialog as
                               // context object, the timer is dropped when the dialog is
                               // destroyed.
                               QTimer::singleShot(8000, dialog, [guard] {
                                   if (!guard)
                                       return;
                                   // Remembered for cleanup(), which fails the test even when its
                                   // own checks would have accepted the cancelled result.
                                   g_leftOpen = true;
                                   guard->SetModalResult(mrCancel);
                               });
                               action(dialog);
                           });
    const bool ok = ExecPrintDialog(report, duplex);
    // If the print dialog never came up, its action is still waiting here and must not be left for
    // a later dialog.
    CancelModalActions();
    return ok;
}

// What the next message dialog says; answered with its (one) button.
struct Message {
    QString msg1;
    QStringList solution; // the lines under the message
};

// Arms the answer to the next TMsg_f and returns at once; call it right before the click that
// raises the message. The lambda keeps a reference, so seen must outlive the message. Lines are
// appended to seen.solution, so pass a fresh Message for each one expected.
void WhenMessageShown(Message& seen)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TMsg_f*>(w) != nullptr; },
                           [&seen](QWidget* w) {
                               auto* msg = qobject_cast<TMsg_f*>(w);
                               seen.msg1 = msg->lbMsg1->text();
                               // The labels are numbered lbSol1, lbSol2 and so on; the walk ends
                               // at the first number that has no label.
                               for (int k = 1; auto* line = msg->findChild<QLabel*>(u"lbSol%1"_s.arg(k)); ++k)
                                   seen.solution << line->text();
                               // The single button may sit in any of the three places, so the
                               // first visible one is clicked.
                               for (int i = 1; i <= 3; ++i) {
                                   if (msg->Button(i)->isVisible()) {
                                       QTest::mouseClick(msg->Button(i), Qt::LeftButton);
                                       return;
                                   }
                               }
                           });
}

// The milliseconds in the title tell this run's print job from the output of earlier runs, which
// WaitForCupsPdf looks up by name.
QString UniqueTitle(const QString& prefix)
{
    return prefix + QString::number(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

class TestPrintDialog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Some tests leave kCupsQueueB as the current printer, while others expect to start on
        // kCupsQueue. When this check fails, Qt Test skips the test function itself.
        QVERIFY2(report::SetCurrentPrinter(kCupsQueue), "the cups_pdf fixture's queues are missing");
    }
    void cleanup()
    {
        CancelModalActions();
        // Reads and clears the flag in one step, so one dialog left open fails its own test and
        // not the next one too.
        QVERIFY2(!std::exchange(g_leftOpen, false), "a dialog stayed open and was closed by the test");
    }

    void cleansPageRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cleaned"); // null: refused
        // Blanks go, each run of separators shrinks to its first character and a trailing one is
        // dropped: "1,,3--5 ," ends as "1,3-5".
        QTest::newRow("doubled separators and blanks") << u"1,,3--5 ,"_s << u"1,3-5"_s;
        QTest::newRow("run keeps its first") << u"1-,3"_s << u"1-3"_s;
        QTest::newRow("leading separators") << u"-,2"_s << u"2"_s;
        // Blanks are removed, not treated as separators, so "1 2" becomes page 12.
        QTest::newRow("blanks inside numbers") << u" 1 2 , 1 4"_s << u"12,14"_s;
        QTest::newRow("only separators") << u" ,-, "_s << u""_s;
        QTest::newRow("semicolon") << u"1;3"_s << QString();
        QTest::newRow("full-width comma") << u"1，3"_s << QString();
        QTest::newRow("full-width digit") << u"１"_s << QString();
        QTest::newRow("letter after valid part") << u"1-3,a"_s << QString();
    }
    void cleansPageRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cleaned);
        const std::optional<QString> result = CleanPageRangeText(typed);
        // Uses isNull() and not isEmpty(): a text with nothing left after cleaning is still
        // accepted, and only the QString() rows expect a refusal.
        QCOMPARE(result.has_value(), !cleaned.isNull());
        if (result)
            QCOMPARE(*result, cleaned);
    }

    // The dialog opens on the report's print options and the modes steer the paper box.
    void showsOptionsAndSteersPaper()
    {
        report::Report report;
        report::PrintOptions& o = report.printOptions;
        o.copies = 3;
        o.collate = false;
        o.pageNumbers = u"2-3"_s;
        o.printPages = report::PrintPages::Even;
        o.reverse = true;
        o.printMode = report::PrintMode::Scale;
        o.printOnPaper = 11; // A5
        report::DuplexMode duplex = report::DuplexMode::Vertical;
        // Copied before the dialog runs, to prove that Escape discards the changes made inside it.
        const report::PrintOptions before = o;

        // A failed QVERIFY inside the lambda leaves only the lambda. The flag, set as its last
        // step but one, shows that the action ran and got through its checks.
        bool checked = false;
        RunPrintDialog(report, duplex, [&](TFRPrintDialog_f* d) {
            QCOMPARE(d->PrintersCB->currentText(), kCupsQueue);
            QVERIFY(d->rbPages->isChecked());
            QCOMPARE(d->edPages->text(), u"2-3"_s);
            QCOMPARE(d->edCopies->value(), 3);
            QVERIFY(!d->ckCollate->isChecked());
            QVERIFY(!d->imCollate->Collated());
            // The boxes are checked by position: Even is entry 2 here, reversed order entry 1
            // below, and Scale entry 3.
            QCOMPARE(d->cbPrintPages->currentIndex(), 2);
            QCOMPARE(d->cbOrder->currentIndex(), 1);
            QCOMPARE(d->cbPrintMode->currentIndex(), 3);
            QVERIFY(d->cbPrintOnPaper->isEnabled());
            QCOMPARE(d->PrintOnPaperCode(), 11);
            QCOMPARE(d->cbPrintOnPaper->itemText(0), u"預設"_s);
            // The PDF queue prints one side only: nothing to choose, whatever came in.
            QVERIFY(!d->cbDuplex->isEnabled());
            QCOMPARE(d->cbDuplex->currentIndex(), 0);

            // The default mode takes no paper, so the code falls from 11 to 0 and the box is
            // disabled. The next mode enables it again with 9: the earlier 11 is not brought back.
            QVERIFY(ChooseItem(d->cbPrintMode, u"預設"_s));
            QCOMPARE(d->PrintOnPaperCode(), 0);
            QVERIFY(!d->cbPrintOnPaper->isEnabled());
            QVERIFY(ChooseItem(d->cbPrintMode, u"分割大頁"_s));
            QCOMPARE(d->PrintOnPaperCode(), 9); // A4 comes first when nothing was chosen
            QVERIFY(d->cbPrintOnPaper->isEnabled());

            // Collating started switched off, so one click turns it on and the picture has to
            // follow.
            QTest::mouseClick(d->ckCollate, Qt::LeftButton);
            QVERIFY(d->imCollate->Collated());
            SaveScreenshot(d, u"print_dialog"_s);
            checked = true;
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(checked);
        QCOMPARE(report.printOptions, before);
        // The box showed entry 0 because of the queue, yet the caller's Vertical must survive a
        // cancelled dialog.
        QCOMPARE(duplex, report::DuplexMode::Vertical);
    }

    // A user picks the second printer, pages "1, 3", two copies in reverse order and presses OK.
    void okWritesTheChoices()
    {
        report::Report report;
        report::DuplexMode duplex = report::DuplexMode::Default;
        const bool ok = RunPrintDialog(report, duplex, [](TFRPrintDialog_f* d) {
            QVERIFY(ChooseItem(d->PrintersCB, kCupsQueueB));
            QTest::mouseClick(d->rbPages, Qt::LeftButton);
            TypeInto(d->edPages, u"1, 3"_s);
            TypeInto(d->edCopies, u"2"_s);
            QVERIFY(ChooseItem(d->cbOrder, u"反向順序"_s));
            QVERIFY(ChooseItem(d->cbPrintPages, u"奇數頁"_s));
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        });
        QVERIFY(ok);
        const report::PrintOptions& o = report.printOptions;
        QCOMPARE(o.pageNumbers, u"1,3"_s);
        QCOMPARE(o.copies, 2);
        QVERIFY(o.reverse);
        // Collating was never touched in this run, so this and the mode and paper checks below
        // show that OK keeps the defaults of a new report.
        QVERIFY(o.collate);
        QCOMPARE(o.printPages, report::PrintPages::Odd);
        QCOMPARE(o.printMode, report::PrintMode::Default);
        QCOMPARE(o.printOnPaper, 0);
        QVERIFY(o.outputFile.isEmpty());
        QCOMPARE(report::CurrentPrinterName(), kCupsQueueB);
    }

    // 內容... tells what the chosen printer is, as the spooler describes it.
    void propertiesDescribeThePrinter()
    {
        // The expected location is asked from the spooler at run time, so the test does not depend
        // on how the queue was described when it was set up.
        QProcess lpstat;
        lpstat.start(u"lpstat"_s, {u"-l"_s, u"-p"_s, kCupsQueueB});
        QVERIFY(lpstat.waitForFinished(10000));
        // The dot does not match a line break, so the capture stops at the end of the Location
        // line. An empty location still matches and gives an empty text.
        const QRegularExpressionMatch location =
            QRegularExpression(u"Location: ?(.*)"_s).match(QString::fromUtf8(lpstat.readAllStandardOutput()));
        QVERIFY(location.hasMatch());
        const QString where = location.captured(1).trimmed();

        report::Report report;
        report::DuplexMode duplex = report::DuplexMode::Default;
        Message seen;
        RunPrintDialog(report, duplex, [&seen, &where](TFRPrintDialog_f* d) {
            QVERIFY(ChooseItem(d->PrintersCB, kCupsQueueB));
            QCOMPARE(d->lbLocation->text(), where);
            // The click on the next line returns only after the message has been answered; by then
            // seen is filled and the print dialog can take the Cancel click.
            WhenMessageShown(seen);
            QTest::mouseClick(d->btProperties, Qt::LeftButton);
            QTest::mouseClick(d->btCancel, Qt::LeftButton);
        });
        QCOMPARE(seen.msg1, u"印表機「KX_PDF_B」的內容"_s);
        // contains() compares whole lines, so the label and the location must match exactly. On
        // failure the lines are shown joined with "|".
        QVERIFY2(seen.solution.contains(u"位置: "_s + where), qPrintable(seen.solution.join(u'|')));
        QVERIFY(seen.solution.contains(u"雙面列印: 不可"_s));
    }

    // "Current page" prints the page the preview shows; "All" clears the range.
    void pageChoiceBecomesRange()
    {
        report::Report report;
        report.SetPreviewPage(4);
        // An old range different from the preview page: the "4" expected later cannot be a
        // leftover.
        report.printOptions.pageNumbers = u"7"_s;
        report::DuplexMode duplex = report::DuplexMode::Default;
        QVERIFY(RunPrintDialog(report, duplex, [](TFRPrintDialog_f* d) {
            QTest::mouseClick(d->rbCurrentPage, Qt::LeftButton);
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        }));
        QCOMPARE(report.printOptions.pageNumbers, u"4"_s);
        // The second run starts from the "4" written by the first, so "All" has a range to clear.
        QVERIFY(RunPrintDialog(report, duplex, [](TFRPrintDialog_f* d) {
            QTest::mouseClick(d->rbAll, Qt::LeftButton);
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        }));
        QVERIFY(report.printOptions.pageNumbers.isEmpty());
    }

    // A wrong character: the message, and the dialog stays open with the text as typed.
    void wrongPagesKeepTheDialogOpen()
    {
        report::Report report;
        report::DuplexMode duplex = report::DuplexMode::Default;
        Message seen;
        bool stayedOpen = false;
        const bool ok = RunPrintDialog(report, duplex, [&](TFRPrintDialog_f* d) {
            TypeInto(d->edPages, u"1;3"_s);
            QVERIFY(d->rbPages->isChecked()); // typing chose "Pages:"
            WhenMessageShown(seen);
            QTest::mouseClick(d->btOK, Qt::LeftButton);
            // Read as soon as the click returns, with the message already answered: OK must have
            // neither hidden the dialog nor set a result.
            stayedOpen = d->isVisible() && d->ModalResult() == mrNone;
            QCOMPARE(d->edPages->text(), u"1;3"_s);
            // Mended, Enter in the field goes through with the tidied text.
            TypeInto(d->edPages, u"3--5,"_s);
            QTest::keyClick(d->edPages, Qt::Key_Return);
        });
        QCOMPARE(seen.msg1, u"輸入頁數有誤,請檢查!"_s);
        // Only the first two lines are compared; further lines may follow them. mid() on a shorter
        // list returns what there is, so a missing line fails the comparison without an invalid
        // access.
        QCOMPARE(seen.solution.mid(0, 2),
                 (QStringList{u"輸入頁數/文件範圍，"_s, u"請以逗號分隔(例如:1,3,5-12)"_s}));
        QVERIFY(stayedOpen);
        QVERIFY(ok);
        QCOMPARE(report.printOptions.pageNumbers, u"3-5"_s);
    }

    // Cancelling the file question cancels the dialog: printer and options stay as they were.
    void cancelKeepsPrinterAndOptions()
    {
        report::Report report;
        const report::PrintOptions before = report.printOptions;
        report::DuplexMode duplex = report::DuplexMode::Default;
        bool asked = false;
        const bool ok = RunPrintDialog(report, duplex, [&](TFRPrintDialog_f* d) {
            QVERIFY(ChooseItem(d->PrintersCB, kCupsQueueB));
            // Choosing a printer takes effect at once, before OK. Cancelling therefore has to
            // restore the previous one, which the last check of this test confirms.
            QCOMPARE(report::CurrentPrinterName(), kCupsQueueB);
            TypeInto(d->edCopies, u"5"_s);
            QTest::mouseClick(d->ckPrintToFile, Qt::LeftButton);
            // The file question is raised by the OK click, so its answer has to be armed first.
            WhenModalShownMatching([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                                   [&asked](QWidget* w) {
                                       asked = true;
                                       qobject_cast<QFileDialog*>(w)->reject();
                                   });
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        });
        // Without this, a dialog that closed for some other reason would look like a passed test.
        QVERIFY(asked);
        QVERIFY(!ok);
        QCOMPARE(report.printOptions, before);
        QCOMPARE(report::CurrentPrinterName(), kCupsQueue);
    }

    // Print to file: the name gets ".prn", and printing writes the driver's output there.
    void printsToTheChosenFile()
    {
        QTemporaryDir dir;
        report::Report report;
        report.printOptions.outputFile = dir.filePath(u"last.prn"_s); // the dialog starts there
        report::DuplexMode duplex = report::DuplexMode::Default;
        const bool ok = RunPrintDialog(report, duplex, [&](TFRPrintDialog_f* d) {
            QTest::mouseClick(d->ckPrintToFile, Qt::LeftButton);
            TypeInto(d->edPages, u"2"_s);
            WhenModalShownMatching([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                                   [&dir](QWidget* w) {
                                       // Typed into the name field, then Save.
                                       auto* name = w->findChild<QLineEdit*>(u"fileNameEdit"_s);
                                       // The lookup relies on the child widgets of Qt's own file
                                       // dialog; a native one would not offer them.
                                       auto* buttons = w->findChild<QDialogButtonBox*>();
                                       QVERIFY(name && buttons);
                                       TypeInto(name, u"out.txt"_s);
                                       QTest::mouseClick(buttons->button(QDialogButtonBox::Save),
                                                         Qt::LeftButton);
                                   });
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        });
        QVERIFY(ok);
        // The typed "out.txt" ends up as "out.prn", with the ending replaced. The folder comes
        // from the starting name "last.prn".
        const QString file = dir.filePath(u"out.prn"_s);
        QCOMPARE(report.printOptions.outputFile, file);

        const report::PrintResult result = report::PrintReportOn(SampleReport(3, 2), report.printOptions,
                                                                 kCupsQueue);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(QFileInfo(file).size() > 0);
        // The file holds the queue's PDF output in spite of its ".prn" ending, so its text can be
        // read like that of any PDF.
        const QString text = PdfText(file);
        QVERIFY2(text.contains(u"Page 2"_s), qPrintable(text));
        QVERIFY(!text.contains(u"Page 1"_s));
    }

    // The choices of the dialog, printed on the real queue: only the chosen pages arrive.
    void printsChosenPagesOnTheQueue()
    {
        report::Report report;
        report::DuplexMode duplex = report::DuplexMode::Default;
        QVERIFY(RunPrintDialog(report, duplex, [](TFRPrintDialog_f* d) {
            QVERIFY(ChooseItem(d->PrintersCB, kCupsQueue));
            // Typed in descending order on purpose: the range is a sequence, and page 3 has to be
            // printed before page 1.
            TypeInto(d->edPages, u"3,1"_s);
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        }));
        report::PreparedReport prepared = SampleReport(3, 2);
        prepared.name = UniqueTitle(u"kxprintdlg"_s);
        const report::PrintResult result = report::PrintReportOn(prepared, report.printOptions);
        QVERIFY2(result.ok, qPrintable(result.error));
        const QString pdf = WaitForCupsPdf(prepared.name);
        QVERIFY2(!pdf.isEmpty(), qPrintable(u"no PDF from the queue for "_s + prepared.name));
        // A form feed ends each page in the extracted text; skipping empty parts drops the piece
        // after the last one.
        const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // Guards the two index accesses below.
        QVERIFY(pages.size() >= 2);
        QVERIFY2(pages[0].contains(u"Page 3"_s), qPrintable(pages[0]));
        QVERIFY2(pages[1].contains(u"Page 1"_s), qPrintable(pages[1]));
        QVERIFY(!PdfText(pdf).contains(u"Page 2"_s));
        // Reached only when all checks passed, so a failed run leaves its PDF behind to look at.
        QFile::remove(pdf);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestPrintDialog)
#include "tst_print_dialog.moc"
