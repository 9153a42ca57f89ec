// Cached updates of a Dataset: applying inserted, modified and deleted rows to a table as
// parameterised statements, committing and cancelling the cache.
#include "platform/data/dataset.h"
#include "platform/data/dataset_record.h"
#include "platform/data/dataset_update_sql.h"
#include "platform/data/field_value.h"
#include "platform/data/query_param.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace kx {

// An unknown table yields an empty list, since QSqlDatabase::record then returns an empty record.
// ApplyUpdates reads an empty list as "do not filter by column", not as "no columns".
QStringList TableColumns(const QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    const QSqlRecord layout = db.record(table);
    for (int i = 0; i < layout.count(); ++i)
        columns << layout.fieldName(i);
    return columns;
}

// True when a row was deleted, or when a row other than the one at PendingRow() is inserted or
// modified. The index is worked out from the element's address, which relies on rows_ being
// contiguous.
bool Dataset::UpdatesPending() const
{
    if (!deleted_.empty())
        return true;
    return std::any_of(rows_.begin(), rows_.end(), [this](const Record& r) {
        return r.status != UpdateStatus::Unmodified && &r - rows_.data() != PendingRow();
    });
}

UpdateStatus Dataset::RecordStatus() const
{
    if (!Active() || cur_ < 0)
        return UpdateStatus::Unmodified;
    return rows_[size_t(cur_)].status;
}

// Turns the cache into statements and hands them to run one by one, without changing the cache. A
// throw can come after some statements have run, so the caller supplies the transaction and calls
// CommitUpdates once everything has succeeded; the overload taking a QSqlDatabase does both.
void Dataset::ApplyUpdates(const QString& table, const QString& keyFields, const StatementRunner& run,
                           const QStringList& tableColumns)
{
    CheckActive();
    CheckBrowseMode();
    CheckSqlIdentifier(table);
    QList<Field*> keys;
    if (!keyFields.trimmed().isEmpty())
        keys = FieldList(keyFields);
    QStringList keyNames;
    for (Field* k : keys) {
        // keyValues indexes a row's stored values by slot_. For calculated and lookup fields slot_
        // counts positions in a different array, so such a key would pick an unrelated column.
        if (k->Kind() != FieldKind::Data)
            throw DatasetError(
                Prefixed(QStringLiteral("Key field '%1' is not a data field").arg(k->FieldName())), k);
        keyNames << k->FieldName();
    }
    // A field that came from a joined table is left out when the target table has no column of
    // that name. Key fields are not filtered here: they still identify the row when they are not
    // written themselves.
    std::vector<Field*> written;
    for (Field* f : dataFields_) {
        if (f->InUpdate()
            && (tableColumns.isEmpty() || tableColumns.contains(f->FieldName(), Qt::CaseInsensitive)))
            written.push_back(f);
    }
    const bool changesRows = !deleted_.empty()
        || std::any_of(rows_.begin(), rows_.end(),
                       [](const Record& r) { return r.status == UpdateStatus::Modified; });
    // Inserts need no WHERE clause, so a cache holding just new rows may be applied without keys.
    if (changesRows && keys.isEmpty())
        throw DatasetError(
            Prefixed(QStringLiteral("Writing changed or deleted rows to %1 needs key fields").arg(table)));

    auto keyValues = [&](const std::vector<QVariant>& values) {
        QVariantList list;
        for (Field* k : keys)
            list << values[size_t(k->slot_)];
        return list;
    };
    // Zero touched rows means the key no longer matches. A driver that cannot tell reports -1,
    // which passes as success.
    auto execute = [&](const SqlStatement& statement, bool mustTouchRow) {
        const int touched = run(statement.text, statement.values);
        if (mustTouchRow && touched == 0)
            throw DatasetError(Prefixed(QStringLiteral("A row of %1 was changed or deleted by someone else; "
                                                       "nothing was saved")
                                            .arg(table)));
    };

    // Deletes first, so a row deleted and inserted again under the same key can be saved.
    for (const DeletedRecord& d : deleted_)
        execute(DeleteStatement(table, keyNames, keyValues(d.values)), true);
    for (const Record& r : rows_) {
        if (r.status != UpdateStatus::Modified)
            continue;
        // Just the columns that differ from the original are set. The WHERE clause uses the
        // original key, so changing a key from 5 to 7 gives SET key = 7 WHERE key = 5 and still
        // finds the stored row.
        QStringList columns;
        QVariantList values;
        for (Field* f : written) {
            const size_t s = size_t(f->slot_);
            if (!field_value::Same(f->DataType(), (*r.original)[s], r.values[s])) {
                columns << f->FieldName();
                values << r.values[s];
            }
        }
        // A row edited back to its original values has no differing columns and sends nothing,
        // though its status is still Modified.
        if (!columns.isEmpty())
            execute(UpdateStatement(table, columns, values, keyNames, keyValues(*r.original)), true);
    }
    for (const Record& r : rows_) {
        if (r.status != UpdateStatus::Inserted)
            continue;
        // Null values are omitted so that the table's own column defaults can apply. A row with
        // nothing but nulls ends up as INSERT ... DEFAULT VALUES.
        QStringList columns;
        QVariantList values;
        for (Field* f : written) {
            const QVariant& v = r.values[size_t(f->slot_)];
            if (!v.isNull()) {
                columns << f->FieldName();
                values << v;
            }
        }
        execute(InsertStatement(table, columns, values), false);
    }
}

