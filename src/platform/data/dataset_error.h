#pragma once
// The error every Dataset operation raises: a message for the user and, when one field is to
// blame (a required field left empty, a value that does not fit), that field so a form can
// put the focus on it.
#include "platform/base/error.h"

#include <QString>
#include <stdexcept>

namespace kx {

class Field;

class DatasetError : public Error {
public:
    explicit DatasetError(const QString& message, Field* field = nullptr) : Error(message), field_(field) { }

    Field* Culprit() const { return field_; }

private:
    Field* field_;
};

} // namespace kx
