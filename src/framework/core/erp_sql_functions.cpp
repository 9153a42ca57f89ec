#include "framework/core/erp_sql_functions.h"

#include "platform/data/connection_functions.h"
#include "platform/data/database_error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kx {

namespace {

// The product's name, and on a second line its SPEC_P text when it has one; null for an unknown
// product.
QVariant LookProName(const QSqlDatabase& db, const QVariantList& args)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT NAM_P, SPEC_P FROM PRO WHERE COMP_P=? AND NUM_P=?"));
    query.addBindValue(args.value(0));
    query.addBindValue(args.value(1));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
    if (!query.next())
        return QVariant();
    const QString name = query.value(0).toString();
    const QString detail = query.value(1).toString().trimmed();
    return detail.isEmpty() ? name : name + QStringLiteral("\r\n") + detail;
}

} // namespace

void InstallErpSqlFunctions() { AddSqliteFunction(QStringLiteral("fx_LookProName"), 2, LookProName); }

} // namespace kx
