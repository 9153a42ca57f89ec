// The comparison of the snapshot with the saved rows, and storing the change document.
#include "framework/change_log/db_log.h"
#include "framework/change_log/log_fields.h"
#include "framework/change_log/rec_log_form.h"
#include "framework/core/msg_dialog.h"
#include "platform/data/connection.h"
#include "platform/format/decimal.h"

#include <QHash>

namespace kx {

namespace {

// One row's key as a text: exact and case-sensitive, like a locate without options.
QString RowKey(const QVariantList& row, const std::vector<int>& columns)
{
    // The texts of the key columns are joined in the order of columns, so two rows compare equal
    // only if both lists name the same fields in the same order. A null gets another mark than a
    // text: null gives \x1dN, while the text N gives \x1dVN. The marks also keep neighbouring
    // texts apart: AB, C gives \x1dVAB\x1dVC, but A, BC gives \x1dVA\x1dVBC.
    QString key;
    for (int column : columns) {
        const QVariant& value = row[column];
        if (value.isNull())
            key += QStringLiteral("\x1dN");
        else if (value.metaType() == QMetaType::fromType<format::Decimal>())
            key += QStringLiteral("\x1dD") + value.value<format::Decimal>().ToText();
        else
            key += QStringLiteral("\x1dV") + value.toString();
    }
    return key;
}

// Positions come back in the order of names. The snapshot and the saved table may hold their
// columns in different places, and their row keys still line up.
std::vector<int> ColumnIndexes(const Query& query, const QStringList& names, const QString& table)
{
    std::vector<int> indexes;
    for (const QString& name : names) {
        const int index = query.FieldIndex(name);
        // A missing key field stops the log with an error, since matching on the remaining fields
        // could pair the wrong rows.
        if (index < 0)
            throw ChangeLogError(QStringLiteral(u"異動記錄的鍵欄位不在資料表中。(%1.%2)").arg(table, name));
        indexes.push_back(index);
    }
    return indexes;
}

// Row positions by key; the first row wins, as a locate finds the first match.
QHash<QString, int> FirstKeyIndex(const Query& query, const std::vector<int>& keyColumns)
{
    QHash<QString, int> index;
    index.reserve(query.RecordCount());
    const auto& rows = query.Rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString key = RowKey(rows[size_t(i)], keyColumns);
        // A plain insert would replace the earlier position. Rows with the keys K1, K2, K1 give K1
        // at 0 and K2 at 1.
        if (!index.contains(key))
            index.insert(key, i);
    }
    return index;
}

// Takes every column of the row, because an inserted or deleted row has no counterpart to be
// compared with.
JsonNode RowToJson(const std::vector<ColumnInfo>& columns, const QVariantList& row)
{
    JsonNode object = JsonNode::Object();
    for (size_t i = 0; i < columns.size(); ++i)
        JsonAddField(object, columns[i], row[int(i)], false);
    return object;
}

bool ValuesDiffer(const QVariant& before, const QVariant& after)
{
    // Two nulls are equal, and a null against any value is a change, even if that value is 0.
    if (before.isNull() || after.isNull())
        return before.isNull() != after.isNull();
    return before != after;
}

// The before column of each after column: the snapshot was taken with Select *, so they
// normally stand in the same order; -1 for a column the snapshot lacks.
std::vector<int> MatchColumns(const std::vector<ColumnInfo>& beforeColumns,
                              const std::vector<ColumnInfo>& afterColumns)
{
    std::vector<int> match(afterColumns.size(), -1);
    for (size_t i = 0; i < afterColumns.size(); ++i) {
        // The same position is tried first, which spares the search when both lists agree. With A,
        // B, C before and A, C after, A matches at 0, C is not B and is searched for, and the
        // result is 0, 2.
        if (i < beforeColumns.size() && beforeColumns[i].name == afterColumns[i].name) {
            match[i] = int(i);
            continue;
        }
        for (size_t k = 0; k < beforeColumns.size(); ++k)
            if (beforeColumns[k].name == afterColumns[i].name)
                match[i] = int(k);
    }
    return match;
}

// Only changed columns, with key and must columns beside them; empty when nothing changed.
JsonNode CompareRows(const TTableLog& table, const std::vector<ColumnInfo>& beforeColumns,
                     const QVariantList& before, const std::vector<ColumnInfo>& afterColumns,
                     const QVariantList& after, const std::vector<int>& match)
{
    JsonNode edit = JsonNode::Object();
    // Most rows of a large document are unchanged: find that out before building anything.
    bool anyChange = false;
    // A blob column, or one the snapshot lacks, does not count as a change. The loop that builds
    // the result skips the same columns, so both must keep the same conditions.
    for (size_t i = 0; i < afterColumns.size() && !anyChange; ++i)
        anyChange = afterColumns[i].type != ColumnType::Blob && match[i] >= 0
            && ValuesDiffer(before[match[i]], after[int(i)]);
    if (!anyChange)
        return edit;
    JsonNode beforeJson = JsonNode::Object();
    JsonNode afterJson = JsonNode::Object();
    for (size_t i = 0; i < afterColumns.size(); ++i) {
        const ColumnInfo& column = afterColumns[i];
        const int b = match[i];
        if (column.type == ColumnType::Blob || b < 0)
            continue;
        const bool changed = ValuesDiffer(before[b], after[int(i)]);
        // An unchanged key or must column is added so that a reader can tell which row was edited.
        // With NN_D as a key field, a quantity going from 5 to 6 in item 3 gives NN_D 3 and 5
        // before, NN_D 3 and 6 after.
        const bool keyed = table.MustFields.contains(column.name) || table.MKeyFields.contains(column.name)
            || table.CKeyFields.contains(column.name);
        if (!changed && !keyed)
            continue;
        JsonAddField(afterJson, column, after[int(i)], true);
        // The old value is written with the snapshot's own column description, whose position can
        // differ from the one in the saved table.
        JsonAddField(beforeJson, beforeColumns[size_t(b)], before[b], true);
    }
    edit.Add(QStringLiteral("Before"), std::move(beforeJson));
    edit.Add(QStringLiteral("After"), std::move(afterJson));
    return edit;
}

JsonNode StringArray(const QStringList& list)
{
    JsonNode array = JsonNode::Array();
    for (const QString& item : list)
        array.Append(JsonNode::String(item));
    return array;
}

} // namespace

