/*
 * Derives a document's sign-off state by walking its XSIGNREC rows once, counting all, signed and
 * returned rows while picking the deciding time and person. The counts then select the state, and
 * the state selects the form of the text. Without rows the default result goes back unchanged.
 */
#include "framework/change_log/sign_status.h"

#include "framework/change_log/master_checks.h"
#include "framework/core/date_format.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "platform/data/query.h"

namespace kx {

SignStatus GetSignStatus(const QString&, const QString& list, const QString& number)
{
    SignStatus result;
    Query& query = MasterCheckQuery();
    query.SetSQL(QStringLiteral("select SIGN1_X, HOUR1_X, BACK_X, HOUR2_X from XSIGNREC where COMP_X=")
                 + QuotedN(CompCode) + QStringLiteral(" and LIST_X=") + QuotedN(list)
                 + QStringLiteral(" and NO_X=") + QuotedN(number) + QStringLiteral(" order by SEQ_X desc"));
    query.Open();
    if (query.IsEmpty())
        return result;

    int all = 0, signedRows = 0, returned = 0;
    for (query.First(); !query.Eof(); query.Next()) {
        ++all;
        const QueryField signedAt = query.FieldByName(QStringLiteral("HOUR1_X"));
        const QueryField returnedAt = query.FieldByName(QStringLiteral("HOUR2_X"));
        // A row with both times counts as signed; a row with neither raises just the total.
        if (!signedAt.IsNull()) {
            ++signedRows;
            // Once a returned row has been met, later signatures no longer change time or person.
            if (returned == 0 && (!result.date.isValid() || signedAt.AsDateTime() > result.date)) {
                result.date = signedAt.AsDateTime();
                result.person = query.FieldByName(QStringLiteral("SIGN1_X")).AsString();
            }
        } else if (!returnedAt.IsNull()) {
            ++returned;
            result.date = returnedAt.AsDateTime();
            result.person = query.FieldByName(QStringLiteral("BACK_X")).AsString();
        }
    }

    // The order of tests matters: one return outweighs any signatures. At least one row exists
    // here, so equal counts cannot mean zero signatures.
    if (returned >= 1)
        result.state = SignReturned;
    else if (signedRows == all)
        result.state = SignAllSigned;
    else if (signedRows == 0)
        result.state = SignNoneSigned;
    else
        result.state = SignPartlySigned;

    // Three rows with one signature give "3-1".
    if (result.state == SignNoneSigned || result.state == SignPartlySigned)
        result.text = QStringLiteral("%1-%2").arg(all).arg(signedRows);
    else
        result.text = FormatDate(DateFmt, result.date.date()).remove(u'/');
    return result;
}

} // namespace kx
