#pragma once
// Runs translated T-SQL steps on one SQLite connection: temp tables, IF branches, results.
#include "platform/data/query_column.h"
#include "platform/data/tsql_program.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

class QSqlError;
struct sqlite3;
class QSqlQuery;

namespace kx {

// What a statement or batch gave back: the rows of the last select that ran, fully read.
struct ResultSet {
    bool hasRows = false;
    std::vector<ColumnInfo> columns;
    std::vector<QVariantList> rows;
    qint64 rowsAffected = -1;
};

// The value to bind for a parameter name; raises DatabaseError for a name it does not know.
using ParamValues = std::function<QVariant(const QString& name)>;

// Runs a translated program on an open Qt SQL connection. Errors raise DatabaseError naming the
// statement as the caller wrote it (and, for SQLite, the form that was actually run).
class TsqlRunner {
public:
    // raw: the SQLite handle behind an ODBC connection (null on a direct one), for the
    // declared column types the ODBC driver does not give.
    TsqlRunner(const QSqlDatabase& db, bool sqlite, const QString& original, sqlite3* raw = nullptr);
    ResultSet Run(const TsqlProgram& program, const ParamValues& values);

private:
    void RunNodes(const std::vector<TsqlNode>& nodes, const ParamValues& values, ResultSet& result);
    void RunSelectInto(const TsqlNode& node, const ParamValues& values);
    bool RunCondition(const TsqlStatement& statement, const ParamValues& values);
    QSqlQuery Prepare(const TsqlStatement& statement, const ParamValues& values);
    void Execute(QSqlQuery& query, const QString& sql);
    void ReadRows(QSqlQuery& query, const TsqlStatement& statement, ResultSet& result);
    std::vector<ColumnInfo> Columns(const QSqlQuery& query, const TsqlStatement& statement) const;
    // Name and declared type of each column of a prepared statement; false when not available.
    bool DeclaredColumns(const QSqlQuery& query, const QString& sql, QStringList& names,
                         QStringList& types) const;
    [[noreturn]] void Fail(const QSqlError& error, const QString& sql) const;

    QSqlDatabase db_;
    bool sqlite_;
    sqlite3* raw_ = nullptr;
    QString original_;
};

} // namespace kx
