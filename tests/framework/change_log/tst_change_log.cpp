// The record change log on a real database file: snapshot, real edits of a head and two
// detail tables, and the stored change document compared character for character; bad keys
// refused before any statement; hostile key texts; no half document after a failure.
#include "framework/change_log/db_log.h"
#include "framework/change_log/log_fields.h"
#include "framework/change_log/rec_log_form.h"
#include "platform/data/database_error.h"

#include "change_log_fixture.h"

#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;
using namespace kx::test;

class ChangeLogTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        db_ = std::make_unique<test::DemoDb>();
        db_->Exec(kSchema);
    }
    void cleanup() { db_.reset(); }

    void documents_of_real_edits_data() { AddDocumentCases(); }

    void documents_of_real_edits() { CheckDocument(); }

    // The same edits with the framework connection going through the real ODBC driver.
    void documents_through_odbc_data() { AddDocumentCases(); }
    void documents_through_odbc()
    {
        db_.reset(); // the direct one lets go of xDB first
        db_ = std::make_unique<test::DemoDb>(test::DbVia::Odbc);
        QVERIFY(db_->db().ViaOdbc());
        db_->Exec(kSchema);
        CheckDocument();
    }

    void snapshot_statement_and_repeated_start()
    {
        Define(1);
        db_->db().Log().Clear();
        DBLog().RecStart(u"001"_s, 1, {u"001"_s, u"D1"_s});
        const QStringList statements = db_->Statements();
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements[0],
                 u" if object_id(N'tempdb..#Elog_TH' ) is not null drop table #Elog_TH\r\n"
                 " Select * into #Elog_TH from TH Where COMP_H=N'001' and NO_H=N'D1'\r\n"_s);
        // A second start on the same connection replaces the snapshot.
        db_->Exec(u"update TH set NAM_H=N'丙' where NO_H=N'D1'"_s);
        DBLog().RecStart(u"001"_s, 1, {u"001"_s, u"D1"_s});
        DBLog().RID = u"D1"_s;
        DBLog().RecUpdate();
        QVERIFY(!DBLog().Modify);
    }

    void keys_that_do_not_fit_are_refused_before_any_statement_data()
    {
        QTest::addColumn<QVariantList>("keys");
        QTest::addColumn<QString>("mkeys");
        QTest::addColumn<QString>("message");
        QTest::newRow("more values than key fields")
            << QVariantList{u"001"_s, u"D1"_s, u"X"_s} << u"COMP_H,NO_H"_s << u"鍵值比鍵欄位多"_s;
        QTest::newRow("no key values") << QVariantList{} << u"COMP_H,NO_H"_s << u"沒有單據鍵值"_s;
        QTest::newRow("no key fields") << QVariantList{u"001"_s} << QString() << u"沒有鍵欄位"_s;
    }

    void keys_that_do_not_fit_are_refused_before_any_statement()
    {
        QFETCH(QVariantList, keys);
        QFETCH(QString, mkeys);
        QFETCH(QString, message);
        DBLog().Init(u"TST"_s, 1, false);
        DBLog().AddTable(u"TH"_s, u"頭檔"_s, 1, mkeys, {}, {});
        db_->db().Log().Clear();
        try {
            DBLog().RecStart(u"001"_s, 1, keys);
            QFAIL("accepted");
        } catch (const ChangeLogError& e) {
            QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
        }
        QCOMPARE(db_->Statements(), QStringList());
    }

    void master_link_without_separator_is_refused()
    {
        TTableLog table;
        table.Table = u"TL"_s;
        table.SetMasterTable(u"TH"_s, u"COMP_L=:COMP_H,NO_L=:NO_H"_s);
        QCOMPARE(table.MasterFields().size(), size_t(2));
        QCOMPARE(table.MasterFields()[1].MasterField, u"NO_H"_s);
        QVERIFY_THROWS_EXCEPTION(ChangeLogError, table.SetMasterTable(u"TX"_s, u"COMP_L=:COMP_H,NO_L"_s));
        QCOMPARE(table.MasterTable(), u"TH"_s);
        QCOMPARE(table.MasterFields().size(), size_t(2));
        table.SetMasterTable(u"TH"_s, {});
        QVERIFY(table.MasterFields().empty());
    }

    // Key texts that would change the statement if they were pasted into it.
    void hostile_key_texts_stay_values()
    {
        const QStringList hostile = {u"x' or '1'='1"_s, u"D1'--"_s, u"]; drop table TH; --"_s, u"單號:NO_H"_s,
                                     u"é😀\"\\"_s};
        Query insert(&db_->db());
        insert.SetSQL(u"insert into TH (COMP_H, NO_H, NAM_H) values (N'001', :NO, N'h')"_s);
        for (const QString& key : hostile) {
            insert.ParamByName(u"NO"_s).SetAsWideString(key);
            insert.ExecSQL();
        }
        DBLog().Init(u"TST"_s, 1, false);
        DBLog().AddTable(u"TH"_s, u"頭檔"_s, 1, u"COMP_H,NO_H"_s, {}, {});
        for (const QString& key : hostile) {
            DBLog().RecStart(u"001"_s, 1, {u"001"_s, key});
            Query update(&db_->db());
            update.SetSQL(u"update TH set NAM_H=N'changed' where NO_H=:NO"_s);
            update.ParamByName(u"NO"_s).SetAsWideString(key);
            update.ExecSQL();
            DBLog().RID = u"R"_s;
            DBLog().RecUpdate();
            const JsonNode doc = ReadJson(LastDocument(*db_));
            const JsonNode& th = doc.Find(u"TableList"_s)->At(0);
            QVERIFY2(th.Find(u"Edit"_s) && th.Find(u"Edit"_s)->Count() == 1, qPrintable(key));
            QCOMPARE(th.Find(u"Edit"_s)->At(0).Find(u"After"_s)->Find(u"NO_H"_s)->Text(), key);
            QCOMPARE(doc.Find(u"KeyValues"_s)->At(1).Find(u"Value"_s)->Text(), key);
        }
        QCOMPARE(db_->Column(u"select count(*) from TH"_s), QStringList{u"7"_s});
        QCOMPARE(db_->Column(u"select NAM_H from TH where NO_H=N'D1'"_s), QStringList{u"甲"_s});
    }

    void empty_rid_stores_nothing()
    {
        Define(1);
        DBLog().RecStart(u"001"_s, 1, {u"001"_s, u"D1"_s});
        db_->Exec(u"delete from TN"_s);
        test::ShownMessage seen;
        test::WhenMessageShown(seen);
        DBLog().RecUpdate();
        QVERIFY(seen.shown);
        QCOMPARE(seen.msg1, u"RID 不可空白!"_s);
        QVERIFY(DBLog().Modify);
        QCOMPARE(db_->Column(u"select count(*) from RCLD"_s), QStringList{u"0"_s});
    }

    void failure_midway_leaves_no_document()
    {
        Define(1);
        DBLog().RecStart(u"001"_s, 1, {u"001"_s, u"D1"_s});
        db_->Exec(u"update TH set NAM_H=N'丁' where NO_H=N'D1'"_s);
        db_->Exec(u"drop table TN"_s); // the last table of the document is gone
        DBLog().RID = u"D1"_s;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DBLog().RecUpdate());
        QCOMPARE(db_->Column(u"select count(*) from RCLD"_s), QStringList{u"0"_s});
    }

    // SQLite always names a class for a column; other back ends may hand one the log does not
    // know, which is reported and left out while the row goes on.
    void unhandled_column_class_is_reported_and_left_out()
    {
        JsonNode row = JsonNode::Object();
        test::ShownMessage seen;
        test::WhenMessageShown(seen);
        JsonAddField(row, ColumnInfo{u"ODD_V"_s, ColumnType::Unknown}, QVariant(5), true);
        JsonAddField(row, ColumnInfo{u"NAM_V"_s, ColumnType::WideString}, QVariant(u"a"_s), true);
        QVERIFY(seen.shown);
        // The dialog shows the class on the first line and where it was met below it.
        QCOMPARE(seen.msg1, u"未處理型態:UnknownField"_s);
        QVERIFY2((seen.msg1 + seen.msg2).contains(u"by JsonAddField"_s), qPrintable(seen.msg2));
        QCOMPARE(WriteJson(row), J(R"({"NAM_V":"a"})"));
    }

    void split_and_init_basics()
    {
        QCOMPARE(SplitStr(u"COMP_D,NO_D"_s, u","_s), (QStringList{u"COMP_D"_s, u"NO_D"_s}));
        QCOMPARE(SplitStr({}, u","_s), QStringList());
        QCOMPARE(SplitStr(u"A,"_s, u","_s), (QStringList{u"A"_s, QString()}));
        QCOMPARE(SplitStr(u"A,/B"_s, u",/"_s), (QStringList{u"A"_s, u"B"_s}));
        DBLog().Init(u"X"_s, 0, false);
        QCOMPARE(DBLog().RMode, 1);
        QVERIFY(RecLogFormExists());
        QCOMPARE(RecLog_f().windowTitle(), u"EditLog"_s);
    }

