#pragma once
// The error every Dataset operation raises: a message for the user and, when one field is to
// blame (a required field left empty, a value that does not fit), that field so a form can
// put the focus on it.
#include <QString>
#include <stdexcept>

namespace kx {

class Field;

class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString& message, Field* field = nullptr)
        : std::runtime_error(message.toStdString()), message_(message), field_(field) {}

    const QString& Message() const { return message_; }
    Field* Culprit() const { return field_; }

private:
    QString message_;
    Field* field_;
};

} // namespace kx
