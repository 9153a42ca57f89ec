/*
 * Checks the key, then reads one NO_W2 through the second shared query.
 */
#include "framework/core/auto_no.h"

#include "framework/core/shared_queries.h"

#include <stdexcept>

namespace kx {

QString GetAutoNo(const QString& company, QVariant& key)
{
    if (!key.isValid() || key.isNull()) {
        // The caller's variant changes too: passing it in again does run the query, with -1.
        key = -1;
        return QString();
    }
    bool ok = false;
    const qlonglong number = key.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral(u"GetAutoNo：鍵值不是整數：%1").arg(key.toString()).toStdString());

    // Replaces the statement this shared query held, so a caller must not still be reading from
    // it.
    Query& query = SharedQuery(2);
    query.SetSQL(QStringLiteral("select NO_W2 from VEW2 where COMP_W2=:COMP_W2 and AUTO_W2=:AUTO_W2"));
    query.ParamByName(QStringLiteral("COMP_W2")).SetAsWideString(company);
    query.ParamByName(QStringLiteral("AUTO_W2")).SetAsInteger(number);
    query.Open();
    const QString no = query.FieldByName(QStringLiteral("NO_W2")).AsString();
    query.Close();
    return no;
}

} // namespace kx
