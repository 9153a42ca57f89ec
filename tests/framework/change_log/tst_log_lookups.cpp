// Calculated lookups and the display definitions, on the demo database: codes resolved to
// names, and RCLF rows written from a real form.
#include "framework/change_log/db_log.h"
#include "framework/core/session.h"
#include "platform/data/dataset_connection.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include "../core/framework_db_fixture.h"

#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

// Checks two halves of what a log needs for display: turning stored codes into readable names
// through TTableLog, and having ReadDisplay() save captions, formats and order of fields to RCLF.
// Qt Test runs init() and cleanup() around each data row as well as each plain test, so no
// database change carries over from one to the next.
class LogLookupsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // CompCode and LangId are globals that outlive a test. They are set again here because
        // lookups fall back on the company and display_definitions_from_a_form() leaves LangId at
        // 1.
        db_ = std::make_unique<test::DemoDb>();
        CompCode = u"001"_s;
        LangId = 0;
    }
    void cleanup() { db_.reset(); }

    void lookups_resolve_codes_of_a_row_data()
    {
        // The columns are filled from r[0] to r[4] below, so the strings of each row must keep
        // this order. An empty second string means the lookup takes no group.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        const QList<QStringList> rows = {
            {u"VEW3"_s, {}, u"BOX"_s, u"箱"_s, u"單位"_s},
            {u"VEW4"_s, {}, u"USD"_s, u"美金"_s, u"中文幣別"_s},
            {u"W1"_s, {}, u"2"_s, u"零稅率"_s, u"稅別"_s},
            {u"W2"_s, {}, u"3"_s, u"三聯式"_s, u"發票聯"_s},
            {u"W3"_s, {}, u"02"_s, u"辦公用品"_s, u"類品稱名"_s},
            {u"W4"_s, {}, u"3"_s, u"委外加工"_s, u"型態來源"_s},
            {u"W5"_s, {}, u"02"_s, u"貨運"_s, u"運送方式"_s},
            {u"W7"_s, {}, u"K02"_s, u"尺寸檢驗"_s, u"檢驗名稱"_s},
            {u"W8"_s, {}, u"2"_s, u"緊急請購"_s, u"請購方式"_s},
            {u"VEW1"_s, {}, u"W02"_s, u"原料倉"_s, u"倉儲名稱"_s},
            {u"CUS"_s, {}, u"C002"_s, u"新光貿易"_s, u"名稱"_s},
            {u"E_PEP1"_s, {}, u"E002"_s, u"陳美玲"_s, u"姓名"_s},
            {u"A_AC1"_s, {}, u"4101"_s, u"銷貨收入"_s, u"項目名稱"_s},
            {u"VEW6"_s, u"C"_s, u"C02"_s, u"黑貓宅急便"_s, u"名稱"_s},
            {u"SETPARAM1"_s, u"C"_s, u"02"_s, u"現金"_s, u"名稱"_s},
            {u"SETPARAM3"_s, u"C"_s, u"A2"_s, u"重要客戶"_s, u"名稱"_s},
            {u"SETPARAMC"_s, {}, u"12"_s, u"銷退單"_s, u"單別名稱"_s},
            {u"P_ADD"_s, {}, u"02"_s, u"加班費"_s, u"應領項目"_s},
            {u"P_SUB"_s, {}, u"02"_s, u"健保費"_s, u"應扣項目"_s},
            {u"P_SB"_s, {}, u"N"_s, u"夜班"_s, u"班別名稱"_s},
            {u"WP_CHX"_s, {}, u"02"_s, u"績效獎金"_s, u"項目名稱"_s},
        };
        // The lookup code doubles as the row's tag, so a failure names the lookup concerned.
        for (const QStringList& r : rows)
            QTest::newRow(qPrintable(r[0])) << r[0] << r[1] << r[2] << r[3] << r[4];
    }

    void lookups_resolve_codes_of_a_row()
    {
        QFETCH(QString, code);
        QFETCH(QString, group);
        QFETCH(QString, value);
        QFETCH(QString, name);
        QFETCH(QString, label);
        // The data table has 21 rows, one for each built-in lookup. A lookup added without a row
        // here makes this fail, as a reminder to cover it.
        QCOMPARE(BuiltInLookupTables().size(), 21);
        DBLog().Init(u"T"_s, 1, false);
        TTableLog& table = DBLog().AddTable(u"X"_s, u"X"_s, 1, u"COMP_X"_s, {}, {});
        table.AddCalLookupDef(u"CODE_X"_s, code, group);
        // An unknown code adds nothing and raises no error, as lookup_edges() shows, so the count
        // is checked before the lookup is used.
        QCOMPARE(table.CalFields.size(), size_t(1));
        // The company comes from the row when it has one, else from the session.
        const JsonNode row = ReadJson(u"{\"CODE_X\":\"%1\",\"QTY_X\":2}"_s.arg(value));
        // For VEW3 the row is {"CODE_X":"BOX","QTY_X":2}. It has no company, so 001 from the
        // session is used, and the result is 箱 under the label 單位.
        const std::vector<TValLog> values = table.GetCalValues(u"CODE_X"_s, &row);
        QCOMPARE(values.size(), size_t(1));
        QCOMPARE(values[0].FieldLabel, label);
        QCOMPARE(values[0].JType, 1);
        QCOMPARE(values[0].AsFmtString(), name);
        // Without a row: labels and types only.
        const std::vector<TValLog> empty = table.GetCalValues(u"CODE_X"_s, nullptr);
        // The entry is still returned, so a caller can lay out labels before any row is chosen.
        QCOMPARE(empty.size(), size_t(1));
        QVERIFY(empty[0].Value.isNull());
    }

    void lookup_edges()
    {
        // This table stands alone, outside DBLog(), so the indexes checked below count only the
        // definitions added here.
        TTableLog table;
        table.AddCalLookupDef(u"F"_s, u"NOPE"_s);
        QVERIFY(table.CalFields.empty());
        table.AddCalLookupDef(u"F"_s, u"VEW6"_s, u"C"_s);
        // The group is written into the condition as a literal, while the code stays a parameter
        // named after the field, to be filled from the row.
        QCOMPARE(table.CalFields[0]->LookWhere, u"COMP_W6=:COMP and NO1_W6=N'C' and NO2_W6=:F"_s);
        // A group with an apostrophe stays inside its literal.
        table.AddCalLookupDef(u"F"_s, u"SETPARAM1"_s, u"C' or 1=1 --"_s);
        // Doubling the apostrophe keeps the whole group text one SQL literal; without it the rest
        // would be read as part of the condition.
        QCOMPARE(table.CalFields[1]->LookWhere, u"COMP_M=:COMP and PRG_M=N'C'' or 1=1 --' and NO_M=:F"_s);
        // The second argument picks among definitions on the same field, counting from 0. F has
        // two, so 1 finds the second, while 2 and 99 give null.
        QCOMPARE(table.FindCalField(u"F"_s, 1)->Index, 1);
        QVERIFY(!table.FindCalField(u"F"_s, 2));
        QVERIFY(!table.FindCalField(u"F"_s, 99));

        // A parameter the row lacks (and not a company) is null, so nothing is found.
        const JsonNode row = ReadJson(u"{\"OTHER\":\"C02\"}"_s);
        DBLog().Init(u"T"_s, 1, false);
        const std::vector<TValLog> values = table.GetCalValues(u"F"_s, &row);
        // There is one value for each definition even when nothing is found. C02 is a real VEW6
        // code, but it sits under OTHER, and parameters are matched by field name.
        QCOMPARE(values.size(), size_t(2));
        QVERIFY(values[0].Value.isNull());
        QCOMPARE(values[0].AsFmtString(), QString());
    }

    void key_values_translate_stored_values()
    {
        TTableLog table;
        // The text ",/" parts the two labels. The list alternates stored value and shown text, so
        // the final 2 has no text to go with it.
        table.AddCalKeyValue(u"GO_C"_s, u"往來狀況,/其他"_s,
                             {u"0"_s, u"暫停往來"_s, u"1"_s, u"交易客戶"_s, u"2"_s});
        QCOMPARE(table.CalFields[0]->Labels, (QStringList{u"往來狀況"_s, u"其他"_s}));
        // Returns the field name along with the value, so each check also covers the _CalKeyValue
        // suffix. The at(0) call throws if no value came back, rather than reading past the end.
        const auto text = [&](const QString& json) {
            const JsonNode row = ReadJson(json);
            const auto values = table.GetCalValues(u"GO_C"_s, &row);
            return values.at(0).FieldName + u'=' + values.at(0).Value.toString();
        };
        QCOMPARE(text(u"{\"GO_C\":\"1\"}"_s), u"GO_C_CalKeyValue=交易客戶"_s);
        QCOMPARE(text(u"{\"GO_C\":\"2\"}"_s), u"GO_C_CalKeyValue="_s); // odd last entry ignored
        QCOMPARE(text(u"{\"NUM\":\"C001\"}"_s), u"GO_C_CalKeyValue="_s); // row without the pair
    }

    void formatted_values()
    {
        // JType decides how Value is read: 4 formats it as a date and 2 as a number. The same
        // object is reused, so each step changes only what it needs.
        TValLog value;
        value.JType = 4;
        value.Value = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        // DateFmt is a global that the date text depends on, so the test sets it itself. A time of
        // midnight is dropped, while 09:05:07 is appended after the date.
        DateFmt = u"yyyy/mm/dd"_s;
        QCOMPARE(value.AsFmtString(), u"2024/03/01"_s);
        value.Value = QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7));
        QCOMPARE(value.AsFmtString(), u"2024/03/01 09:05:07"_s);
        value.Value = u"2024-03-01"_s; // a date held as text is not a date
        QCOMPARE(value.AsFmtString(), QString());
        value.JType = 2;
        // A null of type double must give empty text, not a formatted zero.
        value.Value = QVariant(QMetaType::fromType<double>());
        QCOMPARE(value.AsFmtString(), QString());
        value.Value = 1234.5;
        value.Format = u"#,##0.00"_s;
        QCOMPARE(value.AsFmtString(), u"1,234.50"_s);
    }

    void display_definitions_from_a_form()
    {
        Query read(&db_->db());
        read.SetSQL(u"select * from VED where NO_D=N'O240301001'"_s);
        read.Open();
        Dataset items;
        LoadQuery(items, read);
        items.FieldByName(u"NUM_D"_s)->SetDisplayLabel(u"產品 編號…"_s);
        items.FieldByName(u"QUAN_D"_s)->SetDisplayLabel(u"數量"_s);
        items.FieldByName(u"QUAN_D"_s)->SetDisplayFormat(u"#,##0.00"_s);
        // UNA_D gets a label but is put in neither the grid nor the edit, which makes it the field
        // expected with the F mark.
        items.FieldByName(u"UNA_D"_s)->SetDisplayLabel(u"單價"_s);
        DataSource source;
        source.SetDataSet(&items);
        Form form;
        DataGrid grid(&form);
        grid.SetDataSource(&source);
        // Each entry is tab-separated, with the field name first and the caption last. QUAN_D is
        // put before NUM_D so that the expected sequence numbers 1 and 2 can only come from the
        // grid's order.
        grid.SetSelected({u"QUAN_D\t8\t數量"_s, u"NUM_D\t12\t產品編號"_s});
        DBEdit edit(&form);
        edit.SetDataSource(&source);
        edit.SetDataField(u"NUM_D"_s);

        // The type given here becomes RTYP_RF of the written rows, which the query below filters
        // on.
        DBLog().Init(u"HVED"_s, 1, false);
        DBLog().ReadDisplay(u"VED"_s, items, {&grid, &form});
        // Grid columns first, in their order; the edit's field is not written twice; a field
        // outside the grid is marked not shown; fields without a caption of their own get none.
        QCOMPARE(
            db_->Column(
                u"select FD_RF + N'|' + ISNULL(DLAB_RF, N'') + N'|' + CAST(SEQ_RF AS NVARCHAR(5)) + N'|'"
                " + CAST(JTYP_RF AS NVARCHAR(5)) + N'|' + ISNULL(DFMT_RF, N'') + N'|' + ISNULL(DSHOW_RF, N'')"
                " from RCLF where RTYP_RF=N'HVED' and TB_RF=N'VED' order by SEQ_RF"_s),
            (QStringList{u"QUAN_D|數量|1|2|#,##0.00|T"_s, u"NUM_D|產品編號|2|1||T"_s,
                         u"UNA_D|單價|3|2||F"_s}));

        // The next init() sets LangId back to 0.
        LangId = 1; // translated captions are not kept
        db_->Exec(u"delete from RCLF"_s);
        DBLog().ReadDisplay(u"VED"_s, items, {&grid});
        // RCLF was emptied just before the second ReadDisplay(), so zero rows means that call
        // wrote none.
        QCOMPARE(db_->Column(u"select count(*) from RCLF"_s), QStringList{u"0"_s});
    }

private:
    std::unique_ptr<test::DemoDb> db_;
};

// The forms and grids need an application object, which this macro creates before running the
// tests. The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(LogLookupsTest)
#include "tst_log_lookups.moc"
