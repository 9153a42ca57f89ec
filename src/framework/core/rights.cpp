/*
 * Answers a rights question with one row of VEW5: the level picks the column, and the session
 * globals CompCode, UserNo and CurPrgId pick the row. A right counts as granted only when that
 * column holds 1.
 */
#include "framework/core/rights.h"

#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/core/shared_queries.h"

#include <stdexcept>

namespace kx {

namespace {

QString RightColumn(int level)
{
    // Levels 1 to 7 have numbered columns, so 3 gives RUN3_W5, while 8 and 9 both give RUN8_W5.
    if (level == 0)
        return QStringLiteral("RUN_W5");
    if (level >= 1 && level <= 7)
        return QStringLiteral("RUN%1_W5").arg(level);
    if (level == 8 || level == 9)
        return QStringLiteral("RUN8_W5");
    throw std::invalid_argument("HasRight: the right level must be 0 to 9");
}

} // namespace

bool HasRight(int level, bool report)
{
    if (RightsOn != u"Y")
        return true;
    const QString column = RightColumn(level);

    Query& query = SharedQuery(2);
    query.SetSQL(QStringLiteral("select ") + column + QStringLiteral(" from VEW5 a")
                 + QStringLiteral(" where COMP_W5=:COMP_W5 and USR_W5=:USR_W5 and PRG_W5=:PRG_W5"));
    // The subquery looks up the row whose program is this row's TYPE_W5; if its RUN_W5 is 0, the
    // outer row drops out and the result is empty, hence denied.
    if (level == 0)
        query.AddSQL(QStringLiteral("and not exists(select * from VEW5 x where x.COMP_W5=a.COMP_W5 "
                                    "and x.USR_W5=a.USR_W5 and x.PRG_W5=a.TYPE_W5 and x.RUN_W5=0)"));
    query.ParamByName(QStringLiteral("COMP_W5")).SetAsWideString(CompCode);
    query.ParamByName(QStringLiteral("USR_W5")).SetAsInteger(UserNo);
    query.ParamByName(QStringLiteral("PRG_W5")).SetAsWideString(CurPrgId.isEmpty() ? PrgId : CurPrgId);
    query.Open();
    // The tests run in this order because the field is read only once a row is known to exist.
    const bool granted = !query.IsEmpty() && !query.Fields(0).IsNull() && query.Fields(0).AsInteger() == 1;
    query.Close();

    if (!granted && report)
        ShowMsg(QStringLiteral("E0204"), QString(), QString(), QStringLiteral("001"));
    return granted;
}

} // namespace kx
