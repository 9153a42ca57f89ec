#pragma once
// The one base of every error that carries a message for the user: the text as the program shows
// it (Message) and the same text in UTF-8 for what(). Beside it stands the silent abort, which
// carries none.
#include <QString>

#include <stdexcept>

namespace kx {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : Error(message, message) { }

    const QString& Message() const { return message_; }

protected:
    // For errors whose what() adds detail (a statement, a file) to the user's message.
    Error(const QString& message, const QString& whatText)
        : std::runtime_error(whatText.toUtf8().toStdString()), message_(message)
    {
    }

private:
    QString message_;
};

} // namespace kx
