// The T-SQL adapter's translation: which SQLite steps a batch becomes. Running them against a real
// database is tst_tsql_adapter.
#include "platform/data/database_error.h"
#include "platform/data/tsql_translator.h"

#include <QtTest>

using kx::TsqlNode;
using kx::TsqlProgram;

namespace {

// One line per step: "EXEC sql [params]", "INTO target AS sql", "IF sql {..} ELSE {..}".
QString Render(const std::vector<TsqlNode>& nodes) {
  QStringList lines;
  for (const TsqlNode& node : nodes) {
    const QString params =
        node.statement.params.isEmpty() ? QString() : " [" + node.statement.params.join(',') + "]";
    switch (node.kind) {
      case TsqlNode::Kind::Exec: lines << "EXEC " + node.statement.sql + params; break;
      case TsqlNode::Kind::SelectInto:
        lines << "INTO " + node.target + " AS " + node.statement.sql + params;
        break;
      case TsqlNode::Kind::If:
        lines << "IF " + node.statement.sql + params + " {" + Render(node.thenBranch) + "}" +
                     (node.elseBranch.empty() ? QString() : " ELSE {" + Render(node.elseBranch) + "}");
        break;
    }
  }
  return lines.join(" | ");
}

}  // namespace

class TsqlTranslatorTest : public QObject {
  Q_OBJECT

private slots:
  void translates_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("steps");

