#pragma once
// The log of statements as the framework issued them, for tests and diagnostics.
#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

// One statement as the framework issued it, before the dialect adapter touched it.
struct LoggedStatement {
    QString text;
    QStringList params; // parameter names in order of first appearance, without the ':'
};

// What a connection was asked to run, oldest first. Single-threaded like the rest of the GUI.
class StatementLog {
public:
    void Add(const QString& text, const QStringList& params);
    const QList<LoggedStatement>& Entries() const { return entries_; }
    QStringList Texts() const;
    int Count() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }

private:
    QList<LoggedStatement> entries_;
};

} // namespace kx
