#pragma once
// The error of a memo expression or the report script that cannot be compiled or run. The
// message names the expression (and the object it belongs to) so the report's author can find it.
#include <QString>
#include <stdexcept>

namespace kx::report {

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

} // namespace kx::report
