/*
 * Checks how a caption key resolves to text: the shipped set answers at first, and an added
 * language overrides it key by key. The texts and the active language are state shared by the
 * whole process, so the tests depend on their order. The first needs the shipped language active,
 * and the second expects no en set yet and switches back to the shipped language before it ends.
 */
#include "platform/report/texts/report_texts.h"

#include <QtTest>

using namespace kx::report;

class TestReportTexts : public QObject {
    Q_OBJECT
private slots:
    void shippedSetIsTraditionalChinese()
    {
        QCOMPARE(ReportTextLanguage(), QString::fromLatin1(kShippedTextLanguage));
        QCOMPARE(ReportText(QStringLiteral("preview.crossHint")),
                 QStringLiteral(u"輔助線(可按右鍵設定頻色)"));
        // Every shipped caption is filled in.
        for (const QString& key : ReportTextKeys())
            QVERIFY2(!ReportText(key).isEmpty() && ReportText(key) != key, qPrintable(key));
        // An unknown key shows itself rather than an empty caption.
        QCOMPARE(ReportText(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
    }

    void addedSetFallsBackToShippedTexts()
    {
        QVERIFY(!SetReportTextLanguage(QStringLiteral("en")));
        AddReportTextSet(QStringLiteral("en"), {{QStringLiteral("preview.print"), QStringLiteral("Print")}});
        QVERIFY(SetReportTextLanguage(QStringLiteral("en")));
        QCOMPARE(ReportText(QStringLiteral("preview.print")), QStringLiteral("Print"));
        // The en set holds just preview.print so far, so this key is answered by the shipped set.
        QCOMPARE(ReportText(QStringLiteral("preview.exit")), QStringLiteral(u"離開"));
        // Adding to an existing set keeps its other entries.
        AddReportTextSet(QStringLiteral("en"), {{QStringLiteral("preview.exit"), QStringLiteral("Exit")}});
        QCOMPARE(ReportText(QStringLiteral("preview.print")), QStringLiteral("Print"));
        QCOMPARE(ReportText(QStringLiteral("preview.exit")), QStringLiteral("Exit"));
        QVERIFY(ReportTextLanguages().contains(QStringLiteral("en")));
        QVERIFY(SetReportTextLanguage(QString::fromLatin1(kShippedTextLanguage)));
        QCOMPARE(ReportText(QStringLiteral("preview.print")), QStringLiteral(u"列印"));
    }
};

QTEST_GUILESS_MAIN(TestReportTexts)
#include "tst_report_texts.moc"
