// The text map of PDF fonts: built from the glyphs of the drawn text, applied to CMaps.
#include "platform/report/export/pdf_text_map.h"

#include <QGuiApplication>
#include <QRawFont>
#include <QTest>

using namespace kx::report;

namespace {

// Builds a TextMap by hand, with no font involved, so the CMap cases fix both inputs of
// FixToUnicodeCMap: the set of drawn characters and the renames. toUcs4 keeps a character outside
// the basic plane as one entry instead of two surrogates.
TextMap MapOf(const QString& drawn, QHash<char32_t, char32_t> drawnFor = {})
{
    TextMap map;
    for (uint c : drawn.toUcs4())
        map.drawn.insert(c);
    map.drawnFor = std::move(drawnFor);
    return map;
}

QFont Cjk() { return QFont(QStringLiteral("Noto Sans CJK TC")); }

} // namespace

// Two halves: FixToUnicodeCMap is checked against maps made with MapOf, then TextMapOf against the
// glyphs of real faces.
class PdfTextMapTest : public QObject {
    Q_OBJECT
private slots:
    void moves_targets_to_drawn_characters_data()
    {
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QByteArray>("cmap");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("glyph named by a radical")
            << QStringLiteral(u"第頁") << QByteArray("1 beginbfchar\n<0003> <2FB4>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0003> <9801>\nendbfchar");
        QTest::newRow("inside an array")
            << QStringLiteral(u"民國")
            << QByteArray("1 beginbfrange\n<0001> <0002> [<2EA0> <570B>]\nendbfrange")
            << QByteArray("1 beginbfrange\n<0001> <0002> [<6C11> <570B>]\nendbfrange");
        // The rename of 2EA0 to 6C11 is on offer here too, but the drawn text holds 2EA0 itself,
        // so the target must stay.
        QTest::newRow("drawn radical stays")
            << QStringLiteral(u"⺠") << QByteArray("1 beginbfchar\n<0003> <2EA0>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0003> <2EA0>\nendbfchar");
        // No rename names 4E0D. The target moves because the drawn F967 is a compatibility form of
        // it.
        QTest::newRow("compatibility form of a drawn character")
            << QStringLiteral(u"\uF967") << QByteArray("1 beginbfchar\n<0004> <4E0D>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0004> <F967>\nendbfchar");
        // The first range runs over 0041 to 0043 and needs no change, so it stays as it was,
        // although its sources lie among the radicals. The second covers one glyph, and its new
        // target is still a single value, not an array.
        QTest::newRow("scalar range spelled out")
            << QStringLiteral(u"AB頁")
            << QByteArray("1 beginbfrange\n<2F00> <2F02> <0041>\n<0010> <0010> <2FB4>\nendbfrange")
            << QByteArray("1 beginbfrange\n<2F00> <2F02> <0041>\n<0010> <0010> <9801>\nendbfrange");
        QTest::newRow("sources that look like radicals are glyph ids")
            << QStringLiteral(u"民")
            << QByteArray("1 beginbfrange\n<2EA0> <2EA1> [<2EA0> <0041>]\nendbfrange")
            << QByteArray("1 beginbfrange\n<2EA0> <2EA1> [<6C11> <0041>]\nendbfrange");
    }
    void moves_targets_to_drawn_characters()
    {
        QFETCH(QString, drawn);
        QFETCH(QByteArray, cmap);
        QFETCH(QByteArray, expected);
        // Both renames go to each row, so what differs between rows is the drawn text and the
        // CMap.
        const QHash<char32_t, char32_t> names = {{0x2FB4, 0x9801}, {0x2EA0, 0x6C11}};
        QCOMPARE(FixToUnicodeCMap(cmap, MapOf(drawn, names)), expected);
    }

    // The targets start as 2FB3, 2FB4 and 2FB5. The first becomes the drawn 97F3 although no
    // rename lists it, the second follows the rename to 9801, and the third is drawn itself and
    // stays. The results no longer count up by one, so the range needs an array.
    void a_scalar_range_is_spelled_out_when_one_character_changes()
    {
        const QByteArray cmap("1 beginbfrange\n<0005> <0007> <2FB3>\nendbfrange");
        QCOMPARE(FixToUnicodeCMap(cmap, MapOf(QStringLiteral(u"音頁\u2FB5"), {{0x2FB4, 0x9801}})),
                 QByteArray("1 beginbfrange\n<0005> <0007> [<97F3> <9801> <2FB5>]\nendbfrange"));
    }

    void the_map_comes_from_the_glyphs_of_the_font_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("TC") << QStringLiteral("Noto Sans CJK TC");
        QTest::newRow("JP") << QStringLiteral("Noto Sans CJK JP");
    }
    void the_map_comes_from_the_glyphs_of_the_font()
    {
        // Whatever glyphs a face shares between radicals and ideographs (頁 in both faces, 青 and
        // 西 in the Japanese one), the writer's name of each drawn glyph maps back to the drawn
        // character, with no list of known cases.
        QFETCH(QString, family);
        const QString drawn = QStringLiteral(u"青西 第1頁");
        const TextMap map = TextMapOf({{drawn, QFont(family)}});
        QVERIFY(NeedsTextMapFix(map));
        const QRawFont face = QRawFont::fromFont(QFont(family));
        for (auto it = map.drawnFor.begin(); it != map.drawnFor.end(); ++it) {
            QVERIFY(it.key() < *it);
            QVERIFY(drawn.toUcs4().contains(*it));
            // Both characters must give the same glyph index: that is what lets the drawn one
            // stand in for the writer's name.
            const char32_t pair[] = {it.key(), *it};
            const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(pair, 2));
            QCOMPARE(glyphs.value(0), glyphs.value(1));
        }
        // A missing key gives 0 here, so this also proves that the entry exists.
        QCOMPARE(map.drawnFor.value(0x2FB4), U'頁');
        if (family.endsWith(QLatin1String("JP"))) {
            // Collected for the failure message alone, to show which names the face did give.
            QStringList names;
            for (auto it = map.drawnFor.begin(); it != map.drawnFor.end(); ++it)
                names << QString::number(uint(it.key()), 16);
            QVERIFY2(map.drawnFor.values().contains(U'青') && map.drawnFor.values().contains(U'西'),
                     qPrintable(names.join(' ')));
        }
        QVERIFY(!NeedsTextMapFix(TextMapOf({{QStringLiteral("Sales1,234.50"), QFont(family)}})));
        // The space glyph is the tab's too: the writer would name it a tab.
        QCOMPARE(TextMapOf({{QStringLiteral("a b"), QFont(family)}}).drawnFor.value(U'\t'), U' ');
        // A drawn radical keeps its own name.
        QVERIFY(!TextMapOf({{QStringLiteral(u"\u2FB4頁"), QFont(family)}}).drawnFor.contains(0x2FB4));
    }
};

// Fonts need a running QGuiApplication, which this macro sets up before the tests.
QTEST_MAIN(PdfTextMapTest)
#include "tst_export_pdf_text_map.moc"
