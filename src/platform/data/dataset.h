#pragma once
// The in-memory data set every form works on: rows loaded from a query, a cursor with record
// numbers, browse/edit/insert states, locate and bookmarks, calculated and lookup fields, and
// cached updates written back as parameterised statements. Data-aware controls follow it
// through DataSource.
#include "platform/data/dataset_error.h"
#include "platform/data/field.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class QSqlRecord;

namespace kx {

class DataSource;

// CalcFields is the state while OnCalcFields runs: fields read the row being calculated and
// only calculated fields may be assigned.
enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

enum class UpdateStatus { Unmodified, Modified, Inserted };

// What a Dataset tells its DataSources.
enum class DataEvent { StateChange, FieldChange, RecordChange, DatasetChange, Scroll, UpdateData };

// One column of a row source's layout.
struct FieldDef {
    QString name;
    FieldType type = FieldType::WideString;
    int size = 0;
};

// A record's identity; it stays valid while other rows are inserted or deleted.
struct Bookmark {
    quint64 id = 0;
    int hint = -1; // where the record was when the bookmark was taken
    bool IsNull() const { return id == 0; }
};

class Dataset : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Dataset&)>;
    // Fills row with the next row's values in layout order; false at the end.
    using RowSource = std::function<bool(QVariantList& row)>;
    // Runs one statement with values[i] bound to the placeholder :P<i+1>; returns the rows it
    // touched (-1 unknown) and throws on failure.
    using StatementRunner = std::function<int(const QString& sql, const QVariantList& values)>;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // --- Fields. Definitions change only while the dataset is closed.
    Field* AddField(const QString& name, FieldType type, int size = 0);
    Field* AddCalcField(const QString& name, FieldType type, int size = 0);
    Field* AddLookupField(const QString& name, FieldType type, const QString& keyFields,
                          Dataset* lookupDataSet, const QString& lookupKeyFields,
                          const QString& lookupResultField, int size = 0);
    void RemoveField(Field* field);
    int FieldCount() const { return int(fields_.size()); }
    Field* Fields(int index) const;
    Field* FindField(const QString& name) const; // case-insensitive
    Field* FieldByName(const QString& name) const; // throws when missing
    QList<Field*> FieldList(const QString& names) const; // "A;B"

    // --- Opening. Without data fields defined, one field per column is made from the layout;
    // defined data fields take the column of the same name. A forward-only query loads fastest.
    void Load(QSqlQuery& query);
    void Load(const QSqlRecord& layout, const RowSource& next);
    void Load(const std::vector<FieldDef>& layout, const RowSource& next);
    // Opens an empty in-memory table on the defined fields.
    void CreateDataSet();
    // Drops the rows and any unapplied updates.
    void Close();
    bool Active() const { return state_ != DatasetState::Inactive; }
    DatasetState State() const;

    // --- Cursor. Record numbers start at 1; 0 on an empty dataset.
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const;
    // Out-of-range numbers leave the cursor where it is.
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // A value, or the display text, of any row without moving the cursor (what a grid draws).
    QVariant RecordValue(int recNo, const Field& field) const;
    // A data field's value in any row without a copy, for a walk over many rows; null for
    // calculated and lookup fields and record numbers out of range. Valid until the dataset
    // changes.
    const QVariant* StoredValue(int recNo, const Field& field) const;
    QString RecordText(int recNo, const Field& field) const;

    // --- Editing. Edit on an empty dataset starts a new row; Insert puts the new row before
    // the current one, Append after the last.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Appends and posts one row: values go to the data fields in field order. On an error the
    // row is dropped and the error raised.
    void AppendRecord(const QVariantList& values);
    bool Modified() const { return modified_; }
    // Asks the linked controls to write pending input into the record.
    void UpdateRecord();
    // Posts a modified record, cancels an unmodified one.
    void CheckBrowseMode();

    // --- Searching. Exact, case-sensitive; several fields as "A;B" with a QVariantList.
    bool Locate(const QString& keyFields, const QVariant& keyValues);
    // The result field(s) of the first matching row (a QVariantList for "A;B"), null when none.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) const;

    Bookmark GetBookmark() const;
    void GotoBookmark(const Bookmark& bookmark);
    bool BookmarkValid(const Bookmark& bookmark) const;

    // --- Controls: linked DataSources hear nothing until the last EnableControls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- Cached updates.
    bool UpdatesPending() const;
    UpdateStatus RecordStatus() const;
    // Writes deletes, then updates, then inserts to table through run; key fields as "A;B".
    // Updates and deletes that touch no row fail: the row was changed or deleted meanwhile.
    // Inserts leave out null columns so the table's defaults apply.
    // Fields with InUpdate false, and when tableColumns is given the fields that are not among
    // them (columns the query computes), are not written.
    // The cache is kept: CommitUpdates once the caller's transaction is committed.
    void ApplyUpdates(const QString& table, const QString& keyFields, const StatementRunner& run,
                      const QStringList& tableColumns = {});
    // The same inside a transaction of db, limited to the table's columns; commits and clears
    // the cache on success.
    void ApplyUpdates(QSqlDatabase db, const QString& table, const QString& keyFields);
    void CommitUpdates();
    void CancelUpdates();

    // Handlers, as the forms assign them; a caller may take one out while it walks the rows.
    Event BeforeScroll, AfterScroll;
    Event BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    Event OnCalcFields, AfterOpen, BeforeClose, AfterClose;

