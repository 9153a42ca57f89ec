#pragma once
// The error of a statement that failed or could not be run, naming the statement.
#include "platform/base/error.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace kx {

// A statement that failed, or could not be run: the reason and the statement as the caller wrote
// it, so the error report shows which of the framework's statements broke.
class DatabaseError : public Error {
public:
    explicit DatabaseError(const QString& message, const QString& statement = {})
        : Error(message, statement.isEmpty() ? message : message + QStringLiteral(u"\n") + statement),
          statement_(statement)
    {
    }

    const QString& Statement() const { return statement_; }

private:
    QString statement_;
};

} // namespace kx
