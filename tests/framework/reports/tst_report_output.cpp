/*
 * Checks two separate parts of the reports code: how remote-session suffixes are cut from a
 * printer name, and how the fax list and the export log fill and empty. The printer test runs once
 * per row of its table and keeps nothing between rows. The fax list is local to its test, but the
 * export log and the print rights are shared globals, so that test resets them before using them.
 */
#include "framework/reports/fax_list.h"
#include "framework/reports/printer_name.h"
#include "framework/reports/report_output.h"

#include <QtTest>

using namespace kx;

class TestReportOutput : public QObject {
    Q_OBJECT
private slots:
    void cleanPrinterName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("local keeps all")
            << QStringLiteral(u"HP (重新導向 3)") << false << QStringLiteral(u"HP (重新導向 3)");
        QTest::newRow("redirected") << QStringLiteral(u"HP (重新導向 3)") << true << QStringLiteral(u"HP");
        QTest::newRow("session") << QStringLiteral(u"Canon 在工作階段 2") << true << QStringLiteral(u"Canon");
        QTest::newRow("from, then redirected")
            << QStringLiteral(u"HP (來自 PC1) (重新導向 3)") << true << QStringLiteral(u"HP");
        // Cutting here would leave an empty name, so a marker with nothing before it stays whole.
        QTest::newRow("marker at the start stays")
            << QStringLiteral(u" (重新導向 3)") << true << QStringLiteral(u" (重新導向 3)");
        QTest::newRow("plain name") << QStringLiteral("KX_PDF") << true << QStringLiteral("KX_PDF");
    }
    void cleanPrinterName()
    {
        QFETCH(QString, name);
        QFETCH(bool, remote);
        QFETCH(QString, cleaned);
        QCOMPARE(CleanPrinterName(name, remote), cleaned);
    }

    void faxListAndExportLog()
    {
        TKXFaxListArray list;
        FaxItemBody(list, 1, QStringLiteral("ignored")); // nothing to set yet
        QVERIFY(list.empty());
        FaxItemAdd(list, QStringLiteral("C01"), QStringLiteral(u"甲公司"), QStringLiteral("02-1234"),
                   QStringLiteral("a@x.tw;b@x.tw"), 1, 2, QStringLiteral("pw"));
        FaxItemAdd(list, QStringLiteral("C02"), {}, {}, {}, 0, 0);
        // The body goes to the entry added last: C02 gets format 1 and the text, C01 keeps format
        // 0.
        FaxItemBody(list, 1, QStringLiteral("<b>hi</b>"));
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].BodyFormat, 0);
        QCOMPARE(list[0].Password, QStringLiteral("pw"));
        QCOMPARE(list[1].BodyFormat, 1);
        QCOMPARE(list[1].BodyText, QStringLiteral("<b>hi</b>"));
        FaxItemClear(list);
        QVERIFY(list.empty());

        ResetReportRun();
        AddExportLog(QStringLiteral("PDF"));
        AddExportLog(QStringLiteral("FAX"));
        // A repeated entry adds nothing: PDF, FAX, PDF gives PDF,FAX in order of first use.
        AddExportLog(QStringLiteral("PDF"));
        QCOMPARE(ExportLog, QStringLiteral("PDF,FAX"));
        RptRights.Printed = true;
        ResetReportRun();
        QVERIFY(ExportLog.isEmpty());
        QVERIFY(!RptRights.Printed);
    }
};

QTEST_GUILESS_MAIN(TestReportOutput)
#include "tst_report_output.moc"
