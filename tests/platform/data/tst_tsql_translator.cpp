// The T-SQL adapter's translation: which SQLite steps a batch becomes. Running them against a real
// database is tst_tsql_adapter.
#include "platform/data/database_error.h"
#include "platform/data/tsql_like.h"
#include "platform/data/tsql_translator.h"

#include <QtTest>

using kx::TsqlNode;
using kx::TsqlProgram;

namespace {

// One line per step: "EXEC sql [params]", "INTO target AS sql", "IF sql {..} ELSE {..}".
QString Render(const std::vector<TsqlNode>& nodes)
{
    // Writes the steps as one line of text so that a whole program can be compared at once. The
    // branches of an if are rendered by the same function, so nested steps appear between braces,
    // joined by the same bar.
    QStringList lines;
    for (const TsqlNode& node : nodes) {
        // The brackets are left out when a statement takes no parameters. For an if they list the
        // condition's parameters; the branches show their own.
        const QString params = node.statement.params.isEmpty() ? QString()
                                                               : " [" + node.statement.params.join(',') + "]";
        switch (node.kind) {
        case TsqlNode::Kind::Exec:
            lines << "EXEC " + node.statement.sql + params;
            break;
        case TsqlNode::Kind::SelectInto:
            lines << "INTO " + node.target + " AS " + node.statement.sql + params;
            break;
        case TsqlNode::Kind::If:
            lines << "IF " + node.statement.sql + params + " {" + Render(node.thenBranch) + "}"
                    + (node.elseBranch.empty() ? QString() : " ELSE {" + Render(node.elseBranch) + "}");
            break;
        }
    }
    return lines.join(" | ");
}

// The column kinds handed to the translator where + is tested. Names are compared in upper case
// and without a table: p.SPEC_P counts as text, so the translator must ask for the bare column
// name. Any other name is Unknown, which the refusal cases rely on.
kx::ValueKind Kinds(const QString& column)
{
    const QString name = column.toUpper();
    if (name == "NAM_P" || name == "SPEC_P")
        return kx::ValueKind::Text;
    if (name == "QTY")
        return kx::ValueKind::Number;
    if (name == "DAT")
        return kx::ValueKind::DateTime;
    return kx::ValueKind::Unknown;
}

} // namespace

// Nothing here opens a database: statements go in, and the steps, parameters, type hints or errors
// are checked. The steps are compared as exact text, blanks included, so a translation that means
// the same but is spaced differently fails too.
class TsqlTranslatorTest : public QObject {
    Q_OBJECT

private slots:
    void translates_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("steps");

