#pragma once
// One logged table of a change-log definition: its keys, the columns always written for an
// edited row, the columns a viewer shows or hides, and its calculated fields.
#include "framework/change_log/log_lookups.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kx {

class JsonNode;

struct MasterFieldPair {
    QString Field;
    QString MasterField;
};

class TTableLog {
public:
    QString Table;
    QString Caption;
    int Lev = 1;
    QStringList MKeyFields;
    QStringList CKeyFields;
    QStringList MustFields;
    QStringList PriceFields;
    QString AndWhere;
    std::vector<std::unique_ptr<TCalFieldLog>> CalFields;
    QStringList View_MainListFields;
    QStringList View_RemoveFields;

    // "FIELD=:MASTERFIELD,..." pairs. An item without "=:" raises ChangeLogError and leaves
    // the table as it was.
    void SetMasterTable(const QString& cTableName, const QString& cMasterFields);
    const QString& MasterTable() const { return masterTable_; }
    const std::vector<MasterFieldPair>& MasterFields() const { return masterFields_; }

    // The row key: CKeyFields, or MKeyFields when there are none.
    const QStringList& RowKeyFields() const { return CKeyFields.isEmpty() ? MKeyFields : CKeyFields; }

    TCalFieldLog& AddCalLookup(const QString& cFieldName, const QString& cLTable, const QString& cWhere,
                               const QString& cSelectField, const QString& cLabels);
    TCalFieldLog& AddCalKeyValue(const QString& cFieldName, const QString& cLabel, const QStringList& aKV);
    // The built-in lookup of a table code; nothing for an unknown code.
    void AddCalLookupDef(const QString& cFieldName, const QString& cLTable, const QString& cNO1 = {});
    TCalFieldLog* FindCalField(const QString& cF, int nStart) const;

    // The display values of logged column cFD of jRow (a row object of a change document).
    // Without a row only labels and types come back. Lookups run on the log's work query.
    std::vector<TValLog> GetCalValues(const QString& cFD, const JsonNode* jRow) const;

private:
    QString masterTable_;
    std::vector<MasterFieldPair> masterFields_;
};

} // namespace kx
