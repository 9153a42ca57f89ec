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

} // namespace kx::report
