/*
 * Checks ReplaceAll, SplitText and CopyCols against tables of literal inputs and expected results.
 * Qt Test calls the slot ending in _data first to fill the table, then runs the slot of the same
 * name once per row. QFETCH reads a column by name, so its name and type must match the addColumn
 * call, and the values in a row must follow the column order. The rows share no state.
 */
#include "framework/core/text.h"

#include <QTest>

using namespace kx;
using namespace Qt::StringLiterals;

class TestText : public QObject {
    Q_OBJECT
private slots:
    // The text is walked once from the left and inserted text is not searched again: "aaa" with a
    // for aa gives six letters and stops, and "aabb" without "ab" leaves "ab" although the cut
    // forms a new match.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::newRow("replacement holds find") << u"aaa"_s << u"a"_s << u"aa"_s << u"aaaaaa"_s;
        QTest::newRow("replacement forms find") << u"aabb"_s << u"ab"_s << u""_s << u"ab"_s;
        QTest::newRow("left to right, no overlap") << u"aaaa"_s << u"aa"_s << u"a"_s << u"aa"_s;
        QTest::newRow("shrinks") << u"abab"_s << u"ab"_s << u"b"_s << u"bb"_s;
        QTest::newRow("delete") << u"aXbXc"_s << u"X"_s << QString() << u"abc"_s;
        QTest::newRow("case matters") << u"Aa"_s << u"a"_s << u"b"_s << u"Ab"_s;
        QTest::newRow("not found") << u"abc"_s << u"z"_s << u"y"_s << u"abc"_s;
        QTest::newRow("empty text") << QString() << u"a"_s << u"b"_s << QString();
        // An empty find string leaves the text as it is.
        QTest::newRow("empty find") << u"abc"_s << QString() << u"x"_s << u"abc"_s;
        QTest::newRow("chinese") << u"公司公司"_s << u"司"_s << u"園"_s << u"公園公園"_s;
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QCOMPARE(ReplaceAll(text, find, with), result);
    }

    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("empty middle") << u"a,,b"_s << u","_s << QStringList{u"a"_s, u""_s, u"b"_s};
        // Empty text still gives one part, the empty string, so a caller can read the first part
        // here. QCOMPARE treats a null and an empty QString as equal.
        QTest::newRow("empty text") << QString() << u","_s << QStringList{QString()};
        QTest::newRow("trailing separator") << u"a,"_s << u","_s << QStringList{u"a"_s, u""_s};
        QTest::newRow("leading separator") << u",a"_s << u","_s << QStringList{u""_s, u"a"_s};
        QTest::newRow("no separator") << u"abc"_s << u","_s << QStringList{u"abc"_s};
        QTest::newRow("long separator") << u"a::b:c"_s << u"::"_s << QStringList{u"a"_s, u"b:c"_s};
        QTest::newRow("empty separator") << u"abc"_s << QString() << QStringList{u"abc"_s};
        QTest::newRow("layout file") << u"[INI]10[INI]20"_s << u"[INI]"_s
                                     << QStringList{u""_s, u"10"_s, u"20"_s};
    }
    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, parts);
        QCOMPARE(SplitText(text, separator), parts);
    }

    // Columns count from 1, and a wide character is copied only if both its columns are in range.
    // For "中文字", start 2 and width 4 cover columns 2 to 5: the first character (1-2) and the third
    // (5-6) are cut by the edges, which leaves "文" (3-4).
    void copyCols_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("result");
        QTest::newRow("drive root") << u"C:\\Program Files"_s << 1 << 3 << u"C:\\"_s;
        QTest::newRow("middle") << u"abcdef"_s << 3 << 2 << u"cd"_s;
        QTest::newRow("past the end") << u"abc"_s << 2 << 100 << u"bc"_s;
        QTest::newRow("start past the end") << u"abc"_s << 5 << 2 << QString();
        QTest::newRow("width 0") << u"abc"_s << 1 << 0 << QString();
        QTest::newRow("cjk two columns each") << u"中文字"_s << 1 << 4 << u"中文"_s;
        QTest::newRow("wide char straddles end") << u"中文字"_s << 1 << 3 << u"中"_s;
        QTest::newRow("wide char straddles start") << u"中文字"_s << 2 << 4 << u"文"_s;
        QTest::newRow("mixed, straddling end") << u"A中B"_s << 1 << 2 << u"A"_s;
        QTest::newRow("mixed, fits") << u"A中B"_s << 2 << 2 << u"中"_s;
        QTest::newRow("mixed, after wide") << u"A中B"_s << 3 << 2 << u"B"_s;
        // The wide character needs columns 3 and 4, so column 3 stays unused; the "c" after it
        // must not move up to fill it.
        QTest::newRow("stops at the end column") << u"ab中cd"_s << 1 << 3 << u"ab"_s;
        QTest::newRow("latin-1 is narrow") << u"éa"_s << 1 << 1 << u"é"_s;
        QTest::newRow("U+0100 is wide") << u"Āa"_s << 1 << 2 << u"Ā"_s;
        QTest::newRow("surrogate pair is one wide char") << u"😀x"_s << 1 << 2 << u"😀"_s;
        QTest::newRow("surrogate pair never split") << u"😀x"_s << 1 << 1 << QString();
        QTest::newRow("after surrogate pair") << u"😀x"_s << 3 << 1 << u"x"_s;
    }
    void copyCols()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, width);
        QFETCH(QString, result);
        QCOMPARE(CopyCols(text, start, width), result);
    }
};

// The helpers need no window, so this main creates only a QCoreApplication. The moc include must
// stay because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
