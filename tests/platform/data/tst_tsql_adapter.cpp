// The T-SQL adapter against a real SQLite file: the framework's statement forms in, rows out.
#include "demo_module/db/demo_database.h"
#include "platform/data/connection.h"
#include "platform/data/connection_functions.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kx::ColumnType;
using kx::Connection;
using kx::Query;

namespace {

// Rows as "a|b;c|d", each value as the field gives it as text.
QString RowsText(Query& query)
{
    // Starts with First(), so the cursor's place before the call does not matter; afterwards it
    // stands at the end. No rows give an empty text. Values are not escaped, so a '|' or ';'
    // inside one would blur the result.
    QStringList rows;
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList values;
        for (int i = 0; i < query.FieldCount(); ++i)
            values << query.Fields(i).AsString();
        rows << values.join('|');
    }
    return rows.join(';');
}

// The drop under the if lets the same text run again on one connection. Nothing but a line break
// parts the drop from the select, so the batch also tests where a statement ends.
const char* kSnapshot = " if object_id(N'tempdb..#Elog_VED' ) is not null drop table #Elog_VED\r\n"
                        " Select * into #Elog_VED from VED Where COMP_D=N'001' and NO_D=N'O240301001'\r\n";

} // namespace

// The demo database is built once, and the cases run on copies of it. The expected rows are taken
// from its contents, so a change to the demo data can fail cases here. Cases that are just a
// batch, a select and the expected rows are data rows run by RunBatchAndSelect(); the rest check
// types, parameters, keys and errors in code.
class TsqlAdapterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // A function as the framework adds its database functions: it reads the connection's tables.
        kx::AddSqliteFunction("fx_Probe", 2, [](const QSqlDatabase& db, const QVariantList& args) {
            // SQLite passes integers as 64-bit values, so fx_Probe(N'001', 2) ends here and
            // returns 2; a text argument goes on to the lookup.
            if (args.value(1).typeId() == QMetaType::LongLong)
                return args.value(1);
            // The query must run on the database handed in, which is the one whose statement
            // called the function, to see that case's tables.
            QSqlQuery query(db);
            query.prepare("SELECT NAM_P FROM PRO WHERE COMP_P=? AND NUM_P=?");
            query.addBindValue(args.value(0));
            query.addBindValue(args.value(1));
            // A failed lookup and a missing row both return a null value; the case for null turns
            // it into '-' with ISNULL.
            return query.exec() && query.next() ? query.value(0) : QVariant();
        });
        // Runs before the first init(), which needs the file to copy.
        kx::CreateDemoDatabase(dir_.filePath("template.db"));
    }

    // Every case works on its own copy of the demo database.
    void init()
    {
        // QFile::copy does not overwrite, so each case and data row needs a new file name.
        const QString path = dir_.filePath(QString("case%1.db").arg(++cases_));
        QVERIFY(QFile::copy(dir_.filePath("template.db"), path));
        db_ = std::make_unique<Connection>("sqlite:" + path);
    }
    void cleanup() { db_.reset(); }

    void statement_forms_data()
    {
        // An empty batch is skipped. The rows column holds the select's result in the form
        // RowsText() writes.
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("rows");

        QTest::newRow("national literals") << ""
                                           << "select NAM_W6 from VEW6 where NO1_W6=N'C' and NO2_W6=N'C01'"
                                           << "新竹貨運";
        // A null SIGNIN_DS becomes '' and drops out together with the empty ones.
        QTest::newRow("ISNULL keeps footers with text")
            << ""
            << "Select NO_DS FROM DEFSIGN   Where ISNULL(SIGNIN_DS,'') <> '' ORDER BY NO_DS"
            << "ACCT;ADMIN;QA;SALE;SIGNPIC;STD";
        // SQLite has no TOP; the limit has to act after the sort for the two highest keys to come
        // out.
        QTest::newRow("top n") << ""
                               << "select top 2 NUM_P from PRO order by NUM_P desc"
                               << "P-3001;P-2001";
        // Duplicates go before the limit counts, so two different units are expected even if many
        // products share one.
        QTest::newRow("distinct top n") << ""
                                        << "select distinct top 2 UNI_P from PRO order by UNI_P desc"
                                        << "PCS;BOX";
        // The limit belongs to the inner select: it picks the line with the highest AM_D, and the
        // outer select then names its product.
        QTest::newRow("top n in a subquery")
            << ""
            << "select NAM_P from PRO where NUM_P in (select top 1 NUM_D from VED order by AM_D desc)"
            << "27 吋顯示器";
        // Called with and without the dbo prefix; both must reach the function added in
        // initTestCase().
        QTest::newRow("database function added by a layer above")
            << ""
            << "select dbo.fx_Probe(N'001',N'P-1002') as PRO, fx_Probe(N'001', 2) as N"
            << "無線滑鼠|2";
        QTest::newRow("added function giving null")
            << ""
            << "select ISNULL(dbo.fx_Probe(N'001',N'NONE'), N'-') as PRO"
            << "-";
        // The inner select refers to the outer row through the alias a: a program is dropped when
        // the same user has a row for its TYPE_W5 with RUN_W5=0. The next data row asks the same
        // for another user and gets the program.
        QTest::newRow("right of a program whose type is barred")
            << ""
            << "select RUN_W5 from VEW5 a where COMP_W5=N'001' and USR_W5=2 and PRG_W5=N'AG2'\r\n"
               "and not exists(select * from VEW5 x where x.COMP_W5=a.COMP_W5 and x.USR_W5=a.USR_W5 and "
               "x.PRG_W5=a.TYPE_W5 and x.RUN_W5=0)"
            << "";
        QTest::newRow("right of a program whose type is open")
            << ""
            << "select RUN_W5 from VEW5 a where COMP_W5=N'001' and USR_W5=1 and PRG_W5=N'AG2'\r\n"
               "and not exists(select * from VEW5 x where x.COMP_W5=a.COMP_W5 and x.USR_W5=a.USR_W5 and "
               "x.PRG_W5=a.TYPE_W5 and x.RUN_W5=0)"
            << "1";
        // Seven columns, the last four empty, hence the four bars at the end of each row. The sort
        // uses the alias NO1 and stands outside the derived table.
        QTest::newRow("record lock keys")
            << ""
            << "Select N'HVED' as TB ,N'001' as COMP ,NO_DH as NO1,N'' as NO2,N'' as NO3,N'' as NO4,N'' as "
               "NO5"
               "\r\n From (\r\nselect NO_DH from HVED\r\n ) as f \r\n order by NO1"
            << "HVED|001|O240301001||||;HVED|001|O240305001||||";
        QTest::newRow("computed check column before all columns")
            << ""
            << "select 'F' AS TRN , * from CUS_MAN  where COMP_MN=N'001' and NUM_MN=N'C002' order by SEQ_MN "
            << "F|001|C002|1|1|O'Neil|Buyer|(07)331-2000|(07)331-2001|oneil@xinguang.example.com";
        // T-SQL allows DELETE without FROM, SQLite does not.
        QTest::newRow("delete without from") << "DELETE VEW6 WHERE NO1_W6=N'A'"
                                             << "select count(*) from VEW6 where NO1_W6=N'A'"
                                             << "0";
        // The same upsert stands twice in one batch. The first finds no row and inserts 'A'; the
        // second must see that row and update it to 'B'. If both conditions were tested before
        // either branch ran, the update would never happen.
        QTest::newRow("upsert inserts, then updates")
            << "if exists(select * from SETUSRPT where COMP_SR=N'001' and USER_SR=1 and RPTID_SR=N'A81') "
               "update SETUSRPT set RPTNAM_SR=N'B' where COMP_SR=N'001' and USER_SR=1 and RPTID_SR=N'A81'\r\n"
               "else insert into SETUSRPT (COMP_SR,USER_SR,RPTID_SR,RPTNAM_SR) values "
               "(N'001',1,N'A81',N'A')\r\n"
               "if exists(select * from SETUSRPT where COMP_SR=N'001' and USER_SR=1 and RPTID_SR=N'A81') "
               "update SETUSRPT set RPTNAM_SR=N'B' where COMP_SR=N'001' and USER_SR=1 and RPTID_SR=N'A81'\r\n"
               "else insert into SETUSRPT (COMP_SR,USER_SR,RPTID_SR,RPTNAM_SR) values (N'001',1,N'A81',N'A')"
            << "select RPTNAM_SR from SETUSRPT"
            << "B";
        QTest::newRow("snapshot taken twice replaces the first")
            << QString(kSnapshot) + "delete from VED where NN_D=2\r\n" + kSnapshot
            << "Select NN_D, NUM_D from #Elog_VED Where COMP_D=N'001' and NO_D=N'O240301001' order by NN_D"
            << "1|P-1001";
        // Both deletes belong to the branch between begin and end. The two lines left in VED show
        // that the else branch, which empties the table, did not run.
        QTest::newRow("begin end block under if")
            << "if exists(select * from PRO where NUM_P=N'P-1001') begin delete from VED where "
               "NUM_D=N'P-1001'; "
               "delete PRO where NUM_P=N'P-1001' end else delete from VED"
            << "select count(*) from VED"
            << "2";
        // The second test must see the first insert, so the first text stays. INSERT without INTO
        // is T-SQL that SQLite would not accept.
        QTest::newRow("if not exists inserts once")
            << "if not exists(select * from W5 where NO_P5=N'04') insert W5 (COMP_P5,NO_P5,NO_TEXT5) "
               "values (N'001',N'04',N'郵寄')\n"
               "if not exists(select * from W5 where NO_P5=N'04') insert W5 (COMP_P5,NO_P5,NO_TEXT5) "
               "values (N'001',N'04',N'重複')"
            << "select NO_TEXT5 from W5 where NO_P5=N'04'"
            << "郵寄";
        // LEN leaves trailing blanks uncounted, so 'ab  ' has length 2, where SQLite's own
        // length() gives 4.
        QTest::newRow("len and getdate")
            << ""
            << "select len(N'ab  ') as L, case when getdate() > '2024-01-01' then 1 else 0 end as D"
            << "2|1";
        // SQLite has no TRUNCATE statement.
        QTest::newRow("truncate table") << "truncate table KXB"
                                        << "select count(*) from KXB"
                                        << "0";
        // The temporary table lives on the connection, so the select has to run on the one that
        // ran the batch.
        QTest::newRow("temp table created and filled")
            << "create table #W (A int, B nvarchar(10))\ninsert into #W (A,B) values (1,N'x')"
            << "select A, B from #W"
            << "1|x";
        // In SQLite a plain + would turn both texts into numbers and give 0.
        QTest::newRow("plus joins texts") << ""
                                          << "select N'a' + N'b' as T"
                                          << "ab";
        // Each + is decided by its own operands: the first two join texts, the last adds 1 to the
        // number in NN_K.
        QTest::newRow("plus joins text columns, adds numbers")
            << ""
            << "select NUM_P + N'/' + UNI_P, NN_K + 1 from PRO, K_LISTM where NUM_P=N'P-1002'"
            << "P-1002/PCS|1";
        // Open() must return the rows of the branch that was taken. No #W exists on this new
        // connection, so OBJECT_ID is null and the first select runs.
        QTest::newRow("select inside if")
            << ""
            << "IF OBJECT_ID(N'tempdb..#W') IS NULL select 1 as A else select 2 as A"
            << "1";
    }

    void statement_forms() { RunBatchAndSelect(); }

    void snapshot_reads_back_with_its_source_types()
    {
        // A table that SQLite makes from a select keeps just a rough type for each column. The
        // lengths and the date, decimal and memo types checked below would be lost unless the
        // adapter carried them over from VED.
        db_->ExecSQL(kSnapshot);
        Query query(db_.get());
        query.SetSQL("select * from #Elog_VED order by NN_D");
        query.Open();
        QCOMPARE(query.RecordCount(), 2);
        QCOMPARE(query.FieldByName("NN_D").DataType(), ColumnType::Integer);
        QCOMPARE(query.FieldByName("QUAN_D").DataType(), ColumnType::Decimal);
        QCOMPARE(query.FieldByName("PRO_D").DataType(), ColumnType::WideString);
        QCOMPARE(query.FieldByName("PRO_D").Size(), 80);
        QCOMPARE(query.FieldByName("REM_D").DataType(), ColumnType::WideMemo);
        QCOMPARE(query.FieldByName("DAT_D").DataType(), ColumnType::DateTime);
        QCOMPARE(query.FieldByName("DAT_D").Value().toDateTime(), QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
        QVERIFY(query.FieldByName("REM_D").IsNull());
        QCOMPARE(query.FieldByName("QUAN_D").AsFloat(), 50.0);
    }

    // The grid find dialog's hit list: no rows, and the types the select list spells out.
    void empty_select_keeps_spelled_out_types()
    {
        Query query(db_.get());
        // With no row there is no value to judge a type from, and SQLite's types carry no enforced
        // length, so the 80 has to come from the cast in the statement.
        query.SetSQL("SELECT CAST(NULL AS INT) AS RECNO , CAST(NULL AS NVARCHAR(80)) AS TXT\r\nfrom PRO "
                     "\r\nwhere 1=2");
        query.Open();
        QVERIFY(query.IsEmpty());
        QVERIFY(query.Eof());
        QCOMPARE(query.FieldByName("RECNO").DataType(), ColumnType::Integer);
        QCOMPARE(query.FieldByName("TXT").DataType(), ColumnType::WideString);
        QCOMPARE(query.FieldByName("TXT").Size(), 80);
        // Reading a field of an empty result gives null instead of an error.
        QVERIFY(query.FieldByName("TXT").IsNull());
    }

    // The layout store's statement: one parameter set used by the test, the update and the insert.
    void keyed_upsert_with_shared_parameters()
    {
        const QString upsert =
            "if exists(select * from SET_F where COMP_F=:COMP_F and PRG_F=:PRG_F and FNAM_F=:FNAM_F and "
            "USER_F=:USER_F) update SET_F set T_F=:T_F, L_F=:L_F, H_F=:H_F, W_F=:W_F, MAX_F=:MAX_F, "
            "GRID_F=:GRID_F, CONTROL_F=:CONTROL_F , IMM_F=:IMM_F where COMP_F=:COMP_F and PRG_F=:PRG_F and "
            "FNAM_F=:FNAM_F and USER_F=:USER_F else insert into SET_F (COMP_F, PRG_F, FNAM_F, USER_F, T_F, "
            "L_F, H_F, W_F, MAX_F, GRID_F, CONTROL_F,IMM_F) values (:COMP_F, :PRG_F, :FNAM_F, :USER_F, :T_F, "
            ":L_F, :H_F, :W_F, :MAX_F, :GRID_F, :CONTROL_F,:IMM_F)";
        Query query(db_.get());
        query.SetSQL(upsert);
        // The names are written 28 times in the statement: 4 in the test, 12 in the update and 12
        // in the insert. Each of the 12 is set once and reaches each place that uses it.
        QCOMPARE(query.ParamCount(), 12);
        // The first pass inserts a row with 100; the second finds it by the four key columns and
        // updates it to 250. The SQL is set once, so this also checks that a query can run again
        // with new values.
        for (int top : {100, 250}) {
            query.ParamByName("COMP_F").SetAsWideString("001");
            query.ParamByName("PRG_F").SetAsWideString("A81");
            query.ParamByName("FNAM_F").SetAsWideString("TA81_f");
            query.ParamByName("USER_F").SetAsInteger(1);
            query.ParamByName("T_F").SetAsInteger(top);
            query.ParamByName("L_F").SetAsInteger(50);
            query.ParamByName("H_F").SetAsInteger(400);
            query.ParamByName("W_F").SetAsInteger(600);
            query.ParamByName("MAX_F").SetAsWideString("F");
            // Tab, line break and brackets must come back unchanged.
            query.ParamByName("GRID_F").SetAsMemo("[kx_gn]gd1[kx_gs]NUM\t10\r\n");
            query.ParamByName("CONTROL_F").Clear();
            query.ParamByName("IMM_F").SetAsMemo(QString());
            query.ExecSQL();
        }
        Query check(db_.get());
        check.SetSQL("select T_F, GRID_F, CONTROL_F from SET_F");
        check.Open();
        // One row shows that the second pass updated and did not insert again.
        QCOMPARE(check.RecordCount(), 1);
        QCOMPARE(check.FieldByName("T_F").AsInteger(), 250);
        QCOMPARE(check.FieldByName("GRID_F").AsString(), QString("[kx_gn]gd1[kx_gs]NUM\t10\r\n"));
        QVERIFY(check.FieldByName("CONTROL_F").IsNull());
    }

    // Keys compare as on the server: case-insensitive, trailing blanks ignored, through the index.
    void text_keys_compare_as_the_server_does_data()
    {
        // The same three columns as in statement_forms_data(), because both sets are run by
        // RunBatchAndSelect().
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("rows");

        QTest::newRow("lookup in lower case") << ""
                                              << "select BTN_MS from MSG where NUM_MS=N'e0204'"
                                              << "001";
        QTest::newRow("lookup with a trailing blank") << ""
                                                      << "select BTN_MS from MSG where NUM_MS=N'E0204 '"
                                                      << "001";
        QTest::newRow("in list") << ""
                                 << "select NUM_MS from MSG where NUM_MS in (N'e0300 ', N'x')"
                                 << "E0300";
        // The blanks and the other case are on the temporary table's side, so its NO column needs
        // the same comparison as the demo tables.
        QTest::newRow("join on keys of other case and blanks")
            << "create table #K (NO nvarchar(20))\ninsert into #K (NO) values (N'zenka  ')"
            << "select NAM_W2 from VEW2 join #K on NO_W2=NO where COMP_W2=N'001'"
            << "系統管理者";
        // 'b' and 'B' count as one, 'A' and 'a ' as another and 'C' as the third.
        QTest::newRow("order by and distinct ignore case and blanks")
            << "create table #O (T nvarchar(10))\n"
               "insert into #O (T) values (N'b'),(N'A'),(N'a '),(N'C'),(N'B')"
            << "select count(distinct T) from #O"
            << "3";
        // 'A' sorts first. 'b' and 'B  ' are equal, so N puts 1 before 4, and 'c' comes last.
        QTest::newRow("order by") << "create table #O (N int, T nvarchar(10))\n"
                                     "insert into #O (N, T) values (1,N'b'),(2,N'A'),(3,N'c'),(4,N'B  ')"
                                  << "select N from #O order by T, N"
                                  << "2;1;4;3";
        // SQLite's built-in LIKE folds just ASCII letters, so Ä against ä needs the adapter's own
        // matching.
        QTest::newRow("like ignores case beyond ASCII too")
            << ""
            << "select count(*) from MSG where NUM_MS like N'e02%' and N'ÄBC' like N'äb_'"
            << "1";
        // SQLite's LIKE knows no character classes; it would look for the brackets themselves.
        QTest::newRow("like with a character class")
            << ""
            << "select NUM_MS from MSG where NUM_MS like N'E030[01]' order by NUM_MS"
            << "E0300;E0301";
        // The class leaves out the digits 0 to 8, and exactly one key remains. With the escape,
        // '!%' stands for a real percent sign, so '5%' matches.
        QTest::newRow("like with a negated class and escape")
            << ""
            << "select count(*) from MSG where NUM_MS like N'E030[^0-8]' and N'5%' like N'5!%' escape '!'"
            << "1";
        // SQLite gives the columns of a table made from a select its plain binary comparison,
        // which would miss this key in another case and with a blank.
        QTest::newRow("select into keeps the collation") << "select NUM_MS into #M from MSG"
                                                         << "select count(*) from #M where NUM_MS=N'w9995 '"
                                                         << "1";
        QTest::newRow("cast text compares as the server does")
            << ""
            << "select count(*) from MSG where cast(NUM_MS as nvarchar(10))=N'e0204'"
            << "1";
        // The collation written in the statement overrides the column's own. The blank is ignored
        // but 'e' differs from 'E', so nothing is found.
        QTest::newRow("a case-sensitive collation keeps case, drops blanks")
            << ""
            << "select count(*) from MSG where NUM_MS=N'e0204 ' collate Chinese_Taiwan_Stroke_CS_AS"
            << "0";
    }

    void text_keys_compare_as_the_server_does() { RunBatchAndSelect(); }

    // The framework's message lookup with the keys a user types.
    void message_lookup_finds_codes_of_any_case()
    {
        // A bound value has to follow the column's comparison just as a literal does, and the
        // field must give the stored spelling, not the typed one.
        for (const QString code : {"e0204", "E0204 ", "e0204  "}) {
            Query query(db_.get());
            query.SetSQL("select * from MSG");
            query.AddSQL("where NUM_MS=:NUM_MS");
            query.ParamByName("NUM_MS").SetAsWideString(code);
            query.Open();
            QCOMPARE(query.RecordCount(), 1);
            QCOMPARE(query.FieldByName("NUM_MS").AsString(), QString("E0204"));
        }
    }

    // The primary key's index is built with the collation: it finds the row and refuses a key that
    // differs only in case or trailing blanks.
    void key_index_uses_the_collation()
    {
        // EXPLAIN QUERY PLAN is SQLite's own statement, so it goes straight to the database and
        // the literal has no N prefix.
        QSqlQuery explain(db_->Database());
        QVERIFY(explain.exec("explain query plan select * from MSG where NUM_MS='e0204'"));
        QVERIFY(explain.next());
        // Column 3 of the plan is its description in words; a scan of the whole table would not
        // mention an index.
        QVERIFY2(explain.value(3).toString().contains("INDEX"), qPrintable(explain.value(3).toString()));
        QVERIFY_THROWS_EXCEPTION(kx::DatabaseError,
                                 db_->ExecSQL("insert into MSG (NUM_MS, MSG1_MS) values (N'e0204 ', N'x')"));
    }

    // Where the adapter cannot tell texts from numbers it refuses, and the error names the statement.
    void plus_of_a_parameter_is_refused()
    {
        // The parameter is set to a text, yet its kind is not taken from the value. Setting the
        // SQL and the value stands outside the try, so the refusal has to come from Open().
        Query query(db_.get());
        query.SetSQL("select :A + N'x' as T");
        query.ParamByName("A").SetAsWideString("a");
        try {
            query.Open();
            QFAIL("no error raised");
        } catch (const kx::DatabaseError& error) {
            QCOMPARE(error.Statement(), QString("select :A + N'x' as T"));
        }
    }

    // The schema is T-SQL: the change log's documents number themselves and get the time of saving.
    void schema_identity_and_default_time()
    {
        // A second of slack on both sides lets a time stored without fractions of a second pass.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // Neither the number nor the time is given, so both must come from the table's definition.
        db_->ExecSQL("insert into RCLD (COMP_RD, RID_RD) values (N'001', N'A')\n"
                     "insert into RCLD (COMP_RD, RID_RD) values (N'001', N'B')");
        Query query(db_.get());
        query.SetSQL("select SEQ_RD, TIM_RD from RCLD order by SEQ_RD");
        query.Open();
        // The text up to the first bar is the first row's number. RowsText() leaves the cursor at
        // the end, so Last() is called before the fields are read.
        QCOMPARE(RowsText(query).section('|', 0, 0), QString("1"));
        QCOMPARE(query.RecordCount(), 2);
        query.Last();
        QCOMPARE(query.FieldByName("SEQ_RD").AsInteger(), 2);
        const QDateTime saved = query.FieldByName("TIM_RD").AsDateTime();
        QVERIFY2(saved >= before && saved <= QDateTime::currentDateTime().addSecs(1),
                 qPrintable(saved.toString(Qt::ISODate)));
    }

    void failing_statement_names_what_the_caller_wrote()
    {
        // The literal's prefix tells the two forms apart: Statement() must return N'x' as written,
        // while the message shows the translated 'x'.
        const QString statement = "select * from NO_SUCH_TABLE where A=N'x'";
        try {
            db_->ExecSQL(statement);
            QFAIL("no error raised");
        } catch (const kx::DatabaseError& error) {
            QCOMPARE(error.Statement(), statement);
            QVERIFY2(error.Message().contains("no such table"), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains("A='x'"), "the form SQLite ran is shown too");
        }
    }

private:
    // The data row's batch, then its select compared with the expected rows.
    void RunBatchAndSelect()
    {
        // QFETCH reads the current data row by column name, also from a helper, so a _data
        // function used with this must define all three columns.
        QFETCH(QString, batch);
        QFETCH(QString, select);
        QFETCH(QString, rows);
        if (!batch.isEmpty())
            db_->ExecSQL(batch);
        // Uses the connection that ran the batch, which keeps its temporary tables in reach.
        Query query(db_.get());
        query.SetSQL(select);
        query.Open();
        QCOMPARE(RowsText(query), rows);
    }

    QTemporaryDir dir_;
    int cases_ = 0;
    std::unique_ptr<Connection> db_;
};

QTEST_GUILESS_MAIN(TsqlAdapterTest)
#include "tst_tsql_adapter.moc"
