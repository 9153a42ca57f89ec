#pragma once
// What a reader sees of one change document: each deleted, inserted or edited row of each
// table, with the entry form's captions, the names behind codes and the old and new values.
#include <QHash>
#include <QString>

#include <vector>

namespace kx {

class Connection;
class JsonNode;
class TDBLog;

struct ChangeLine {
    QString table; // the table's caption
    QString action; // 刪除, 新增 or 修改
    QString row; // the row's key within the document, with captions
    QString field; // the edited field's caption; empty for a whole deleted or inserted row
    QString before;
    QString after;
};

// Captions of table's fields as the entry form of rtyp shows them (its display definitions).
QHash<QString, QString> FieldCaptions(Connection& connection, const QString& rtyp, const QString& table);

// The lines of document; definition is the log's definition of the document's type (for
// lookups and price columns); captions are read through connection.
std::vector<ChangeLine> DescribeChanges(const JsonNode& document, const TDBLog& definition,
                                        Connection& connection);

// A short account: how many rows were deleted, inserted and edited.
QString SummariseChanges(const JsonNode& document);

// The words for a command code of the sales order form.
QString CommandName(int rcmd);

} // namespace kx
