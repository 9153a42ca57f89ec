// Browse, edit and insert states of a Dataset: Edit, Insert, Append, Post, Cancel, Delete.
#include "platform/data/dataset.h"
#include "platform/data/dataset_record.h"
#include "platform/data/field_value.h"

#include <algorithm>

namespace kx {

// Editing works on a copy: the stored row keeps its values until Post, which is what lets Cancel
// simply drop the buffer. A call while already editing or inserting changes nothing.
void Dataset::Edit()
{
    CheckActive();
    if (Editing())
        return;
    // With no row to edit, the call turns into an insert, so callers can end up in Insert state.
    if (rows_.empty()) {
        Insert();
        return;
    }
    Fire(BeforeEdit);
    editBuffer_ = rows_[size_t(cur_)].values;
    modified_ = false;
    SetState(DatasetState::Edit);
    calcValid_ = false;
    Notify(DataEvent::RecordChange);
    Fire(AfterEdit);
}

void Dataset::Insert()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    // cur_ is -1 in an empty dataset, hence the lower bound of 0. Otherwise the new row takes the
    // current position and pushes the current row down.
    BeginInsert(std::max(cur_, 0));
}

void Dataset::Append()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    // Count() is read after CheckBrowseMode, which may have cancelled an earlier insert and
    // removed its row.
    BeginInsert(Count());
}

