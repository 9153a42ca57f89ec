#pragma once
// A query with named parameters on the framework connection: open, step through, execute.
#include "platform/data/query_field.h"
#include "platform/data/query_param.h"
#include "platform/data/tsql_runner.h"

#include <QList>
#include <QString>

#include <vector>

namespace kx {

class Connection;

// A statement with named parameters (":NAME") and, once opened, its rows held in memory with a
// cursor. Without a connection of its own it works on the default connection
// (default_connection.h) at the time it runs.
class Query {
public:
    explicit Query(Connection* connection = nullptr) : connection_(connection) { }

    Connection* GetConnection() const { return connection_; }
    void SetConnection(Connection* connection) { connection_ = connection; }

    // The statement. Setting it closes the query and makes new, null parameters.
    const QString& SQL() const { return sql_; }
    void SetSQL(const QString& sql);
    void AddSQL(const QString& line); // a further line, CR LF between lines
    void ClearSQL() { SetSQL(QString()); }

    int ParamCount() const { return static_cast<int>(params_.size()); }
    QueryParam& Params(int index) { return params_[index]; }
    const QList<QueryParam>& ParamList() const { return params_; }
    QueryParam* FindParam(const QString& name);
    QueryParam& ParamByName(const QString& name); // raises DatabaseError for an unknown name

    // Runs a select and keeps its rows; raises DatabaseError when the statement returns none.
    void Open();
    void Close();
    bool Active() const { return active_; }
    // Runs a statement or batch; the query stays closed.
    void ExecSQL();
    qint64 RowsAffected() const { return rowsAffected_; }

    bool Eof() const { return !active_ || eof_; }
    bool Bof() const { return !active_ || bof_; }
    bool IsEmpty() const { return !active_ || result_.rows.empty(); }
    void First();
    void Last();
    void Next();
    void Prior();
    int RecNo() const { return IsEmpty() ? 0 : current_ + 1; }
    int RecordCount() const { return active_ ? static_cast<int>(result_.rows.size()) : 0; }

    int FieldCount() const { return static_cast<int>(result_.columns.size()); }
    int FieldIndex(const QString& name) const; // -1 when there is no such column
    QueryField Fields(int index) const;
    QueryField FieldByName(const QString& name) const; // raises DatabaseError for an unknown name

    const std::vector<ColumnInfo>& Columns() const { return result_.columns; }
    const std::vector<QVariantList>& Rows() const { return result_.rows; }

private:
    Connection* Target() const;
    void RequireActive() const;

    Connection* connection_ = nullptr;
    QString sql_;
    QList<QueryParam> params_;
    ResultSet result_;
    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    int current_ = 0;
    qint64 rowsAffected_ = -1;
};

} // namespace kx
