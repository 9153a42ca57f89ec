#pragma once
// The silent abort: a command that has already told the user what went wrong ends itself by
// throwing EAbort. The application's exception event never shows it, and it carries no message,
// so it stands beside kx::Error rather than below it.
#include <stdexcept>

namespace kx {

class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") { }
};

[[noreturn]] inline void Abort() { throw EAbort(); }

} // namespace kx