// For each table the same key condition reads the snapshot and the saved rows, and the two sets
// are matched by row key. A key found only in the snapshot is a deletion, one found only in the
// table an insertion, and one found in both a possible edit. A row whose key was changed therefore
// appears as a deletion and an insertion. Needs the snapshot tables to exist already.
JsonNode TDBLog::BuildLogJson()
{
    // The keys are checked before the conditions and the document are built from them.
    CheckKeys();
    TRecLog_f& holder = RecLog_f();
    holder.Bind(EditConnection());

    JsonNode document = JsonNode::Object();
    document.Add(QStringLiteral("RTYP"), JsonNode::String(RTYP));
    document.Add(QStringLiteral("RMode"), JsonNode::Integer(RMode));
    document.Add(QStringLiteral("RCmd"), JsonNode::Integer(RCmd));
    document.Add(QStringLiteral("RVer"), JsonNode::Integer(1));
    JsonNode keys = JsonNode::Array();
    for (const QVariant& value : KeyValues) {
        JsonNode key = JsonNode::Object();
        // Doubled like text values: a key ending in a backslash would otherwise escape the
        // closing quote and leave the document unreadable.
        key.Add(QStringLiteral("Value"),
                JsonNode::String(value.toString().replace(QLatin1Char('\\'), QStringLiteral("\\\\"))));
        keys.Append(std::move(key));
    }
    document.Add(QStringLiteral("KeyValues"), std::move(keys));

    bool modify = false;
    JsonNode tables = JsonNode::Array();
    for (const auto& entry : TableList) {
        const TTableLog& table = *entry;
        const QString where = BuildKeyWhere(table, true);
        Query& e1 = holder.qyE1;
        Query& e2 = holder.qyE2;
        // e1 holds the rows as they were at the snapshot, e2 the rows as they are now.
        e1.SetSQL(QStringLiteral("Select * from ") + TempTableName(table) + QStringLiteral(" Where ")
                  + where);
        e1.Open();
        e2.SetSQL(QStringLiteral("Select * from ") + table.Table + QStringLiteral(" Where ") + where);
        e2.Open();

        const std::vector<int> beforeKey = ColumnIndexes(e1, table.RowKeyFields(), table.Table);
        const std::vector<int> afterKey = ColumnIndexes(e2, table.RowKeyFields(), table.Table);
        const QHash<QString, int> beforeIndex = FirstKeyIndex(e1, beforeKey);
        const QHash<QString, int> afterIndex = FirstKeyIndex(e2, afterKey);
        const auto& beforeRows = e1.Rows();
        const auto& afterRows = e2.Rows();

        JsonNode deleted = JsonNode::Array();
        for (const QVariantList& row : beforeRows)
            if (!afterIndex.contains(RowKey(row, beforeKey)))
                deleted.Append(RowToJson(e1.Columns(), row));

        JsonNode inserted = JsonNode::Array();
        JsonNode edited = JsonNode::Array();
        const std::vector<int> columnMatch = MatchColumns(e1.Columns(), e2.Columns());
        // Holds the snapshot row for each saved row, with -1 for an inserted one. The first loop
        // fills it and the second builds the edits from it.
        std::vector<int> matches(afterRows.size(), -1);
        for (size_t i = 0; i < afterRows.size(); ++i) {
            const auto found = beforeIndex.constFind(RowKey(afterRows[i], afterKey));
            if (found == beforeIndex.constEnd())
                inserted.Append(RowToJson(e2.Columns(), afterRows[i]));
            else
                matches[i] = found.value();
        }
        for (size_t i = 0; i < afterRows.size(); ++i) {
            if (matches[i] < 0)
                continue;
            const QVariantList& before = beforeRows[size_t(matches[i])];
            // Mode 2 keeps both full rows of each matched pair without comparing them, so an
            // unchanged row is listed too. Other modes keep only the columns CompareRows picks.
            if (RMode == 2) {
                JsonNode edit = JsonNode::Object();
                edit.Add(QStringLiteral("Before"), RowToJson(e1.Columns(), before));
                edit.Add(QStringLiteral("After"), RowToJson(e2.Columns(), afterRows[i]));
                edited.Append(std::move(edit));
            } else {
                JsonNode edit = CompareRows(table, e1.Columns(), before, e2.Columns(), afterRows[i],
                                            columnMatch);
                // CompareRows returns an empty object for an unchanged row, and such a row is left
                // out.
                if (edit.Count() > 0)
                    edited.Append(std::move(edit));
            }
        }
        // Closed only after the last use of the rows, and before the next table takes the same two
        // queries.
        e1.Close();
        e2.Close();

        JsonNode object = JsonNode::Object();
        object.Add(QStringLiteral("Table"), JsonNode::String(table.Table));
        object.Add(QStringLiteral("Caption"), JsonNode::String(table.Caption));
        object.Add(QStringLiteral("MKeyFields"), StringArray(table.MKeyFields));
        object.Add(QStringLiteral("CKeyFields"), StringArray(table.CKeyFields));
        bool tableModify = false;
        // Empty parts get no entry, so a reader must accept that Delete, Insert or Edit is absent.
        // The pointer tells which name a part gets, and its content is moved into the document, so
        // the three arrays are not to be used afterwards.
        for (auto* part : {&deleted, &inserted, &edited}) {
            if (part->Count() == 0)
                continue;
            tableModify = true;
            object.Add(part == &deleted        ? QStringLiteral("Delete")
                           : part == &inserted ? QStringLiteral("Insert")
                                               : QStringLiteral("Edit"),
                       std::move(*part));
        }
        object.Add(QStringLiteral("Modify"), JsonNode::Bool(tableModify));
        // One table with a listed row is enough to mark the whole document as modified.
        modify = modify || tableModify;
        tables.Append(std::move(object));
    }
    document.Add(QStringLiteral("TableList"), std::move(tables));
    document.Add(QStringLiteral("Modify"), JsonNode::Bool(modify));
    // Kept in the object as well, so the result is known without reading the document.
    Modify = modify;
    return document;
}

