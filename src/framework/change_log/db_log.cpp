/*
 * Keeps the definition of one logged document and snapshots its rows when an edit starts. Init and
 * AddTable fill TableList, then RecStart takes the key, checks it against the definition and
 * copies each table's matching rows into a temporary table through the shared RecLog_f holder. The
 * connection used is remembered for the edit, since such tables exist only there. DBLog hands out
 * one process-wide instance, whose state its callers share.
 */
#include "framework/change_log/db_log.h"

#include "framework/change_log/rec_log_form.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "platform/data/connection.h"
#include "platform/format/decimal.h"

#include <QDateTime>

namespace kx {

namespace {

// The text form of a key value, as it goes into a national literal.
QString KeyText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<format::Decimal>())
        return value.value<format::Decimal>().ToText();
    // The pattern is fixed because QVariant's own text has a T between date and time; fractions of
    // a second are dropped.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

} // namespace

QStringList SplitStr(const QString& text, const QString& separator)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    // An empty separator would match again and again without moving from, so the loop below would
    // not end.
    if (separator.isEmpty())
        return {text};
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, from)) {
        items << text.mid(from, at - from);
        from = at + separator.size();
    }
    // The rest after the last separator, so A,B, gives A, B and an empty item. Blanks are not
    // trimmed.
    items << text.mid(from);
    return items;
}

QString JoinStr(const QStringList& list, const QString& separator) { return list.join(separator); }

TDBLog::TDBLog(QObject* owner) : QObject(owner) { }

TDBLog::~TDBLog() = default;

void TDBLog::Init(const QString& cRTYP, int nRMode, bool bDefault)
{
    RecLog_f();
    RTYP = cRTYP;
    RMode = nRMode == 0 ? 1 : nRMode;
    // TableList owns the definitions, so pointers and references from FindTable and AddTable end
    // here.
    TableList.clear();
    if (bDefault)
        GetTableDef();
}

TTableLog* TDBLog::FindTable(const QString& cTableName) const
{
    for (const auto& table : TableList)
        if (table->Table == cTableName)
            return table.get();
    return nullptr;
}

TTableLog& TDBLog::AddTable(const QString& cTableName, const QString& cCaption, int nLev,
                            const QString& cMKeyFields, const QString& cCKeyFields,
                            const QString& cMustFields, const QString& cWhere)
{
    auto table = std::make_unique<TTableLog>();
    table->Table = cTableName;
    table->Caption = cCaption;
    table->Lev = nLev;
    table->MKeyFields = SplitStr(cMKeyFields, QStringLiteral(","));
    table->CKeyFields = SplitStr(cCKeyFields, QStringLiteral(","));
    table->MustFields = SplitStr(cMustFields, QStringLiteral(","));
    table->AndWhere = cWhere;
    // Held by unique_ptr, a definition keeps its address when the vector grows, so the returned
    // reference survives later AddTable calls.
    TableList.push_back(std::move(table));
    return *TableList.back();
}

QString TDBLog::TempTableName(const TTableLog& table) { return QStringLiteral("#Elog_") + table.Table; }

// Pairs value i with key field i and stops at the shorter list: fields A,B,C with values 1,2
// restrict A and B and leave C open. AndWhere is raw SQL appended behind the word and, so it needs
// a key condition before it.
QString TDBLog::BuildKeyWhere(const TTableLog& table, bool withAndWhere) const
{
    QString where;
    for (int i = 0; i < KeyValues.size() && i < table.MKeyFields.size(); ++i)
        where = JoinCond(where, QStringLiteral("and"),
                         table.MKeyFields[i] + QLatin1Char('=') + QuotedN(KeyText(KeyValues[i])));
    if (withAndWhere && !table.AndWhere.isEmpty())
        where += QStringLiteral(" and ") + table.AndWhere;
    return where;
}

void TDBLog::CheckKeys() const
{
    // Without keys the conditions would be empty and every row of the tables taken for the
    // document; too many keys would be silently dropped.
    if (KeyValues.isEmpty())
        throw ChangeLogError(
            QStringLiteral(u"異動記錄沒有單據鍵值，無法記錄。(RTYP %1: KeyValues 為空)").arg(RTYP));
    for (const auto& table : TableList) {
        if (table->MKeyFields.isEmpty())
            throw ChangeLogError(
                QStringLiteral(u"異動記錄的資料表沒有鍵欄位，無法記錄。(RTYP %1, %2: MKeyFields 為空)")
                    .arg(RTYP, table->Table));
        // Fewer values than fields are allowed: two values fit a table with two or three key
        // fields, but not one with a single field.
        if (KeyValues.size() > table->MKeyFields.size())
            throw ChangeLogError(
                QStringLiteral(
                    u"異動記錄的鍵值比鍵欄位多，無法記錄。(RTYP %1, %2: MKeyFields %3 個, KeyValues %4 個)")
                    .arg(RTYP, table->Table)
                    .arg(table->MKeyFields.size())
                    .arg(KeyValues.size()));
    }
}

Connection* TDBLog::EditConnection() const
{
    Connection* connection = editConnection_ ? editConnection_ : xDB;
    if (!connection)
        throw ChangeLogError(QStringLiteral(u"異動記錄沒有資料庫連線。(xDB 未開啟)"));
    return connection;
}

void TDBLog::RecStart(const QString& cComp, int nRCmd, const QVariantList& xKeys)
{
    Comp = cComp;
    RCmd = nRCmd;
    KeyValues = xKeys;
    Modify = false;
    RID.clear();
    // Reads the KeyValues set above, and comes before the first statement, so a rejected key
    // neither drops nor creates a table.
    CheckKeys();

    // Clears the connection of the previous edit; otherwise EditConnection would return that one
    // instead of the current xDB.
    editConnection_ = nullptr;
    Connection* connection = EditConnection();
    TRecLog_f& holder = RecLog_f();
    holder.Bind(connection);
    editConnection_ = connection;
    for (const auto& table : TableList) {
        const QString temp = TempTableName(*table);
        // Select into creates its target, so a table left by an earlier edit on this connection is
        // dropped first. The rows are copied as they stand now, so RecStart must run before the
        // edit is saved.
        holder.qyTmp1.SetSQL(QStringLiteral(" if object_id(") + QuotedN(QStringLiteral("tempdb..") + temp)
                             + QStringLiteral(" ) is not null drop table ") + temp + QStringLiteral("\r\n")
                             + QStringLiteral(" Select * into ") + temp + QStringLiteral(" from ")
                             + table->Table + QStringLiteral(" Where ") + BuildKeyWhere(*table, true)
                             + QStringLiteral("\r\n"));
        holder.qyTmp1.ExecSQL();
    }
}

TDBLog& DBLog()
{
    // A plain object without owner: it holds no windows, so it may outlive the application.
    static TDBLog log;
    return log;
}

namespace {
// Unit start-up: the log exists before any form could log an edit.
[[maybe_unused]] TDBLog& g_startupLog = DBLog();
} // namespace

} // namespace kx
