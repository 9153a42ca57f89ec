#include "framework/core/message_lookup.h"

#include "platform/data/query.h"

namespace kx {

std::optional<MessageRow> LookupMessage(const QString& code)
{
    // A query of its own, not a shared one: a message may be shown while a shared query is
    // open and its caller still reads from it.
    Query qyMsg;
    qyMsg.SetSQL(QStringLiteral("select * from MSG"));
    qyMsg.AddSQL(QStringLiteral("where NUM_MS=:NUM_MS"));
    qyMsg.ParamByName(QStringLiteral("NUM_MS")).SetAsWideString(code);
    qyMsg.Open();
    if (qyMsg.IsEmpty())
        return std::nullopt;
    return MessageRow{qyMsg.FieldByName(QStringLiteral("MSG1_MS")).AsString(),
                      qyMsg.FieldByName(QStringLiteral("MSG2_MS")).AsString(),
                      qyMsg.FieldByName(QStringLiteral("BTN_MS")).AsString()};
}

void InstallMessageLookup() { SetMessageLookup(LookupMessage); }

} // namespace kx
