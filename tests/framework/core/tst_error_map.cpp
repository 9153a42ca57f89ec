/*
 * Tests the text file that maps raw error messages to friendly ones, in its three steps:
 * ReadErrorMapFile turns a file into lines, ParseErrorMap turns lines into entries, and
 * MatchErrorMap picks the entry for a message. Most grammar cases feed lines straight to the
 * parser, without a file. The file tests cover the encodings and paths that cannot be read.
 */
#include "framework/core/error_map.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {
// Expected outcome of matching a message against a file: nullopt = no entry applies.
struct Outcome {
    QString message, solution;
    // The values an entry has when its file section is absent; rows that leave them out rely on
    // this.
    bool show = true, showOriginal = true, endProgram = true;
};
} // namespace

// Lets the type travel through the test table, which stores its cells by meta type. The macro
// belongs at global scope, outside the namespace above.
Q_DECLARE_METATYPE(std::optional<Outcome>)

class TestErrorMap : public QObject {
    Q_OBJECT
private slots:
    void match_data();
    void match();
    void readsUtf8AndBig5Files();
    void unreadableFileHasNoLines();
};

void TestErrorMap::match_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    QTest::addColumn<std::optional<Outcome>>("expected");

    const QString av = QStringLiteral("Access violation at address 0040A1B2. Read of address 00000000");

    QTest::newRow("friendly message, defaults yes")
        << QStringList{u"[原文訊息]"_s, u"Access violation"_s, u"[中文訊息]"_s, u"程式錯誤"_s} << av
        << std::optional(Outcome{u"程式錯誤"_s, {}, true, true, true});
    QTest::newRow("fragment is case-sensitive")
        << QStringList{u"[原文訊息]"_s, u"access violation"_s, u"[中文訊息]"_s, u"程式錯誤"_s} << av
        << std::optional<Outcome>();
    // Each string contains the empty string, so a blank fragment would otherwise catch every
    // error.
    QTest::newRow("empty fragment never matches")
        << QStringList{u"[原文訊息]"_s, QString(), u"[中文訊息]"_s, u"x"_s} << av << std::optional<Outcome>();
    QTest::newRow("several lines joined with CR LF")
        << QStringList{u"[原文訊息]"_s, u"violation"_s,  u"[中文訊息]"_s, u"第一行"_s,
                       u"第二行"_s,     u"[解決方法]"_s, u"重新啟動"_s,   u"通知資訊人員"_s}
        << av << std::optional(Outcome{u"第一行\r\n第二行"_s, u"重新啟動\r\n通知資訊人員"_s});
    // Each section is decided by its last line: 否 then 是 shows the message, 是 then 否 does not end
    // the program. 不要 also counts as no.
    QTest::newRow("last yes/no value counts")
        << QStringList{u"[原文訊息]"_s, u"Access"_s, u"[顯示訊息]"_s, u"否"_s,         u"是"_s,
                       u"[結束程式]"_s, u"是"_s,     u"否"_s,         u"[顯示原文]"_s, u"不要"_s}
        << av << std::optional(Outcome{{}, {}, true, false, false});
    // The fragment is a single line. If the stray line were joined to it or replaced it, the
    // message would no longer match.
    QTest::newRow("value line before a header ignored")
        << QStringList{u"[原文訊息]"_s, u"Access"_s, u"孤兒行"_s, u"[中文訊息]"_s, u"訊息"_s} << av
        << std::optional(Outcome{u"訊息"_s});
    // A line of spaces counts as blank. The 否 after it belongs to no entry, so endProgram keeps
    // its default of true.
    QTest::newRow("blank line ends the entry")
        << QStringList{u"[原文訊息]"_s, u"Access"_s,     u"[中文訊息]"_s, u"訊息"_s,
                       u"   "_s,        u"[結束程式]"_s, u"否"_s,         u"迷途行"_s}
        << av << std::optional(Outcome{u"訊息"_s});
    // Division does not occur in the message, but Access and violation both do. File order decides
    // between them.
    QTest::newRow("first match wins")
        << QStringList{u"[原文訊息]"_s, u"Division"_s,  u"[中文訊息]"_s, u"除以零"_s,
                       u"[原文訊息]"_s, u"Access"_s,    u"[中文訊息]"_s, u"第一個"_s,
                       u"[原文訊息]"_s, u"violation"_s, u"[中文訊息]"_s, u"第二個"_s}
        << av << std::optional(Outcome{u"第一個"_s});
    // 乙 falls under the second entry, so it must not be appended to the message 甲.
    QTest::newRow("next entry header ends the previous entry")
        << QStringList{u"[原文訊息]"_s, u"Access"_s, u"[中文訊息]"_s, u"甲"_s,
                       u"[原文訊息]"_s, u"Other"_s,  u"乙"_s}
        << av << std::optional(Outcome{u"甲"_s});
    QTest::newRow("silent end") << QStringList{u"[原文訊息]"_s, u"Access"_s, u"[顯示訊息]"_s, u"否"_s} << av
                                << std::optional(Outcome{{}, {}, false, true, true});
    // Shows too that a fragment alone makes a valid entry: it matches with empty texts and the
    // default flags.
    QTest::newRow("lines before the first entry ignored")
        << QStringList{u"說明文字"_s, u"[中文訊息]"_s, u"不屬於任何項目"_s,
                       QString(),     u"[原文訊息]"_s, u"Access"_s}
        << av << std::optional(Outcome{});
    QTest::newRow("no entry") << QStringList{} << av << std::optional<Outcome>();
}