// The new row sits in the rows from the start so grids draw it where it will be; searches
// skip it until it is posted.
void Dataset::BeginInsert(int pos)
{
    // Kept so that Cancel, or a failing OnNewRecord, can put the cursor back where the user was.
    restorePos_ = cur_;
    Record record;
    record.id = nextId_++;
    record.status = UpdateStatus::Inserted;
    record.values.resize(dataFields_.size());
    rows_.insert(rows_.begin() + pos, std::move(record));
    Changed();
    editBuffer_.assign(dataFields_.size(), QVariant());
    // DefGetPrev: the new row starts with the value of the row the user was on, wherever the
    // new row goes (an inserted row pushes that row down by one).
    if (restorePos_ >= 0 && restorePos_ < Count() - 1) {
        // With five rows and the user on row 2, Insert puts the new row at 2 and the previous one
        // is read at 3. Append puts the new row at 5 and the previous one is still at 2.
        const Record& previous = rows_[size_t(restorePos_ >= pos ? restorePos_ + 1 : restorePos_)];
        for (Field* f : dataFields_) {
            if (f->DefGetPrev())
                editBuffer_[size_t(f->slot_)] = previous.values[size_t(f->slot_)];
        }
    }
    cur_ = pos;
    bof_ = eof_ = false;
    modified_ = false;
    SetState(DatasetState::Insert);
    try {
        Fire(OnNewRecord);
    } catch (...) {
        // The row is erased before Count() is used, so the cursor is limited by the old number of
        // rows. In a dataset that was empty this gives -1 again.
        rows_.erase(rows_.begin() + pos);
        cur_ = std::min(restorePos_, Count() - 1);
        restorePos_ = -1;
        editBuffer_.clear();
        Changed();
        SetState(DatasetState::Browse);
        Notify(DataEvent::DatasetChange);
        throw;
    }
    // Values assigned by OnNewRecord are defaults and not user input. Clearing the flag again lets
    // CheckBrowseMode cancel a new row nobody touched instead of posting it.
    modified_ = false;
    Notify(DataEvent::DatasetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

// Checks the edit buffer, not the stored row, so it has to run before Post moves the buffer away.
// In a text field an empty string counts as missing just like null. The field goes along with the
// error as its culprit.
void Dataset::CheckRequired()
{
    for (Field* f : dataFields_) {
        if (!f->Required())
            continue;
        const QVariant& v = editBuffer_[size_t(f->slot_)];
        if (v.isNull() || (f->IsText() && v.toString().isEmpty()))
            throw DatasetError(
                Prefixed(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel())), f);
    }
}

void Dataset::Post()
{
    CheckActive();
    UpdateRecord();
    Fire(BeforePost);
    CheckRequired();
    Record& r = rows_[size_t(cur_)];
    if (state_ == DatasetState::Edit) {
        // A post that changes no value leaves the status alone, so the row does not become an
        // update to send.
        bool differs = false;
        for (Field* f : dataFields_) {
            const size_t s = size_t(f->slot_);
            if (!field_value::Same(f->DataType(), editBuffer_[s], r.values[s])) {
                differs = true;
                break;
            }
        }
        if (differs) {
            // Only the first change saves the original. A value going from 5 to 6 and then to 7
            // over two posts keeps 5 as the original. A row that is still Inserted stays Inserted
            // and gets no original.
            if (r.status == UpdateStatus::Unmodified) {
                r.original = std::make_unique<std::vector<QVariant>>(std::move(r.values));
                r.status = UpdateStatus::Modified;
            }
            r.values = std::move(editBuffer_);
        }
    } else {
        r.values = std::move(editBuffer_);
    }
    editBuffer_.clear();
    modified_ = false;
    restorePos_ = -1;
    Changed();
    SetState(DatasetState::Browse);
    Notify(DataEvent::DatasetChange);
    Fire(AfterPost);
}

void Dataset::Cancel()
{
    if (!Active())
        return;
    // Taken before the buffer is dropped, and also in browse state, where Cancel otherwise does
    // nothing.
    CopyCurrentInto(&Field::cancelValue_);
    if (!Editing())
        return;
    const bool wasInsert = state_ == DatasetState::Insert;
    Fire(BeforeCancel);
    if (wasInsert) {
        Fire(BeforeScroll);
        rows_.erase(rows_.begin() + cur_);
        // The new row is gone by now, so restorePos_ fits the old numbering again. If there was no
        // current row but rows exist, the cursor goes to the first one.
        cur_ = std::min(restorePos_, Count() - 1);
        if (cur_ < 0 && !rows_.empty())
            cur_ = 0;
        bof_ = eof_ = rows_.empty();
    }
    editBuffer_.clear();
    modified_ = false;
    restorePos_ = -1;
    Changed();
    SetState(DatasetState::Browse);
    // Cancelling an insert removes a row from the list, while cancelling an edit affects just the
    // current record.
    Notify(wasInsert ? DataEvent::DatasetChange : DataEvent::RecordChange);
    Fire(AfterCancel);
    if (wasInsert)
        Fire(AfterScroll);
}

void Dataset::Delete()
{
    CheckActive();
    // A row that was never posted has nothing to delete, so cancelling the insert is enough.
    if (state_ == DatasetState::Insert) {
        CopyCurrentInto(&Field::deleteValue_);
        Cancel();
        return;
    }
    if (RecordCount() == 0)
        throw DatasetError(Prefixed(QStringLiteral("Cannot perform this operation on an empty dataset")));
    CopyCurrentInto(&Field::deleteValue_);
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    Record& r = rows_[size_t(cur_)];
    // Rows added since the last load or commit leave no trace when deleted. For the others the
    // original values are kept if there are any, because the keys may have been edited since. This
    // must come before the erase, which ends the life of r.
    if (r.status != UpdateStatus::Inserted)
        deleted_.push_back(
            DeletedRecord{r.id, r.seq, r.original ? std::move(*r.original) : std::move(r.values)});
    rows_.erase(rows_.begin() + cur_);
    editBuffer_.clear();
    modified_ = false;
    // Deleting the last of five rows moves the cursor from 4 to 3; deleting the only row leaves it
    // at -1.
    if (cur_ >= Count())
        cur_ = Count() - 1;
    bof_ = eof_ = rows_.empty();
    Changed();
    SetState(DatasetState::Browse);
    Notify(DataEvent::DatasetChange);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

// Values go to the data fields in field list order, which MoveField can change, and other kinds
// are skipped. With fields A, a calculated B and C, the values 1 and 2 land in A and C. Surplus
// values are ignored, and fields without a value keep what the new row started with.
void Dataset::AppendRecord(const QVariantList& values)
{
    Append();
    try {
        int i = 0;
        for (const auto& f : fields_) {
            if (i >= values.size())
                break;
            if (f->Kind() == FieldKind::Data)
                SetFieldValue(*f, values[i++]);
        }
        Post();
    } catch (...) {
        // Post may also fail after the row is stored, for example in an AfterPost handler. The
        // state is then Browse and the row stays.
        if (Editing())
            Cancel();
        throw;
    }
}

// Ends an open edit before another operation goes on. modified_ is read after UpdateRecord so that
// changes it brings in still count. A Post that throws, say for an empty required field, also
// stops the calling operation.
void Dataset::CheckBrowseMode()
{
    CheckActive();
    if (!Editing())
        return;
    UpdateRecord();
    if (modified_)
        Post();
    else
        Cancel();
}

} // namespace kx
