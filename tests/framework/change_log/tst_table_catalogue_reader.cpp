// The catalogue reader: entries, families and lists read from text; malformed lines refused
// with the line and the reason; cut or damaged text read or refused, never anything else.
#include "framework/change_log/table_catalogue_reader.h"

#include <QFile>
#include <QtTest>

#include <array>

using namespace kx;
using namespace Qt::StringLiterals;

// Feeds catalogue text written in the test, and the built-in catalogue itself, to ReadCatalogue
// and checks what comes back or which CatalogueError is thrown. One test reads a small valid text
// and follows its fields into the entries. A table of malformed texts, driven by its _data
// function, pins message and line number. The last test damages the real catalogue at many places
// and lets only two outcomes pass, a result or a CatalogueError.
class TableCatalogueReaderTest : public QObject {
    Q_OBJECT

private slots:
    void reader_builds_entries_and_families()
    {
        // The sample mixes both kinds of line end, a comment, an empty line and blanks around C_H
        // and N_H, so the exact comparisons below also prove that these are skipped or trimmed.
        const QString text =
            u"# a comment\r\n\r\n"
            "type T_A|P1|頭;身\r\n"
            "table H| C_H , N_H |||AMO_H|||U_H>VEW3 , G_H>VEW6:Z|ST_H:狀態:0=開;1=關 & K_H:類:A=甲\n"
            "table D|C_D,N_D|NN_D|SEQ_D|UNA_D|SEQ_D,UNA_D|N_D||\n"
            "type T_B|P2|首;體|T_A\n"_s;
        const std::vector<CatalogueEntry> entries = ReadCatalogue(text);
        QCOMPARE(entries.size(), size_t(2));
        // T_B lists no tables and names T_A as its family, so it has to come out with T_A's layout
        // while program and captions stay its own.
        QVERIFY(entries[1].layout == entries[0].layout);
        QCOMPARE(entries[1].prg + entries[1].captions.join(u','), u"P2首,體"_s);
        QCOMPARE(entries[1].family, u"T_A"_s);
        const CatalogueTable& head = entries[0].layout->at(0);
        const CatalogueTable& body = entries[0].layout->at(1);
        // Both levels in one number: 1 * 10 + 2 = 12, the master at level 1 and the detail at
        // level 2.
        QCOMPARE(head.lev * 10 + body.lev, 12);
        QCOMPARE(head.mKeys, (QStringList{u"C_H"_s, u"N_H"_s}));
        QCOMPARE(head.lookups.size(), size_t(2));
        // G_H>VEW6:Z splits into column G_H, code VEW6 and group Z; joined again without the marks
        // they give G_HVEW6Z.
        QCOMPARE(head.lookups[1].column + head.lookups[1].code + head.lookups[1].group, u"G_HVEW6Z"_s);
        QCOMPARE(head.keyValues.size(), size_t(2));
        // Pairs lie flat in one list, value and text in turn, so 0=開;1=關 becomes four items.
        QCOMPARE(head.keyValues[0].values, (QStringList{u"0"_s, u"開"_s, u"1"_s, u"關"_s}));
        QCOMPARE(head.keyValues[1].column + head.keyValues[1].label, u"K_H類"_s);
        // Five lists are joined in the order of their fields in the table line, so a field read
        // into the wrong list shows up here.
        QCOMPARE(body.cKeys.join(u',') + u'|' + body.must.join(u',') + u'|' + body.price.join(u',') + u'|'
                     + body.mainList.join(u',') + u'|' + body.remove.join(u','),
                 u"NN_D|SEQ_D|UNA_D|SEQ_D,UNA_D|N_D"_s);
        QVERIFY(ReadCatalogue(u"# nothing but a comment\n"_s).empty());
    }