void TestErrorMap::match()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    QFETCH(std::optional<Outcome>, expected);

    const std::optional<ErrorMapEntry> entry = MatchErrorMap(ParseErrorMap(lines), error);
    // Comparing presence first makes the early return below correct for both sides and the later
    // access to expected valid.
    QCOMPARE(entry.has_value(), expected.has_value());
    if (!entry)
        return;
    QCOMPARE(entry->message, expected->message);
    QCOMPARE(entry->solution, expected->solution);
    QCOMPARE(entry->show, expected->show);
    QCOMPARE(entry->showOriginal, expected->showOriginal);
    QCOMPARE(entry->endProgram, expected->endProgram);
}

void TestErrorMap::readsUtf8AndBig5Files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString utf8Path = dir.filePath(QStringLiteral("utf8.txt"));
    const QString big5Path = dir.filePath(QStringLiteral("big5.txt"));
    {
        // The inner block closes the file at its end, so the bytes are on disk before the file is
        // read.
        QFile f(utf8Path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF[\xE5\x8E\x9F\xE6\x96\x87\xE8\xA8\x8A\xE6\x81\xAF]\r\nAccess\r\n"); // BOM,
                                                                                                 // [原文訊息]
    }
    {
        QFile f(big5Path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These bytes are not valid UTF-8, so the reader has to recognise the other encoding. Some
        // characters have a plain ASCII letter or brace as second byte, which must not be taken
        // for text of its own.
        f.write("[\xAD\xEC\xA4\xE5\xB0T\xAE\xA7]\r\nAccess\r\n[\xA4\xA4\xA4\xE5\xB0T\xAE\xA7]\r\n\xB5{"
                "\xA6\xA1\r\n"); // [原文訊息] [中文訊息] 程式
    }
    const auto utf8 = ReadErrorMapFile(utf8Path);
    QVERIFY(utf8);
    // The header must compare equal without the byte order mark, and the final line break must not
    // add an empty line.
    QCOMPARE(*utf8, (QStringList{u"[原文訊息]"_s, u"Access"_s}));
    const auto big5 = ReadErrorMapFile(big5Path);
    QVERIFY(big5);
    const auto entry = MatchErrorMap(ParseErrorMap(*big5), u"Access violation"_s);
    QVERIFY(entry);
    QCOMPARE(entry->message, u"程式"_s);
}

void TestErrorMap::unreadableFileHasNoLines()
{
    QTemporaryDir dir;
    // No result is distinct from an empty list of lines, which a readable empty file could give.
    QVERIFY(!ReadErrorMapFile(dir.filePath(QStringLiteral("missing.txt"))));
    QVERIFY(!ReadErrorMapFile(dir.path())); // a folder cannot be read as a file
}

QTEST_GUILESS_MAIN(TestErrorMap)
#include "tst_error_map.moc"
