/*
 * Answers whether a master data code exists, through one query object that all the checks share.
 * Each check builds a statement from the caller's select list and a fixed condition, and RunCheck
 * fills in the parameters, opens the query and shows a message if asked. The query stays open
 * afterwards so that the caller can read the selected columns, which must happen before the next
 * check replaces them. CheckVEW6 and CheckAccCategory keep RunCheck silent and show their own
 * message instead.
 */
#include "framework/change_log/master_checks.h"

#include "framework/core/msg_dialog.h"
#include "framework/core/shared_queries.h"
#include "framework/core/sql_text.h"

#include <QHash>

namespace kx {

namespace {

// Passed as the last argument of each ShowMsg call in these checks.
const QString kOk = QStringLiteral("001");

// Runs the check's statement on the work query with values as its parameters in order, and
// shows missingCode's message (a code of MSG) when nothing is found and showMsg is set.
bool RunCheck(const QString& sql, const QStringList& values, bool showMsg, const QString& missingCode)
{
    Query& query = MasterCheckQuery();
    query.SetSQL(sql);
    // Values are matched by position, not by name, so their order must follow the parameters in
    // the statement. The loop ends at the shorter of the two, and a parameter without a value is
    // not set here.
    for (int i = 0; i < query.ParamCount() && i < values.size(); ++i)
        query.Params(i).SetAsWideString(values[i]);
    query.Open();
    const bool found = !query.IsEmpty();
    // An empty missingCode silences the message even when showMsg is set, which lets a caller
    // report the failure in its own way.
    if (!found && showMsg && !missingCode.isEmpty())
        ShowMsg(missingCode, QString(), QString(), kOk);
    return found;
}

// Adds no space between the two parts, so rest must begin with one. A select of NAM_W4 gives
// "select NAM_W4 from VEW4 where ...".
QString Select(const QString& select, const QString& rest)
{
    return QStringLiteral("select ") + select + rest;
}

} // namespace

// Other code that takes shared query 3 works on the same object and would replace the row a check
// left open.
Query& MasterCheckQuery() { return SharedQuery(3); }

bool CheckCompany(const QString& company, bool showMsg, const QString& select)
{
    return RunCheck(Select(select, QStringLiteral(" from PAW0") + QStringLiteral(" where COMP_W0=:COMP_W0")),
                    {company}, showMsg, QStringLiteral("E0323"));
}

bool CheckW5(const QString& company, const QString& code, bool showMsg, const QString& select)
{
    return RunCheck(
        Select(select,
               QStringLiteral(" from W5") + QStringLiteral(" where COMP_P5=:COMP_P5 and NO_P5=:NO_P5")),
        {company, code}, showMsg, QStringLiteral("E0335"));
}

bool CheckVEW4(const QString& company, const QString& currency, bool showMsg, const QString& select)
{
    return RunCheck(
        Select(select,
               QStringLiteral(" from VEW4") + QStringLiteral(" where COMP_W4=:COMP_W4 and NO_W4=:NO_W4")),
        {company, currency}, showMsg, QStringLiteral("E0305"));
}

bool CheckVEW6(const QString& company, const QString& group, const QString& code, bool showMsg,
               const QString& select)
{
    // The message depends on the group, so RunCheck gets no code and stays quiet. ShowVEW6Error
    // then picks the code once the result is known.
    const bool found = RunCheck(
        Select(select,
               QStringLiteral(" from VEW6")
                   + QStringLiteral(" where COMP_W6=:COMP_W6 and NO1_W6=:NO1_W6 and NO2_W6=:NO2_W6")),
        {company, group, code}, false, QString());
    if (!found && showMsg)
        ShowVEW6Error(group);
    return found;
}

bool CheckAccount(const QString& company, const QString& account, bool showMsg, const QString& select)
{
    return RunCheck(
        Select(select,
               QStringLiteral(" from A_AC1") + QStringLiteral(" where COMP_AC1=:COMP and NUM_AC1=:NUM")),
        {company, account}, showMsg, QStringLiteral("E0A01"));
}

// The company is accepted only to keep the same shape as the other checks; it is unnamed and has
// no part in the condition.
bool CheckAccCategory(const QString&, const QString& category, bool showMsg, const QString& select)
{
    const bool found = RunCheck(
        Select(select, QStringLiteral(" from A_AT2") + QStringLiteral(" where NUM_AT2=:NUM")), {category},
        false, QString());
    if (!found && showMsg)
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"查無該會計類別"), QString(), kOk);
    return found;
}