    QTest::newRow("national literal and ISNULL")
        << "Select * FROM DEFSIGN   Where ISNULL(SIGNIN_DS,'') <> '' and NO_DS like N'S%' ORDER BY NO_DS"
        << "EXEC Select * FROM DEFSIGN   Where IFNULL(SIGNIN_DS,'') <> '' and NO_DS like 'S%' ORDER BY NO_DS";
    QTest::newRow("top with order by")
        << "Select top 1 * FROM SETRPTPAG Where COMP_SG=:COMP ORDER BY TIM_SG Desc"
        << "EXEC Select  * FROM SETRPTPAG Where COMP_SG=? ORDER BY TIM_SG Desc LIMIT 1 [COMP]";
    QTest::newRow("top distinct in a subquery")
        << "select a from t where b in (select distinct top (:N) b from u order by b) and c=:C"
        << "EXEC select a from t where b in (select distinct  b from u order by b LIMIT ?) and c=? [N,C]";
    QTest::newRow("upsert on two lines shares its parameters")
        << "if exists(select * from SET_F where COMP_F=:COMP_F and USER_F=:USER_F) update SET_F set "
           "T_F=:T_F where COMP_F=:COMP_F and USER_F=:USER_F\r\nelse insert into SET_F (COMP_F, USER_F, "
           "T_F) values (:COMP_F, :USER_F, :T_F)"
        << "IF SELECT CASE WHEN exists(select * from SET_F where COMP_F=? and USER_F=?) THEN 1 ELSE 0 "
           "END [COMP_F,USER_F] {EXEC update SET_F set T_F=? where COMP_F=? and USER_F=? "
           "[T_F,COMP_F,USER_F]} ELSE {EXEC insert into SET_F (COMP_F, USER_F, T_F) values (?, ?, ?) "
           "[COMP_F,USER_F,T_F]}";
    QTest::newRow("snapshot batch")
        << " if object_id(N'tempdb..#Elog_VED' ) is not null drop table #Elog_VED\r\n"
           " Select * into #Elog_VED from VED Where COMP_D=N'A01' and NO_D=N'112001'\r\n"
        << "IF SELECT CASE WHEN (SELECT 1 FROM sqlite_temp_master WHERE type IN ('table','view') AND "
           "name='#Elog_VED' COLLATE NOCASE) is not null THEN 1 ELSE 0 END {EXEC drop table "
           "temp.\"#Elog_VED\"} | INTO temp.\"#Elog_VED\" AS Select *   from VED Where COMP_D='A01' "
           "and NO_D='112001'";
    QTest::newRow("session clean-up")
        << "DELETE WKVAR WHERE SPID_WR = @@spid or  SPID_WR NOT IN (SELECT  spid FROM master..sysprocesses ) "
        << "EXEC DELETE FROM WKVAR WHERE SPID_WR = kx_spid() or  SPID_WR NOT IN (SELECT  spid FROM "
           "kx_sysprocesses )";
    QTest::newRow("cast and database function")
        << "SELECT CAST(NULL AS INT) AS RECNO , CAST(NULL AS NVARCHAR(80)) AS TXT, "
           "dbo.fx_LookProName(:COMP_P,:NUM_P) as PRO from PRO where 1=2"
        << "EXEC SELECT CAST(NULL AS INTEGER) AS RECNO , CAST(NULL AS TEXT) AS TXT, "
           "fx_LookProName(?,?) as PRO from PRO where 1=2 [COMP_P,NUM_P]";
    QTest::newRow("statements on separate lines without semicolons")
        << "insert WKVAR (SPID_WR, NAM_WR) values (1, N'A')\n"
           "insert into WKVAR (SPID_WR, NAM_WR) select SPID_WR, NAM_WR from X\n"
           "update WKVAR set VAL_WR=N'v'\ndelete from WKVAR"
        << "EXEC INSERT INTO WKVAR (SPID_WR, NAM_WR) values (1, 'A') | EXEC insert into WKVAR (SPID_WR, "
           "NAM_WR) select SPID_WR, NAM_WR from X | EXEC update WKVAR set VAL_WR='v' | EXEC delete from WKVAR";
    QTest::newRow("literals and comments keep their insides")
        << "select N'if exists :X else -- no' as T /* if /* nested */ :Y */ from t -- :Z\n"
        << "EXEC select 'if exists :X else -- no' as T   from t";
    QTest::newRow("common table expression stays one statement")
        << "with o as (select NO_D from VED) select * from o\ndelete from T"
        << "EXEC with o as (select NO_D from VED) select * from o | EXEC delete from T";
    QTest::newRow("case inside a statement does not end it")
        << "select case when a=1 then 'x' else 'y' end as c from t; if 1=1 begin delete t end"
        << "EXEC select case when a=1 then 'x' else 'y' end as c from t | IF SELECT CASE WHEN 1=1 "
           "THEN 1 ELSE 0 END {EXEC DELETE FROM t}";
  }

  void translates() {
    QFETCH(QString, tsql);
    QFETCH(QString, steps);
    QCOMPARE(Render(kx::TranslateTsqlForSqlite(tsql).nodes), steps);
  }

  void program_lists_each_parameter_once_in_order() {
    const TsqlProgram program = kx::TranslateTsqlForSqlite(
        "if exists(select * from T where A=:A and b=:b) update T set c=:C where A=:a else "
        "insert into T (A,b,C) values (:A,:B,:C)");
    QCOMPARE(program.params, QStringList({"A", "b", "C"}));
  }

  void select_list_spells_out_types() {
    const TsqlProgram program = kx::TranslateTsqlForSqlite(
        "SELECT CAST(NULL AS INT) AS RECNO , CAST(NULL AS NVARCHAR(80)) AS TXT, 'F' AS TRN, 0 as ST "
        "from PRO where 1=2");
    const auto& hints = program.nodes.at(0).statement.columnHints;
    QCOMPARE(hints.value("RECNO").type, kx::ColumnType::Integer);
    QCOMPARE(hints.value("TXT").type, kx::ColumnType::WideString);
    QCOMPARE(hints.value("TXT").size, 80);
    QCOMPARE(hints.value("TRN").type, kx::ColumnType::WideString);
    QCOMPARE(hints.value("ST").type, kx::ColumnType::Integer);
  }

  void odbc_gets_the_batch_unchanged_but_for_placeholders() {
    const QString batch = "if exists(select * from T where A=:A) update T set B=N':B' where A=:A";
    const TsqlProgram program = kx::PassTsqlThrough(batch);
    QCOMPARE(program.nodes.size(), size_t(1));
    QCOMPARE(program.nodes[0].statement.sql,
             QString("if exists(select * from T where A=?) update T set B=N':B' where A=?"));
    QCOMPARE(program.nodes[0].statement.params, QStringList({"A", "A"}));
    QCOMPARE(program.params, QStringList({"A"}));
  }

  void unsupported_forms_name_the_statement_data() {
    QTest::addColumn<QString>("tsql");
    QTest::newRow("variable") << "declare @n int";
    QTest::newRow("procedure") << "exec sp_who";
    QTest::newRow("variable in a select") << "select * from PRO where NUM_P=@num";
    QTest::newRow("top percent") << "select top 10 percent * from PRO";
    QTest::newRow("top with union") << "select top 1 a from t union select b from u";
    QTest::newRow("other database") << "select * from erp2..PRO";
    QTest::newRow("if without statement") << "if exists(select * from PRO)";
    QTest::newRow("else without if") << "delete from PRO else delete from VED";
    QTest::newRow("begin without end") << "if 1=1 begin delete from PRO";
    QTest::newRow("delete with join") << "delete PRO from PRO join VED on NUM_D=NUM_P";
    QTest::newRow("object_id of an expression") << "select object_id(@name)";
    QTest::newRow("cast to unknown type") << "select cast(a as xml) from t";
    QTest::newRow("set option") << "set nocount on";
    QTest::newRow("unterminated literal") << "select N'abc from t";
    QTest::newRow("unterminated comment") << "select 1 /* open";
    QTest::newRow("empty batch") << " ;; ";
  }

  void unsupported_forms_name_the_statement() {
    QFETCH(QString, tsql);
    try {
      kx::TranslateTsqlForSqlite(tsql);
      QFAIL("no error raised");
    } catch (const kx::DatabaseError& error) {
      QCOMPARE(error.Statement(), tsql);
      QVERIFY(!error.Message().isEmpty());
      QVERIFY(QString::fromUtf8(error.what()).endsWith(tsql));
    }
  }
};

QTEST_GUILESS_MAIN(TsqlTranslatorTest)
#include "tst_tsql_translator.moc"