// Saves everything or nothing. The cache is marked clean after the database commit has succeeded,
// so after a failure the pending changes are still there and can be applied again.
void Dataset::ApplyUpdates(QSqlDatabase db, const QString& table, const QString& keyFields)
{
    CheckActive();
    CheckBrowseMode();
    if (!UpdatesPending())
        return;
    if (!db.isOpen())
        throw DatasetError(Prefixed(QStringLiteral("The database connection is not open")));
    CheckSqlIdentifier(table);
    const QStringList tableColumns = TableColumns(db, table);
    if (!db.transaction())
        throw DatasetError(
            Prefixed(QStringLiteral("Cannot start a transaction: %1").arg(db.lastError().text())));
    try {
        ApplyUpdates(table, keyFields, SqlStatementRunner(db), tableColumns);
    } catch (...) {
        // Undo the statements already run, then pass the original error on; CommitUpdates is
        // skipped.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // Read the error before rolling back, because the rollback can replace lastError().
        const QString error = db.lastError().text();
        db.rollback();
        throw DatasetError(Prefixed(QStringLiteral("Saving to %1 failed: %2").arg(table, error)));
    }
    CommitUpdates();
}

// Makes the present rows the new baseline without touching a database. Renumbering seq gives
// CancelUpdates the order to restore to, and the row at PendingRow() gets a number too but keeps
// its status and original values.
void Dataset::CommitUpdates()
{
    const int pending = PendingRow();
    for (int i = 0; i < Count(); ++i) {
        Record& r = rows_[size_t(i)];
        r.seq = i;
        if (i == pending)
            continue;
        r.status = UpdateStatus::Unmodified;
        r.original.reset();
    }
    deleted_.clear();
}

void Dataset::CancelUpdates()
{
    CheckActive();
    if (Editing())
        Cancel();
    // Taken before rows are removed and sorted, since cur_ is a plain index and would point to
    // another row afterwards.
    const Bookmark current = GetBookmark();
    std::erase_if(rows_, [](const Record& r) { return r.status == UpdateStatus::Inserted; });
    for (Record& r : rows_) {
        if (r.status == UpdateStatus::Modified) {
            r.values = std::move(*r.original);
            r.original.reset();
            r.status = UpdateStatus::Unmodified;
        }
    }
    // Deleted rows go back where they were at the last load or commit.
    for (DeletedRecord& d : deleted_) {
        // The id is carried over along with seq, so the restored row keeps its identity.
        Record r;
        r.id = d.id;
        r.seq = d.seq;
        r.values = std::move(d.values);
        rows_.push_back(std::move(r));
    }
    deleted_.clear();
    // Restored rows were appended at the end: with seq 0, 1, 2 and row 1 deleted, the list is now
    // 0, 2, 1 and sorting brings back 0, 1, 2.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Record& a, const Record& b) { return a.seq < b.seq; });
    const int pos = FindBookmark(current);
    // The bookmarked row may be gone, for example when it was an inserted one. The old index is
    // then clamped: 4 with three rows left becomes 2, and with no rows the result is -1.
    cur_ = pos >= 0 ? pos : std::min(std::max(cur_, 0), Count() - 1);
    bof_ = eof_ = rows_.empty();
    Changed();
    Notify(DataEvent::DatasetChange);
}

Dataset::StatementRunner SqlStatementRunner(QSqlDatabase db)
{
    // The connection handle is captured by value, so the returned function does not depend on the
    // caller's variable staying alive.
    return [db](const QString& sql, const QVariantList& values) {
        QSqlQuery query(db);
        if (!query.prepare(sql))
            throw DatasetError(QStringLiteral("%1\n%2").arg(query.lastError().text(), sql));
        const bool sqlite = db.driverName().startsWith(QStringLiteral("QSQLITE"));
        for (qsizetype i = 0; i < values.size(); ++i) {
            QueryParam param;
            param.SetValue(values[i]);
            // Value 0 is bound to :P1, value 1 to :P2, matching the names in the statement text.
            query.bindValue(u':' + PlaceholderName(int(i)), param.BoundValue(sqlite));
        }
        if (!query.exec())
            throw DatasetError(QStringLiteral("%1\n%2").arg(query.lastError().text(), sql));
        return query.numRowsAffected();
    };
}

} // namespace kx
