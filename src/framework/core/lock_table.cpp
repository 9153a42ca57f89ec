/*
 * Builds the text of one Select that wraps the caller's FromSQL and gives it a fixed column list,
 * without running it. SetKeys or the module fills the key slots, and GetSQL then reads them with
 * TableName and FromSQL.
 */
#include "framework/core/lock_table.h"

#include "framework/core/sql_text.h"

#include <stdexcept>
#include <string>

namespace kx {

void TLockTable::SetKeys(const QStringList& xArrKey)
{
    // Tested before the fill, or a refused call would already have wiped the old keys.
    if (xArrKey.size() > KeyCount)
        throw std::invalid_argument("TLockTable::SetKeys: at most five keys, got "
                                    + std::to_string(xArrKey.size()));
    Keys.fill(QString());
    for (qsizetype i = 0; i < xArrKey.size(); ++i)
        Keys[static_cast<size_t>(i)] = xArrKey.at(i);
}

QString TLockTable::GetSQL(const QString& cCOMP) const
{
    const QString crlf = QStringLiteral(u"\r\n");
    QString sql = QStringLiteral(u"Select ") + QuotedN(TableName) + QStringLiteral(u" as TB ") + u','
        + QuotedN(cCOMP) + QStringLiteral(u" as COMP ");
    for (int i = 0; i < KeyCount; ++i) {
        const QString& key = Keys[static_cast<size_t>(i)];
        // An unused slot still yields a column, an empty literal: one key K gives K as NO1 and N''
        // as NO2 to NO5.
        sql += u',' + (key.isEmpty() ? QuotedN(QString()) : key) + QStringLiteral(u" as NO")
            + QString::number(i + 1);
    }
    sql += crlf + QStringLiteral(u" From (") + crlf + FromSQL + crlf + QStringLiteral(u" ) as f ") + crlf;
    return sql;
}

} // namespace kx
