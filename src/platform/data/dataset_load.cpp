// Opening and closing a Dataset: rows from a query or a row source, fields from the layout.
#include "platform/data/dataset.h"
#include "platform/data/dataset_record.h"
#include "platform/data/field_value.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace kx {

// Fills columnSlot with the slot each source column is stored in, or -1 for a column to be
// skipped. Without stored fields it creates them from the layout, even if calculated fields exist.
// Otherwise the existing fields decide: each must find a column by name, and columns no field asks
// for are dropped.
void Dataset::BindLayout(const std::vector<FieldDef>& layout, std::vector<int>& columnSlot)
{
    columnSlot.assign(layout.size(), -1);
    if (dataFields_.empty()) {
        for (size_t i = 0; i < layout.size(); ++i) {
            const FieldDef& column = layout[i];
            // A column without a name is numbered from 1, so the third one becomes COLUMN3.
            const QString name = column.name.trimmed().isEmpty() ? QStringLiteral("COLUMN%1").arg(i + 1)
                                                                 : column.name;
            if (FindField(name))
                continue; // a second column of the same name is not reachable by name
            Field* f = NewField(name, column.type, FieldKind::Data, column.size);
            // Marks the field as belonging to this load, so that Close removes it and the next
            // load can bring other columns.
            f->fromLayout_ = true;
            columnSlot[i] = f->slot_;
        }
        return;
    }
    for (Field* f : dataFields_) {
        const auto column = std::find_if(layout.begin(), layout.end(), [f](const FieldDef& d) {
            return d.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (column == layout.end())
            throw DatasetError(Prefixed(QStringLiteral("Field '%1' not found").arg(f->FieldName())), f);
        columnSlot[size_t(column - layout.begin())] = f->slot_;
    }
}

void Dataset::Load(QSqlQuery& query)
{
    // Both checks come before the other overloads reach Close, so an unusable query leaves the
    // rows loaded earlier in place.
    if (!query.isActive())
        throw DatasetError(
            Prefixed(QStringLiteral("The query is not open: %1").arg(query.lastError().text())));
    if (!query.isSelect())
        throw DatasetError(Prefixed(QStringLiteral("The query returns no rows")));
    // A scrollable query may have been read already; a forward-only one goes on from where it is.
    bool more = query.isForwardOnly() ? (query.isValid() || query.next()) : query.first();
    bool first = true;
    Load(query.record(), [&](QVariantList& row) {
        // The query already stands on the first row when the callback is first called; advancing
        // then would lose that row.
        if (!first)
            more = query.next();
        first = false;
        if (!more) {
            // next() returns false at the end and on failure alike. Only the error tells them
            // apart, and without this check a broken read would pass for a shorter result.
            if (query.lastError().isValid())
                throw DatasetError(
                    Prefixed(QStringLiteral("Reading the rows failed: %1").arg(query.lastError().text())));
            return false;
        }
        const int n = int(row.size());
        for (int i = 0; i < n; ++i)
            row[i] = query.value(i);
        return true;
    });
}

void Dataset::Load(const QSqlRecord& layout, const RowSource& next)
{
    std::vector<FieldDef> defs;
    for (int i = 0; i < layout.count(); ++i) {
        const QSqlField column = layout.field(i);
        const FieldType type = field_value::TypeOf(column.metaType(), column.length());
        // Drivers may report a negative length when it is unknown; that becomes 0, as for the
        // types without a length.
        const bool sized = (type == FieldType::String || type == FieldType::WideString)
            && column.length() > 0;
        defs.push_back(FieldDef{column.name(), type, sized ? column.length() : 0});
    }
    Load(defs, next);
}

void Dataset::Load(const std::vector<FieldDef>& layout, const RowSource& next)
{
    // Drops the old rows and the fields of the previous layout, without which BindLayout would
    // bind to those old fields.
    Close();
    std::vector<int> columnSlot;
    BindLayout(layout, columnSlot);
    const size_t width = dataFields_.size();
    // One type per source column, looked up once rather than for every row. It is the type of the
    // field, which may differ from that of the column.
    std::vector<FieldType> types(columnSlot.size(), FieldType::WideString);
    for (size_t c = 0; c < columnSlot.size(); ++c) {
        if (columnSlot[c] >= 0)
            types[c] = dataFields_[size_t(columnSlot[c])]->DataType();
    }
    QVariantList row;
    row.resize(qsizetype(layout.size()));
    try {
        while (next(row)) {
            Record record;
            record.id = nextId_++;
            record.seq = int(rows_.size());
            record.values.resize(width);
            // The callback may hand back a row of another length. Extra cells are ignored and
            // missing ones stay null.
            for (size_t c = 0; c < columnSlot.size() && c < size_t(row.size()); ++c) {
                const int slot = columnSlot[c];
                if (slot < 0)
                    continue;
                QVariant& v = record.values[size_t(slot)];
                v = std::move(row[qsizetype(c)]);
                field_value::Normalize(types[c], v);
            }
            rows_.push_back(std::move(record));
        }
    } catch (...) {
        // The state is still Inactive here, so removing the rows and the layout fields leaves the
        // dataset closed, with the fields defined beforehand intact.
        rows_.clear();
        std::erase_if(fields_, [](const auto& f) { return f->fromLayout_; });
        AssignSlots();
        throw;
    }
    FinishOpen();
}

void Dataset::CreateDataSet()
{
    Close();
    // Close has already removed fields that came from a layout, so a dataset that had no others
    // ends up here even if it was open with columns before.
    if (fields_.empty())
        throw DatasetError(Prefixed(QStringLiteral("The dataset has no fields")));
    FinishOpen();
}

void Dataset::FinishOpen()
{
    // Without rows there is no current position: cur_ is -1 and both ends are reported at once.
    // Otherwise the cursor starts on the first row.
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    modified_ = false;
    Changed();
    SetState(DatasetState::Browse);
    Notify(DataEvent::DatasetChange);
    Fire(AfterOpen);
    if (!rows_.empty())
        Fire(AfterScroll);
}

// Discards everything, including an open edit and cached updates that were not applied; nothing is
// posted on the way. BeforeClose is the last event that still sees the rows.
void Dataset::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose);
    rows_.clear();
    deleted_.clear();
    editBuffer_.clear();
    modified_ = false;
    cur_ = -1;
    restorePos_ = -1;
    bof_ = eof_ = true;
    // Set directly, while StateChange goes out further down, after the rows and layout fields are
    // gone.
    state_ = DatasetState::Inactive;
    std::erase_if(fields_, [](const auto& f) { return f->fromLayout_; });
    // dataFields_ still points at the fields just destroyed until this rebuilds it, so it has to
    // come before the notifications.
    AssignSlots();
    Changed();
    Notify(DataEvent::StateChange);
    Notify(DataEvent::DatasetChange);
    Fire(AfterClose);
}

} // namespace kx