    void reader_refuses_malformed_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString t = u"type T|P|頭\n"_s;
        const QString td = u"type T|P|頭;身\ntable H|C_H,N_H|||||||\n"_s;
        const QList<std::array<QString, 3>> cases = {
            {u"unknown keyword"_s, u"tipe T|P|頭"_s, u"第 1 行有誤：無法辨識的行"_s},
            {u"table before any type"_s, u"table H|C_H|||||||"_s, u"table 行之前沒有 type 行"_s},
            {u"too few table fields"_s, t + u"table H|C_H|||"_s,
             u"第 2 行有誤：欄位數不對：有 5 個，應為 9 個"_s},
            {u"too many type fields"_s, u"type T|P|頭|X|Y"_s, u"應為 3 到 4 個"_s},
            {u"hostile table name"_s, t + u"table H;drop table X|C_H|||||||"_s,
             u"表格「H;drop table X」不是合規則的名稱"_s},
            {u"empty key item"_s, t + u"table H|C_H,,N_H|||||||"_s, u"單據鍵欄位「」不是合規則的名稱"_s},
            {u"name starting with a digit"_s, t + u"table 1H|C_H|||||||"_s, u"不是合規則的名稱"_s},
            {u"no document key"_s, t + u"table H||||||||"_s, u"表格沒有單據鍵欄位"_s},
            {u"master with a row key"_s, t + u"table H|C_H|NN_H||||||"_s, u"主檔不可有列鍵或必寫欄位"_s},
            {u"master with must columns"_s, t + u"table H|C_H||SEQ_H|||||"_s, u"主檔不可有列鍵或必寫欄位"_s},
            {u"key counts differ"_s, td + u"table D|C_D|NN_D||||||"_s,
             u"第 3 行有誤：單據各表格的鍵欄位數必須相同"_s},
            {u"table twice"_s, td + u"table H|C_D,N_D|NN_D||||||"_s, u"表格 H 在同一單據中重複"_s},
            {u"lookup without arrow"_s, t + u"table H|C_H||||||U_H|"_s, u"查詢「U_H」應寫成 欄位>代碼"_s},
            {u"unknown lookup code"_s, t + u"table H|C_H||||||U_H>NOPE|"_s, u"查詢代碼「NOPE」不存在"_s},
            {u"lookup code in another case"_s, t + u"table H|C_H||||||U_H>vew3|"_s,
             u"查詢代碼「vew3」不存在"_s},
            {u"group missing"_s, t + u"table H|C_H||||||U_H>VEW6|"_s, u"查詢代碼 VEW6 需要群組"_s},
            {u"group not taken"_s, t + u"table H|C_H||||||U_H>VEW3:C|"_s, u"查詢代碼 VEW3 不用群組"_s},
            {u"hostile group"_s, t + u"table H|C_H||||||U_H>VEW6:C' or 1=1|"_s,
             u"查詢群組「C' or 1=1」不是合規則的名稱"_s},
            {u"key value without pairs"_s, t + u"table H|C_H|||||||ST_H:狀態"_s,
             u"鍵值對照「ST_H:狀態」應寫成"_s},
            {u"key value pair without text"_s, t + u"table H|C_H|||||||ST_H:狀態:0=開;1"_s,
             u"鍵值對照的「1」應寫成 值=文字"_s},
            {u"key value without caption"_s, t + u"table H|C_H|||||||ST_H::0=開"_s,
             u"鍵值對照的標題不可空白"_s},
            {u"empty caption"_s, u"type T|P|頭;\ntable H|C_H|||||||"_s, u"表格標題不可空白"_s},
            {u"more captions than tables"_s, u"type T|P|頭;身;尾\ntable H|C_H|||||||"_s,
             u"第 1 行有誤：標題有 3 個，表格有 1 個"_s},
            {u"captions of a member do not fit"_s, td + u"table D|C_D,N_D|NN_D||||||\ntype U|Q|頭|T"_s,
             u"第 4 行有誤：標題有 1 個，表格有 2 個"_s},
            {u"type without tables"_s, t + u"type U|P|頭"_s, u"第 1 行有誤：記錄類型 T 沒有表格"_s},
            {u"last type without tables"_s, u"type T|P|頭"_s, u"記錄類型 T 沒有表格"_s},
            {u"type twice"_s, t + u"table H|C_H|||||||\ntype T|P|頭"_s, u"記錄類型 T 重複"_s},
            {u"family of a later type"_s, u"type U|P|頭|T\n"_s + t + u"table H|C_H|||||||"_s,
             u"家族的記錄類型 T 不在前面"_s},
            {u"member with tables of its own"_s,
             t + u"table H|C_H|||||||\ntype U|Q|頭|T\ntable H|C_H|||||||"_s, u"不可另列表格"_s},
            {u"missing program"_s, u"type T||頭"_s, u"程式代號「」不是合規則的名稱"_s},
        };
        for (const auto& c : cases)
            QTest::newRow(qPrintable(c[0])) << c[1] << c[2];
    }

    void reader_refuses_malformed_text()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            ReadCatalogue(text);
            // Reached only when the text was accepted. An exception of another type is not caught
            // below and fails the test as well.
            QFAIL("accepted");
        } catch (const CatalogueError& error) {
            QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
            // Whatever the reason, the message has to open with the catalogue and the line, which
            // the fragments in the table do not all cover.
            QVERIFY(error.Message().startsWith(u"記錄表格目錄第 "_s));
        }
    }

    // Cut or damaged catalogue text is read or refused, never anything else.
    void reader_survives_damaged_catalogues()
    {
        QFile file(u":/kx/change_log/table_catalogue.txt"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        int refused = 0;
        // Every 53rd position is damaged in four ways: text cut there, one character dropped, a
        // field separator added, one character replaced by a null character. The cut at 0 gives an
        // empty text.
        for (qsizetype at = 0; at < text.size(); at += 53) {
            for (const QString& damaged :
                 {text.left(at), QString(text).remove(at, 1), QString(text).insert(at, u'|'),
                  QString(text).replace(at, 1, QChar(0))}) {
                try {
                    ReadCatalogue(damaged);
                } catch (const CatalogueError&) {
                    ++refused;
                }
            }
        }
        // Without this the loop would also pass if the reader accepted every damaged text.
        QVERIFY(refused > 0);
        // One entry per type line of the real catalogue; the number has to change with the
        // catalogue when a type is added or removed.
        QCOMPARE(ReadCatalogue(text).size(), size_t(67));
    }
};

QTEST_MAIN(TableCatalogueReaderTest)
#include "tst_table_catalogue_reader.moc"