        // Just the words that SQLite lacks are replaced; the spacing and case of the rest stay as
        // written.
        QTest::newRow("national literal and ISNULL")
            << "Select * FROM DEFSIGN   Where ISNULL(SIGNIN_DS,'') <> '' and NO_DS like N'S%' ORDER BY NO_DS"
            << "EXEC Select * FROM DEFSIGN   Where IFNULL(SIGNIN_DS,'') <> '' and NO_DS like 'S%' ORDER BY "
               "NO_DS";
        // TOP is cut out, leaving two blanks, and returns as LIMIT behind the ORDER BY, where
        // SQLite wants it.
        QTest::newRow("top with order by")
            << "Select top 1 * FROM SETRPTPAG Where COMP_SG=:COMP ORDER BY TIM_SG Desc"
            << "EXEC Select  * FROM SETRPTPAG Where COMP_SG=? ORDER BY TIM_SG Desc LIMIT 1 [COMP]";
        // The limit stays inside the subquery, ahead of its closing bracket, and its value may be
        // a parameter. The list follows the question marks from left to right: N for the LIMIT,
        // then C.
        QTest::newRow("top distinct in a subquery")
            << "select a from t where b in (select distinct top (:N) b from u order by b) and c=:C"
            << "EXEC select a from t where b in (select distinct  b from u order by b LIMIT ?) and c=? [N,C]";
        // The placeholders have no names, so each step carries its own list, repeats included: the
        // update needs T_F first, the insert last. The condition becomes a select giving 1 or 0,
        // and an else on the next line still belongs to the if.
        QTest::newRow("upsert on two lines shares its parameters")
            << "if exists(select * from SET_F where COMP_F=:COMP_F and USER_F=:USER_F) update SET_F set "
               "T_F=:T_F where COMP_F=:COMP_F and USER_F=:USER_F\r\nelse insert into SET_F (COMP_F, USER_F, "
               "T_F) values (:COMP_F, :USER_F, :T_F)"
            << "IF SELECT CASE WHEN exists(select * from SET_F where COMP_F=? and USER_F=?) THEN 1 ELSE 0 "
               "END [COMP_F,USER_F] {EXEC update SET_F set T_F=? where COMP_F=? and USER_F=? "
               "[T_F,COMP_F,USER_F]} ELSE {EXEC insert into SET_F (COMP_F, USER_F, T_F) values (?, ?, ?) "
               "[COMP_F,USER_F,T_F]}";
        // OBJECT_ID becomes a lookup among SQLite's temporary tables, which gives null when
        // nothing is found, so the 'is not null' can stay. A name with # has to be quoted in
        // SQLite. The INTO part leaves the select and becomes the step's target.
        QTest::newRow("snapshot batch")
            << " if object_id(N'tempdb..#Elog_VED' ) is not null drop table #Elog_VED\r\n"
               " Select * into #Elog_VED from VED Where COMP_D=N'A01' and NO_D=N'112001'\r\n"
            << "IF SELECT CASE WHEN (SELECT 1 FROM sqlite_temp_master WHERE type IN ('table','view') AND "
               "name='#Elog_VED' COLLATE NOCASE) is not null THEN 1 ELSE 0 END {EXEC drop table "
               "temp.\"#Elog_VED\"} | INTO temp.\"#Elog_VED\" AS Select *   from VED Where COMP_D='A01' "
               "and NO_D='112001'";
        // The server's session number and process list become a function and a table of the
        // adapter. This is the one form with another database's name that the cases here accept;
        // erp2..PRO is refused further down.
        QTest::newRow("session clean-up")
            << "DELETE WKVAR WHERE SPID_WR = @@spid or  SPID_WR NOT IN (SELECT  spid FROM "
               "master..sysprocesses ) "
            << "EXEC DELETE FROM WKVAR WHERE SPID_WR = kx_spid() or  SPID_WR NOT IN (SELECT  spid FROM "
               "kx_sysprocesses )";
        // A cast to a text type also gets the server-like collation, as a cast to TEXT alone would
        // not name one. The dbo prefix is dropped.
        QTest::newRow("cast and database function")
            << "SELECT CAST(NULL AS INT) AS RECNO , CAST(NULL AS NVARCHAR(80)) AS TXT, "
               "dbo.fx_LookProName(:COMP_P,:NUM_P) as PRO from PRO where 1=2"
            << "EXEC SELECT CAST(NULL AS INTEGER) AS RECNO , CAST(NULL AS TEXT) COLLATE KX_CI AS TXT, "
               "fx_LookProName(?,?) as PRO from PRO where 1=2 [COMP_P,NUM_P]";
        // With no semicolons, the word that opens a statement marks the border. The select on the
        // second line follows an insert's column list and so belongs to that insert.
        QTest::newRow("statements on separate lines without semicolons")
            << "insert WKVAR (SPID_WR, NAM_WR) values (1, N'A')\n"
               "insert into WKVAR (SPID_WR, NAM_WR) select SPID_WR, NAM_WR from X\n"
               "update WKVAR set VAL_WR=N'v'\ndelete from WKVAR"
            << "EXEC INSERT INTO WKVAR (SPID_WR, NAM_WR) values (1, 'A') | EXEC insert into WKVAR (SPID_WR, "
               "NAM_WR) select SPID_WR, NAM_WR from X | EXEC update WKVAR set VAL_WR='v' | EXEC delete from "
               "WKVAR";
        // Words, colons and dashes inside a literal mean nothing to the translator. T-SQL nests
        // block comments and SQLite does not, so the whole comment is replaced by a blank, and :Y
        // and :Z are no parameters.
        QTest::newRow("literals and comments keep their insides")
            << "select N'if exists :X else -- no' as T /* if /* nested */ :Y */ from t -- :Z\n"
            << "EXEC select 'if exists :X else -- no' as T   from t";
        QTest::newRow("common table expression stays one statement")
            << "with o as (select NO_D from VED) select * from o\ndelete from T"
            << "EXEC with o as (select NO_D from VED) select * from o | EXEC delete from T";
        // The else and end of a CASE must not be taken for those of an IF or BEGIN block.
        QTest::newRow("case inside a statement does not end it")
            << "select case when a=1 then 'x' else 'y' end as c from t; if 1=1 begin delete t end"
            << "EXEC select case when a=1 then 'x' else 'y' end as c from t | IF SELECT CASE WHEN 1=1 "
               "THEN 1 ELSE 0 END {EXEC DELETE FROM t}";
        // The collation goes right behind the type, ahead of NOT NULL. Numbers get none. A
        // case-sensitive collation becomes RTRIM, which ignores trailing blanks but keeps case,
        // and the key list at the end is not mistaken for a column.
        QTest::newRow("text columns compare as the server does")
            << "CREATE TABLE MSG (NUM_MS NVARCHAR(10) NOT NULL PRIMARY KEY, N INT, M NTEXT, "
               "C varchar(5) COLLATE Chinese_Taiwan_Stroke_CS_AS, PRIMARY KEY (N, C))"
            << "EXEC CREATE TABLE MSG (NUM_MS NVARCHAR(10) COLLATE KX_CI NOT NULL PRIMARY KEY, N INT, "
               "M NTEXT COLLATE KX_CI, C varchar(5) COLLATE RTRIM, PRIMARY KEY (N, C))";
        QTest::newRow("added and temporary columns too")
            << "alter table T add C nchar(2) null\ncreate table #T (\"A\" sysname, B text)"
            << "EXEC alter table T add C nchar(2) COLLATE KX_CI null | EXEC create TEMP TABLE \"#T\" "
               "(\"A\" sysname COLLATE KX_CI, B text COLLATE KX_CI)";
        // SQLite numbers rows by itself in a key declared exactly INTEGER, so INT has to change.
        // DECIMAL alone would make SQLite store a number and lose digits; a type name containing
        // TEXT keeps the value as text, and KX_DECIMAL is attached for comparing.
        QTest::newRow("identity key and server-time default")
            << "CREATE TABLE RCLD (SEQ_RD INT IDENTITY(1, 1) NOT NULL PRIMARY KEY, "
               "TIM_RD DATETIME DEFAULT (GETDATE()), AMO DECIMAL(18, 4))"
            << "EXEC CREATE TABLE RCLD (SEQ_RD INTEGER NOT NULL PRIMARY KEY, "
               "TIM_RD DATETIME DEFAULT (GETDATE()), AMO DECIMAL_TEXT(18, 4) COLLATE KX_DECIMAL)";
        QTest::newRow("collation of an expression")
            << "select * from T where A = N'x' collate Chinese_Taiwan_Stroke_CI_AS"
            << "EXEC select * from T where A = 'x' collate KX_CI";
    }

    void translates()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, steps);
        // No column kinds are passed, as none of these statements contains a +.
        QCOMPARE(Render(kx::TranslateTsqlForSqlite(tsql).nodes), steps);
    }

    void program_lists_each_parameter_once_in_order()
    {
        // Parameter names ignore case, and the first spelling is the one kept: :a and :B add
        // nothing to A and b.
        const TsqlProgram program = kx::TranslateTsqlForSqlite(
            "if exists(select * from T where A=:A and b=:b) update T set c=:C where A=:a else "
            "insert into T (A,b,C) values (:A,:B,:C)");
        QCOMPARE(program.params, QStringList({"A", "b", "C"}));
    }

    void select_list_spells_out_types()
    {
        const TsqlProgram program = kx::TranslateTsqlForSqlite(
            "SELECT CAST(NULL AS INT) AS RECNO , CAST(NULL AS NVARCHAR(80)) AS TXT, 'F' AS TRN, 0 as ST "
            "from PRO where 1=2");
        // The hints are stored under the alias. They keep what SQLite's result would not tell,
        // such as the 80 of the second cast, and a bare literal gives a type too.
        const auto& hints = program.nodes.at(0).statement.columnHints;
        QCOMPARE(hints.value("RECNO").type, kx::ColumnType::Integer);
        QCOMPARE(hints.value("TXT").type, kx::ColumnType::WideString);
        QCOMPARE(hints.value("TXT").size, 80);
        QCOMPARE(hints.value("TRN").type, kx::ColumnType::WideString);
        QCOMPARE(hints.value("ST").type, kx::ColumnType::Integer);
    }

    void odbc_gets_the_batch_unchanged_but_for_placeholders()
    {
        // The server understands the batch itself, so the if is not split and there is one step.
        // The :B inside the literal stays. The statement lists A twice, once for each placeholder,
        // while the program lists it once.
        const QString batch = "if exists(select * from T where A=:A) update T set B=N':B' where A=:A";
        const TsqlProgram program = kx::PassTsqlThrough(batch);
        QCOMPARE(program.nodes.size(), size_t(1));
        QCOMPARE(program.nodes[0].statement.sql,
                 QString("if exists(select * from T where A=?) update T set B=N':B' where A=?"));
        QCOMPARE(program.nodes[0].statement.params, QStringList({"A", "A"}));
        QCOMPARE(program.params, QStringList({"A"}));
    }

    void like_matches_as_the_server_does_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        // The % first tries to stand for 'a', but then 'bc' is left over; it must go back and take
        // 'abc'.
        QTest::newRow("percent backtracks") << "abcbc"
                                            << "%bc" << true;
        QTest::newRow("percent at both ends") << "xx客戶yy"
                                              << "%客戶%" << true;
        // The underscore takes the b, and nothing is left for the c.
        QTest::newRow("underscore is one character") << "ab"
                                                     << "a_c" << false;
        // Folding case works letter by letter: ß is not widened to SS, so six letters meet seven.
        QTest::newRow("case of letters ignored") << "Straße"
                                                 << "STRASSE" << false;
        QTest::newRow("case of accented letters ignored") << "Élan"
                                                          << "élan" << true;
        QTest::newRow("class range") << "E0305"
                                     << "E030[3-5]" << true;
        // The same text and range as above; the ^ turns the match into a miss.
        QTest::newRow("negated class") << "E0305"
                                       << "E030[^3-5]" << false;
        QTest::newRow("bracket without close is literal") << "a[b"
                                                          << "a[b" << true;
        // Unlike a comparison with =, LIKE counts the blank at the end of the text.
        QTest::newRow("trailing blank of the text counts") << "ab "
                                                           << "ab" << false;
        QTest::newRow("empty pattern") << ""
                                       << "%" << true;
    }

    void like_matches_as_the_server_does()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QCOMPARE(kx::TsqlLike(text, pattern), match);
    }

    // '+' joins texts and adds numbers; the columns' kinds come from the database.
    void plus_joins_texts_or_adds_numbers_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("steps");
        QTest::newRow("two literals") << "select N'a' + N'b'"
                                      << "EXEC select 'a' || 'b'";
        QTest::newRow("columns and literals") << "select NAM_P + N' ' + p.SPEC_P as T from PRO p"
                                              << "EXEC select NAM_P || ' ' || p.SPEC_P as T from PRO p";
        // With numbers on both sides the + is left alone, also next to a product or a minus sign.
        QTest::newRow("numbers stay added") << "select QTY + 1, 1 + 2 * QTY, -QTY + 3 from T"
                                            << "EXEC select QTY + 1, 1 + 2 * QTY, -QTY + 3 from T";
        // The literal's content decides: '1' and '2' read as numbers, so the + adds. The refusal
        // cases show the opposite with N'a' + 1.
        QTest::newRow("a number in a text is added") << "select N'1' + 1, QTY + N'2' from T"
                                                     << "EXEC select '1' + 1, QTY + '2' from T";
        // The kind of a call comes from the function or from the type it casts to. COLLATE binds
        // tighter than || in SQLite, so it applies to the cast alone.
        QTest::newRow("text functions, casts and isnull")
            << "select rtrim(NAM_P) + cast(QTY as nvarchar(10)) + isnull(SPEC_P, N'') + "
               "convert(varchar(5), QTY) from T"
            << "EXEC select rtrim(NAM_P) || cast(QTY as TEXT) COLLATE KX_CI || IFNULL(SPEC_P, '') || "
               "convert(varchar(5), QTY) from T";
        // A bracket or a CASE has the kind of what it yields. Comparing with :K is fine because
        // the parameter is no operand of the +, and len() gives a number, so the last + stays.
        QTest::newRow("case and parentheses")
            << "select (N'a' + NAM_P) + case when QTY > 0 then N'+' else N'-' end from T where "
               "NAM_P + N'x' = :K and len(NAM_P) + 1 > 2"
            << "EXEC select ('a' || NAM_P) || case when QTY > 0 then '+' else '-' end from T where "
               "NAM_P || 'x' = ? and len(NAM_P) + 1 > 2 [K]";
        // NULL with either operator gives NULL, so there is no need to know the other side's kind.
        QTest::newRow("null joins nothing") << "select NULL + N'a', NULL + QTY from T"
                                            << "EXEC select NULL + 'a', NULL + QTY from T";
        // A + with nothing to its left is a sign and must not become ||.
        QTest::newRow("signs are no operators") << "select +1 where 2 = +2"
                                                << "EXEC select +1 where 2 = +2";
    }

    void plus_joins_texts_or_adds_numbers()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, steps);
        QCOMPARE(Render(kx::TranslateTsqlForSqlite(tsql, Kinds).nodes), steps);
    }

    void plus_of_unknown_kinds_is_refused_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::newRow("parameter") << "select :A + N'x'";
        // Kinds() answers Unknown for this name, and guessing could turn a join into a sum without
        // any error.
        QTest::newRow("unknown column") << "select NOPE + N'x' from T";
        QTest::newRow("user function") << "select dbo.fx_LookProName(N'1', N'2') + N'x'";
        // The kind is known here, but a date is neither joined nor added as a plain number.
        QTest::newRow("date and number") << "select DAT + 1 from T";
        QTest::newRow("word text and number") << "select N'a' + 1";
        // Worked from left to right: the first + joins to a text, so the second would add a number
        // to a text that need not be numeric.
        QTest::newRow("joined texts and number") << "select NAM_P + N'1' + 1 from PRO";
        QTest::newRow("subquery") << "select (select NAM_P from PRO) + N'x'";
        // The condition is checked like a statement of its own, yet the error still has to name
        // the whole batch.
        QTest::newRow("inside an if") << "if :A + N'x' = N'y' delete from T";
    }

    void plus_of_unknown_kinds_is_refused()
    {
        QFETCH(QString, tsql);
        try {
            // The result is not needed; the call has to throw.
            kx::TranslateTsqlForSqlite(tsql, Kinds);
            QFAIL("no error raised");
        } catch (const kx::DatabaseError& error) {
            QCOMPARE(error.Statement(), tsql);
            QVERIFY2(error.Message().contains("+"), qPrintable(error.Message()));
        }
    }

    void unsupported_forms_name_the_statement_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::newRow("variable") << "declare @n int";
        QTest::newRow("procedure") << "exec sp_who";
        QTest::newRow("variable in a select") << "select * from PRO where NUM_P=@num";
        QTest::newRow("top percent") << "select top 10 percent * from PRO";
        // A LIMIT at the end would cut the whole union, while TOP limits its first select alone.
        QTest::newRow("top with union") << "select top 1 a from t union select b from u";
        // The two dots name a table in another database, which one SQLite file does not hold.
        QTest::newRow("other database") << "select * from erp2..PRO";
        QTest::newRow("if without statement") << "if exists(select * from PRO)";
        QTest::newRow("else without if") << "delete from PRO else delete from VED";
        QTest::newRow("begin without end") << "if 1=1 begin delete from PRO";
        // SQLite's DELETE cannot join tables.
        QTest::newRow("delete with join") << "delete PRO from PRO join VED on NUM_D=NUM_P";
        QTest::newRow("object_id of an expression") << "select object_id(@name)";
        QTest::newRow("cast to unknown type") << "select cast(a as xml) from t";
        QTest::newRow("set option") << "set nocount on";
        // SQLite numbers just the integer primary key by itself, so an identity column elsewhere
        // has no counterpart.
        QTest::newRow("identity that is no key") << "create table T (A int identity(1,1), B int)";
        // A new SQLite table starts numbering at 1, so a first value of 5 could not be kept.
        QTest::newRow("identity from another seed") << "create table T (A int identity(5,1) primary key)";
        QTest::newRow("unterminated literal") << "select N'abc from t";
        QTest::newRow("unterminated comment") << "select 1 /* open";
        // Separators alone leave no statement to run, which is an error and not an empty program.
        QTest::newRow("empty batch") << " ;; ";
    }

    void unsupported_forms_name_the_statement()
    {
        QFETCH(QString, tsql);
        try {
            kx::TranslateTsqlForSqlite(tsql);
            QFAIL("no error raised");
        } catch (const kx::DatabaseError& error) {
            QCOMPARE(error.Statement(), tsql);
            QVERIFY(!error.Message().isEmpty());
            // what() ends with the statement, so a log that prints nothing else still shows which
            // one failed.
            QVERIFY(QString::fromUtf8(error.what()).endsWith(tsql));
        }
    }
};

QTEST_GUILESS_MAIN(TsqlTranslatorTest)
#include "tst_tsql_translator.moc"