private:
    // One row of the table of edits: snapshot, the edits, the stored document.
    void CheckDocument()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, edits);
        QFETCH(QString, expected);
        Define(mode);
        DBLog().RecStart(u"001"_s, 3, {u"001"_s, u"D1"_s});
        QVERIFY(DBLog().RID.isEmpty());
        for (const QString& edit : edits)
            db_->Exec(edit);
        DBLog().RID = u"D1"_s;
        DBLog().RecUpdate();
        const QString stored = LastDocument(*db_);
        if (stored != expected)
            qWarning().noquote() << "\nstored:  " << stored << "\nexpected:" << expected;
        QCOMPARE(stored, expected);
        QCOMPARE(DBLog().Modify, !expected.endsWith(u"\"Modify\":false}"_s));
        QCOMPARE(db_->Column(u"select COMP_RD + N'|' + RID_RD + N'|' + RTYP_RD from RCLD"_s),
                 QStringList{u"001|D1|TST"_s});
        // The document reads back as JSON, control characters and all.
        const JsonNode doc = ReadJson(LastDocument(*db_));
        QCOMPARE(doc.Find(u"TableList"_s)->Count(), 3);
    }

    std::unique_ptr<test::DemoDb> db_;
};

QTEST_MAIN(ChangeLogTest)
#include "tst_change_log.moc"
