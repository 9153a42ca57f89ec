#pragma once
// The error every export filter raises: a bad page range, a file that cannot be written, a
// library that refused the document. The message is meant for the user.
#include <QString>

#include <stdexcept>

namespace kx::report {

class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message)
        : std::runtime_error(message.toUtf8().toStdString()), message_(message) {}

    const QString& Message() const { return message_; }

private:
    QString message_;
};

} // namespace kx::report
