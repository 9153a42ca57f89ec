#pragma once
// The error of a memo expression or the report script that cannot be compiled or run. The
// message names the expression (and the object it belongs to) so the report's author can find it.
#include "platform/base/error.h"

#include <QString>
#include <stdexcept>

namespace kx::report {

class ScriptError : public Error {
public:
    using Error::Error;
};

// Runs body; a ScriptError raised inside comes out with where (the report, the object) in front,
// so the message says where the failing expression lives.
template <class F>
decltype(auto) WithErrorContext(const QString& where, F&& body)
{
    try {
        return body();
    } catch (const ScriptError& e) {
        if (where.isEmpty())
            throw;
        throw ScriptError(where + QStringLiteral(u"：") + e.Message());
    }
}

inline QString ObjectContext(const QString& objectName)
{
    return QStringLiteral(u"物件「%1」").arg(objectName);
}

} // namespace kx::report