// Expects the new rows to be written already, since the comparison reads them from the tables. An
// error from the build or the insert goes to the caller, whose transaction can then be rolled
// back.
void TDBLog::RecUpdate()
{
    // The whole document is built before anything is written, and goes in with one insert:
    // a failure on the way leaves no partial document behind.
    const QString text = WriteJson(BuildLogJson());
    // An empty RID is told to the user and ends the call without an exception, so the caller does
    // not learn from the call that nothing was stored.
    if (RID.isEmpty()) {
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"RID 不可空白!"), {}, QStringLiteral("001"));
        return;
    }
    Query& rd = RecLog_f().qyRD;
    // The insert also takes place when Modify is false; a caller that wants no such document has
    // to decide that before the call, as the sales order form does by logging only with updates
    // pending.
    rd.SetSQL(QStringLiteral("insert into RCLD (COMP_RD, RID_RD, RTYP_RD, TXT_RD) "
                             "values (:COMP_RD, :RID_RD, :RTYP_RD, :TXT_RD)"));
    rd.ParamByName(QStringLiteral("COMP_RD")).SetAsWideString(Comp);
    rd.ParamByName(QStringLiteral("RID_RD")).SetAsWideString(RID);
    rd.ParamByName(QStringLiteral("RTYP_RD")).SetAsWideString(RTYP);
    rd.ParamByName(QStringLiteral("TXT_RD")).SetAsWideMemo(text);
    rd.ExecSQL();
}

} // namespace kx
