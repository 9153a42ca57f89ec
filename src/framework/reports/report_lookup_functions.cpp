/*
 * Answers script lookups from master data and from values held in the session. Most of the
 * database functions run a check that leaves its row open in the shared MasterCheckQuery, and
 * Found copies one column out of it at once, before another lookup can reuse that query.
 * CompanyColumns reads a whole row in the same way. Account total titles and control parameters
 * come from memory and need no query.
 */
#include "framework/reports/report_lookup_functions.h"

#include "framework/change_log/decimal_places.h"
#include "framework/change_log/master_checks.h"
#include "framework/change_log/report_helpers.h"
#include "framework/core/session.h"
#include "platform/data/query.h"
#include "platform/format/value_conversion.h"

#include <cmath>

namespace kx {

namespace {

// LookProName at this width returns the name whole.
constexpr int kWholeProductName = 30;

// The column of the row a check left open, or empty when the check found nothing.
QString Found(bool found, const QString& column)
{
    // The check is evaluated as the argument of this call, so its row is already open here.
    // Callers pass the same column name to the check and to Found.
    return found ? MasterCheckQuery().FieldByName(column).AsString() : QString();
}

QString UserIDToPEPNO(const QVariant& userId)
{
    // Text that is no number, and infinite values, have no user number to look up and give an
    // empty result.
    const std::optional<format::NumericValue> id = format::ToNumber(userId);
    if (!id || !id->IsFinite())
        return {};
    // A reference to the shared query, not a query of its own. The login must therefore be copied
    // out and the query closed before the employee check below.
    Query& query = MasterCheckQuery();
    query.SetSQL(QStringLiteral("select NO_W2 from VEW2 where COMP_W2=:COMP_W2 and AUTO_W2=:AUTO_W2"));
    query.ParamByName(QStringLiteral("COMP_W2")).SetAsWideString(CompCode);
    // A fraction is dropped, so 12.9 looks up user 12.
    query.ParamByName(QStringLiteral("AUTO_W2")).SetAsInteger(qint64(std::trunc(id->ToDouble())));
    query.Open();
    const QString login = query.IsEmpty() ? QString() : query.FieldByName(QStringLiteral("NO_W2")).AsString();
    query.Close();
    if (login.isEmpty())
        return {};
    // The second step goes from the login name to the employee number; a user without a login
    // never gets here.
    return Found(CheckEmployeeByPsName(CompCode, login, false, QStringLiteral("NO_P1")),
                 QStringLiteral("NO_P1"));
}

} // namespace

QVariantHash CompanyColumns(const QString& select)
{
    QVariantHash columns;
    // The connection is tested first, and the short circuit keeps the company check from running
    // without one.
    if (xDB == nullptr || !CheckCompany(CompCode, false, select))
        return columns;
    const Query& query = MasterCheckQuery();
    // The keys are upper-cased, so callers must ask with upper-case column names. Only the columns
    // named in select can appear, with their values kept as variants.
    for (const ColumnInfo& column : query.Columns())
        columns.insert(column.name.toUpper(), query.FieldByName(column.name).Value());
    return columns;
}

QString LookA_PLA_TotalName(const QString& cNO1)
{
    // Codes are matched as exact text: "5" and "50" share a title, "9" and "91" have different
    // ones, and "90" or "05" finds none and gives an empty text.
    static const QHash<QString, QString> titles = {
        {QStringLiteral("5"), QStringLiteral(u"營業毛利")},
        {QStringLiteral("50"), QStringLiteral(u"營業毛利")},
        {QStringLiteral("6"), QStringLiteral(u"營業淨利")},
        {QStringLiteral("60"), QStringLiteral(u"營業淨利")},
        {QStringLiteral("7"), QStringLiteral(u"稅前淨利(淨損)")},
        {QStringLiteral("70"), QStringLiteral(u"稅前淨利(淨損)")},
        {QStringLiteral("8"), QStringLiteral(u"繼續營業單位本期淨利(淨損)")},
        {QStringLiteral("80"), QStringLiteral(u"繼續營業單位本期淨利(淨損)")},
        {QStringLiteral("9"), QStringLiteral(u"本期綜合損益總額")},
        {QStringLiteral("91"), QStringLiteral(u"本期稅後淨利(淨損)")},
        {QStringLiteral("Z"), QStringLiteral(u"本期綜合損益總額")},
    };
    const auto it = titles.constFind(cNO1);
    // The framework's text translation is off, so the title stays as written.
    return it == titles.constEnd() ? QString() : QStringLiteral(u"☆ ") + *it + QStringLiteral(u" ☆");
}

void AddLookupFunctions(ReportFunctionMap& map)
{
    // Passes the raw variant because ArgNumber would turn unreadable input into 0, and user 0
    // would then be looked up.
    AddReportFunction(map, QStringLiteral("UserIDToPEPNO"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(UserIDToPEPNO(a.value(0)));
    });
    // The product name comes back from LookProName directly, so Found has no part in it.
    AddReportFunction(map, QStringLiteral("LookProName"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(LookProName(CompCode, ArgText(a, 0), kWholeProductName));
    });
    AddReportFunction(map, QStringLiteral("LookW5Name"), [](ReportFunctionHost&, const QVariantList& a) {
        const QString column = QStringLiteral("NO_TEXT5");
        return QVariant(Found(CheckW5(CompCode, ArgText(a, 0), false, column), column));
    });
    // The first argument is the phrase class and the second the code within it, in the order
    // CheckVEW6 takes them.
    AddReportFunction(map, QStringLiteral("LookVew6Name"), [](ReportFunctionHost&, const QVariantList& a) {
        const QString column = QStringLiteral("NAM_W6");
        return QVariant(Found(CheckVEW6(CompCode, ArgText(a, 0), ArgText(a, 1), false, column), column));
    });
    // Takes no argument: the currency code comes from ReportValues, which must be set before the
    // report runs.
    AddReportFunction(map, QStringLiteral("COIN_Name"), [](ReportFunctionHost&, const QVariantList&) {
        const QString column = QStringLiteral("NAM_W4");
        return QVariant(Found(CheckVEW4(CompCode, ReportValues.COIN, false, column), column));
    });
    AddReportFunction(map, QStringLiteral("LookAC_Name"), [](ReportFunctionHost&, const QVariantList& a) {
        const QString column = QStringLiteral("NAM_AC1");
        return QVariant(Found(CheckAccount(CompCode, ArgText(a, 0), false, column), column));
    });
    AddReportFunction(map, QStringLiteral("LookA_AT2_Name"), [](ReportFunctionHost&, const QVariantList& a) {
        const QString column = QStringLiteral("NAM_AT2");
        return QVariant(Found(CheckAccCategory(CompCode, ArgText(a, 0), false, column), column));
    });
    AddReportFunction(map, QStringLiteral("LookA_PLA_TotalName"),
                      [](ReportFunctionHost&, const QVariantList& a) {
                          return QVariant(LookA_PLA_TotalName(ArgText(a, 0)));
                      });
    // A parameter the module did not set reads as null.
    AddReportFunction(map, QStringLiteral("_C"), [](ReportFunctionHost&, const QVariantList& a) {
        const int index = ArgInt(a, 0);
        // With ten parameters, indexes 0 to 9 are valid, and -1 or 10 gives null. An index that is
        // not a number is read by ArgInt as 0 and so gives the first parameter.
        if (index < 0 || index >= ReportValues.ControlParams.size())
            return NullResult();
        return ReportValues.ControlParams.at(index);
    });
}

} // namespace kx
