/*
 * Runs one SQL statement against a connection and walks its rows in memory. Setting the text
 * rebuilds the parameter list, so values are bound after the text is complete and before Open or
 * ExecSQL. Open stores the whole result set and puts the cursor on the first row; navigation then
 * only changes an index and two end flags, and field reads copy from the row at that index.
 */
#include "platform/data/query.h"

#include "platform/data/connection.h"
#include "platform/data/database_error.h"
#include "platform/data/default_connection.h"
#include "platform/data/tsql_translator.h"

namespace kx {

void Query::SetSQL(const QString& sql)
{
    Close();
    sql_ = sql;
    // Values bound earlier are lost here, and pointers or references obtained from FindParam or
    // ParamByName no longer hold. AddSQL comes through here too, so bind only after the last added
    // line.
    params_.clear();
    QStringList names;
    try {
        names = TsqlParamNames(sql);
    } catch (const DatabaseError&) {
        // An unterminated literal: the statement fails with that message when it runs.
    }
    for (const QString& name : names)
        params_.append(QueryParam(name));
}

void Query::AddSQL(const QString& line)
{
    SetSQL(sql_.isEmpty() ? line : sql_ + QStringLiteral("\r\n") + line);
}

QueryParam* Query::FindParam(const QString& name)
{
    for (QueryParam& param : params_) {
        if (param.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

QueryParam& Query::ParamByName(const QString& name)
{
    if (QueryParam* param = FindParam(name))
        return *param;
    throw DatabaseError(QStringLiteral(u"找不到參數：%1").arg(name), sql_);
}

Connection* Query::Target() const
{
    // Looked up again for each run, so a changed default connection takes effect at the next Open
    // or ExecSQL.
    Connection* connection = connection_ != nullptr ? connection_ : DefaultConnection();
    if (connection == nullptr)
        throw DatabaseError(QStringLiteral(u"查詢沒有資料庫連線"), sql_);
    return connection;
}

void Query::Open()
{
    Close();
    ResultSet result = Target()->Execute(sql_, params_);
    if (!result.hasRows)
        throw DatabaseError(QStringLiteral(u"此語句沒有傳回資料"), sql_);
    // Stored only after the hasRows check: a statement that fails or returns no result set leaves
    // the query closed and empty.
    result_ = std::move(result);
    rowsAffected_ = result_.rowsAffected;
    active_ = true;
    First();
}

void Query::Close()
{
    active_ = false;
    result_ = ResultSet();
    eof_ = bof_ = true;
    current_ = 0;
}

void Query::ExecSQL()
{
    Close();
    rowsAffected_ = Target()->Execute(sql_, params_).rowsAffected;
}

void Query::First()
{
    current_ = 0;
    bof_ = true;
    eof_ = result_.rows.empty();
}

void Query::Last()
{
    current_ = result_.rows.empty() ? 0 : static_cast<int>(result_.rows.size()) - 1;
    eof_ = true;
    bof_ = result_.rows.empty();
}

void Query::Next()
{
    if (!active_)
        return;
    // The index stays on the last row when the end is reached. With three rows it goes 0, 1, 2,
    // and the third Next only sets eof_, so fields still read row 2.
    if (current_ + 1 < static_cast<int>(result_.rows.size())) {
        ++current_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::Prior()
{
    if (!active_)
        return;
    if (current_ > 0) {
        --current_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

int Query::FieldIndex(const QString& name) const
{
    for (int i = 0; i < FieldCount(); ++i) {
        // With duplicate column names the leftmost one wins; the others can be read only by index.
        if (result_.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Query::RequireActive() const
{
    if (!active_)
        throw DatabaseError(QStringLiteral(u"查詢尚未開啟"), sql_);
}

QueryField Query::Fields(int index) const
{
    RequireActive();
    if (index < 0 || index >= FieldCount())
        throw DatabaseError(QStringLiteral(u"欄位序號超出範圍：%1").arg(index), sql_);
    const ColumnInfo& column = result_.columns[index];
    // On an empty result every field reads as null, as it does on a server cursor.
    const QVariant value = result_.rows.empty() ? NullOfType(column.type) : result_.rows[current_][index];
    return QueryField(column, value);
}

QueryField Query::FieldByName(const QString& name) const
{
    RequireActive();
    const int index = FieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral(u"找不到欄位：%1").arg(name), sql_);
    return Fields(index);
}

} // namespace kx
