// A machine without printers: the print spooler this process asks is one that does not exist.
#include "framework/reports/report_file_loading.h"
#include "framework/reports/report_list.h"
#include "platform/base/silent_abort.h"
#include "platform/report/print/printer_list.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include "../core/framework_db_fixture.h"
#include "report_fixture.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

using namespace kx;
using namespace kx::test;

class TestReportLoadingNoPrinter : public QObject {
    Q_OBJECT
private slots:
    void noPrinterTellsAndAborts()
    {
        // Precondition of the test: with a printer present the load would not take the path
        // checked below.
        QVERIFY(!report::HasPrinters());
        DemoDb db;
        ReportFolders folders;
        QVERIFY(QDir().mkpath(folders.Report()));
        // A real report is in place, so the abort cannot come from a missing file.
        SmallReport(QStringLiteral(u"標準"))->SaveToFile(folders.Report() + QStringLiteral("INV.FR3"));
        QWidget form;
        auto* list = new DBComboBox(&form);
        FillReportList(QStringLiteral("INV"), list);

        report::Report report;
        // A marker: finding the same name after the exception shows that the load stopped before
        // it replaced the report.
        report.SetName(QStringLiteral("kept"));
        ShownMessage seen;
        // Registered before the load, because the message appears while that call is running.
        WhenMessageShown(seen);
        QVERIFY_THROWS_EXCEPTION(EAbort, LoadReportFile(report, true, true));
        QCOMPARE(seen.msg1, QStringLiteral(u"電腦未安裝印表機"));
        // Empty entries are dropped so that the one real hint can be compared alone.
        seen.solutions.removeAll(QString());
        QCOMPARE(seen.solutions, QStringList{QStringLiteral(u"請先安裝印表機再執行本作業!")});
        QCOMPARE(report.Name(), QStringLiteral("kept"));
    }
};

int main(int argc, char** argv)
{
    // Set before the application object exists and before printers are first asked for, so that
    // CUPS never looks at the machine's real server.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/kx-no-printer.sock"));
    QApplication app(argc, argv);
    TestReportLoadingNoPrinter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_loading_no_printer.moc"
