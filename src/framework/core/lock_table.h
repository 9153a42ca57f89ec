#pragma once
// Builder of the statement that lists the keys of the records a module is about to lock: for
// one table, the company and up to five key columns of every row of a select, always in the
// same column layout (TB, COMP, NO1 to NO5) whatever the table.
#include <QString>
#include <QStringList>
#include <array>

namespace kx {

class TLockTable {
public:
    static constexpr int KeyCount = 5;

    QString TableName; // table whose rows are locked
    std::array<QString, KeyCount> Keys; // key column expressions; empty = no key
    QString FromSQL; // select returning the rows to lock
    bool TBRow = false; // kept for the modules; not read here

    // Clears all five keys, then fills them from the first on. More than five keys cannot be
    // placed, so the call is refused with std::invalid_argument and the keys stay as they were.
    void SetKeys(const QStringList& xArrKey);

    // The lock-key statement for company cCOMP. Table and company go in as N'..' literals,
    // the key expressions and FromSQL as they are: they are SQL written by the module.
    QString GetSQL(const QString& cCOMP) const;
};

} // namespace kx
