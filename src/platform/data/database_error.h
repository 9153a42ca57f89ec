#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace kx {

// A statement that failed, or could not be run: the reason and the statement as the caller wrote
// it, so the error report shows which of the framework's statements broke.
class DatabaseError : public std::runtime_error {
public:
  explicit DatabaseError(const QString& message, const QString& statement = {})
      : std::runtime_error(Compose(message, statement)), message_(message), statement_(statement) {}

  const QString& Message() const { return message_; }
  const QString& Statement() const { return statement_; }

private:
  static std::string Compose(const QString& message, const QString& statement) {
    return (statement.isEmpty() ? message : message + QStringLiteral(u"\n") + statement)
        .toUtf8()
        .toStdString();
  }

  QString message_;
  QString statement_;
};

}  // namespace kx
