#include "platform/report/export/pdf_text_map.h"

#include <QTest>

using namespace kx::report;

class PdfTextMapTest : public QObject {
    Q_OBJECT
private slots:
    void moves_targets_to_drawn_characters_data()
    {
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QByteArray>("cmap");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("kangxi radical to ideograph")
            << QStringLiteral(u"第頁") << QByteArray("1 beginbfchar\n<0003> <2FB4>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0003> <9801>\nendbfchar");
        QTest::newRow("supplement radical inside an array")
            << QStringLiteral(u"民國") << QByteArray("1 beginbfrange\n<0001> <0002> [<2EA0> <570B>]\nendbfrange")
            << QByteArray("1 beginbfrange\n<0001> <0002> [<6C11> <570B>]\nendbfrange");
        QTest::newRow("full-width solidus twin")
            << QStringLiteral(u"1／2") << QByteArray("1 beginbfchar\n<0007> <2215>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0007> <FF0F>\nendbfchar");
        QTest::newRow("drawn radical stays")
            << QStringLiteral(u"⺠") << QByteArray("1 beginbfchar\n<0003> <2EA0>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0003> <2EA0>\nendbfchar");
        QTest::newRow("drawn division slash stays")
            << QStringLiteral(u"∕") << QByteArray("1 beginbfchar\n<0007> <2215>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0007> <2215>\nendbfchar");
        QTest::newRow("compatibility ideograph that was drawn")
            << QStringLiteral(u"\uF967") << QByteArray("1 beginbfchar\n<0004> <4E0D>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0004> <F967>\nendbfchar");
        QTest::newRow("scalar range spelled out")
            << QStringLiteral(u"AB頁") << QByteArray("1 beginbfrange\n<2F00> <2F02> <0041>\n<0010> <0010> <2FB4>\nendbfrange")
            << QByteArray("1 beginbfrange\n<2F00> <2F02> <0041>\n<0010> <0010> <9801>\nendbfrange");
        QTest::newRow("sources that look like radicals are glyph ids")
            << QStringLiteral(u"民") << QByteArray("1 beginbfrange\n<2EA0> <2EA1> [<2EA0> <0041>]\nendbfrange")
            << QByteArray("1 beginbfrange\n<2EA0> <2EA1> [<6C11> <0041>]\nendbfrange");
        QTest::newRow("a ligature never drawn is decomposed")
            << QStringLiteral("first") << QByteArray("1 beginbfchar\n<0009> <FB01>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0009> <00660069>\nendbfchar");
    }
    void moves_targets_to_drawn_characters()
    {
        QFETCH(QString, drawn);
        QFETCH(QByteArray, cmap);
        QFETCH(QByteArray, expected);
        QCOMPARE(FixToUnicodeCMap(cmap, DrawnCharacters({drawn})), expected);
    }

    void a_scalar_range_is_spelled_out_when_one_character_changes()
    {
        const QByteArray cmap("1 beginbfrange\n<0005> <0007> <2FB3>\nendbfrange");
        QCOMPARE(FixToUnicodeCMap(cmap, DrawnCharacters({QStringLiteral(u"音頁\u2FB5")})),
                 QByteArray("1 beginbfrange\n<0005> <0007> [<97F3> <9801> <2FB5>]\nendbfrange"));
    }

    void tells_when_a_fix_may_be_needed()
    {
        QVERIFY(!MayNeedTextMapFix(DrawnCharacters({QStringLiteral("Sales 1,234.50")})));
        QVERIFY(MayNeedTextMapFix(DrawnCharacters({QStringLiteral(u"第1頁")})));
        QVERIFY(MayNeedTextMapFix(DrawnCharacters({QStringLiteral(u"中華民國")})));
        QVERIFY(MayNeedTextMapFix(DrawnCharacters({QStringLiteral(u"1／2")})));
    }
};

QTEST_GUILESS_MAIN(PdfTextMapTest)
#include "tst_export_pdf_text_map.moc"