private:
    friend class Field;
    friend class DataSource;
    struct Record;
    struct DeletedRecord;
    struct CalcContext;
    class LocateIndex;

    // fields
    Field* NewField(const QString& name, FieldType type, FieldKind kind, int size);
    void CheckInactive() const;
    void CheckActive() const;
    void AssignSlots();
    void MoveField(Field* field, int index);
    void BindLayout(const std::vector<FieldDef>& layout, std::vector<int>& columnSlot);
    void FinishOpen();

    // values
    QVariant FieldValue(const Field& field) const;
    void SetFieldValue(Field& field, const QVariant& value);
    void SetLookupValue(Field& field, const QVariant& value);
    const std::vector<QVariant>& CurrentValues() const;
    void EnsureCalculated() const;
    void Calculate(int pos, const std::vector<QVariant>& values, std::vector<QVariant>& out) const;
    QVariant RowValue(int pos, const Field& field) const;
    QVariant ResolveLookup(const Field& field) const;

    // cursor and state
    int Count() const;
    bool Editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    int PendingRow() const { return state_ == DatasetState::Insert ? cur_ : -1; }
    void ScrollTo(int pos);
    void SetState(DatasetState state);
    void BeginInsert(int pos);
    void CopyCurrentInto(QVariant Field::*slot);
    void CheckRequired();
    void Changed();
    void Fire(const Event& handler);
    void Notify(DataEvent event, Field* field = nullptr);
    int FindBookmark(const Bookmark& bookmark) const;
    QString Prefixed(const QString& message) const;

    // search
    std::vector<QVariant> SearchKeys(const QList<Field*>& fields, const QVariant& keyValues,
                                     bool& convertible) const;
    int FindRow(const QList<Field*>& fields, const std::vector<QVariant>& keys) const;

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Field*> dataFields_;
    std::vector<Field*> calcFields_;
    std::vector<Record> rows_;
    std::vector<DeletedRecord> deleted_;
    quint64 nextId_ = 1;
    int cur_ = -1;
    int restorePos_ = -1; // where an insert returns to when cancelled
    bool bof_ = true;
    bool eof_ = true;
    DatasetState state_ = DatasetState::Inactive;
    std::vector<QVariant> editBuffer_;
    bool modified_ = false;

    mutable std::vector<QVariant> calcBuffer_;
    mutable bool calcValid_ = false;
    mutable int otherCalcPos_ = -1; // one cached row of calculated values for grids
    mutable std::vector<QVariant> otherCalc_;
    mutable const CalcContext* calc_ = nullptr;
    mutable QHash<QString, std::shared_ptr<LocateIndex>> locateIndexes_;

    int disableCount_ = 0;
    DatasetState disabledState_ = DatasetState::Inactive;
    QList<DataSource*> sources_;
};

// The statement runner of ApplyUpdates for a Qt SQL connection. On SQLite, date-times and
// Booleans are bound in the form the framework connection stores them.
Dataset::StatementRunner SqlStatementRunner(QSqlDatabase db);

// The columns of a table as the connection reports them; empty when it cannot tell.
QStringList TableColumns(const QSqlDatabase& db, const QString& table);

} // namespace kx