// An employee who exists but lies outside the job or department list is reported exactly like a
// missing one, with the same message and no row.
bool CheckEmployee(const QString& company, const QString& number, bool showMsg, const QString& select)
{
    QString sql = Select(
        select, QStringLiteral(" from E_PEP1") + QStringLiteral(" where COMP_P1=:COMP and NO_P1=:NUM"));
    // The lists are built from N'..' literals (sql_text.h), never from raw text.
    const QString jobs = RestrictionListText(RestrictionList::Primary);
    // An empty text means no restriction, and adding it would leave "in" without a list. The text
    // must bring its own parentheses, since none are added here. When both lists are present, an
    // employee has to satisfy both.
    if (!jobs.isEmpty())
        sql += QStringLiteral(" and WNO2_P1 in ") + jobs;
    const QString departments = RestrictionListText(RestrictionList::Secondary);
    if (!departments.isEmpty())
        sql += QStringLiteral(" and WNO1_P1 in ") + departments;
    // The lists went in as literals, so company and number remain the only two parameters and keep
    // their positions.
    return RunCheck(sql, {company, number}, showMsg, QStringLiteral("E0341"));
}

// The last condition matters when psName is empty: without it, an employee with no login name
// would match. Unlike CheckEmployee, this applies no restriction lists.
bool CheckEmployeeByPsName(const QString& company, const QString& psName, bool showMsg, const QString& select)
{
    return RunCheck(
        Select(select,
               QStringLiteral(" from E_PEP1")
                   + QStringLiteral(" where COMP_P1=:COMP and PSNAM_P1=:PSNAM_P1 and PSNAM_P1>''")),
        {company, psName}, showMsg, QStringLiteral("E0342"));
}

QString VEW6ErrorCode(const QString& group)
{
    // Built once, on the first call, and only read afterwards. The codes follow no single pattern,
    // so a new group needs its own entry: "K" gives E0365 but "K1" gives E03K1, and "P" gives
    // E0311 but "p" gives E0373. A group without an entry, such as "3", falls back to E0300.
    static const QHash<QString, QString> codes{
        {QStringLiteral("1"), QStringLiteral("E0367")},  {QStringLiteral("2"), QStringLiteral("E0368")},
        {QStringLiteral("4"), QStringLiteral("E0370")},  {QStringLiteral("5"), QStringLiteral("E0371")},
        {QStringLiteral("6"), QStringLiteral("E0372")},  {QStringLiteral("A"), QStringLiteral("E0308")},
        {QStringLiteral("B"), QStringLiteral("E0363")},  {QStringLiteral("C"), QStringLiteral("E0310")},
        {QStringLiteral("D"), QStringLiteral("E0352")},  {QStringLiteral("E"), QStringLiteral("E0351")},
        {QStringLiteral("F"), QStringLiteral("E0358")},  {QStringLiteral("G"), QStringLiteral("E0313")},
        {QStringLiteral("H"), QStringLiteral("E0320")},  {QStringLiteral("J"), QStringLiteral("E0364")},
        {QStringLiteral("K"), QStringLiteral("E0365")},  {QStringLiteral("L"), QStringLiteral("E0312")},
        {QStringLiteral("M"), QStringLiteral("E0318")},  {QStringLiteral("N"), QStringLiteral("E0321")},
        {QStringLiteral("O"), QStringLiteral("E0357")},  {QStringLiteral("P"), QStringLiteral("E0311")},
        {QStringLiteral("Q"), QStringLiteral("E0355")},  {QStringLiteral("R"), QStringLiteral("E0354")},
        {QStringLiteral("T"), QStringLiteral("E0353")},  {QStringLiteral("V"), QStringLiteral("E0350")},
        {QStringLiteral("W"), QStringLiteral("E0366")},  {QStringLiteral("X"), QStringLiteral("E0319")},
        {QStringLiteral("Y"), QStringLiteral("E0309")},  {QStringLiteral("Z"), QStringLiteral("E0356")},
        {QStringLiteral("p"), QStringLiteral("E0373")},  {QStringLiteral("q"), QStringLiteral("E0374")},
        {QStringLiteral("V1"), QStringLiteral("E03V1")}, {QStringLiteral("V2"), QStringLiteral("E03V2")},
        {QStringLiteral("V3"), QStringLiteral("E03V3")}, {QStringLiteral("V4"), QStringLiteral("E03V4")},
        {QStringLiteral("V5"), QStringLiteral("E03V5")}, {QStringLiteral("K1"), QStringLiteral("E03K1")},
        {QStringLiteral("K2"), QStringLiteral("E03K2")}, {QStringLiteral("K3"), QStringLiteral("E03K3")},
    };
    return codes.value(group, QStringLiteral("E0300"));
}

int ShowVEW6Error(const QString& group) { return ShowMsg(VEW6ErrorCode(group), QString(), QString(), kOk); }

} // namespace kx
