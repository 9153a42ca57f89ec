// The cursor of a Dataset, its state, bookmarks and what its DataSources hear.
#include "platform/data/dataset.h"

#include "platform/data/data_source.h"
#include "platform/data/dataset_record.h"

namespace kx {

Dataset::Dataset(QObject* parent) : QObject(parent) { }

Dataset::~Dataset()
{
    // Handlers reached through DatasetGone may relink sources, so the loop walks a copy and the
    // member is emptied first.
    const QList<DataSource*> sources = sources_;
    sources_.clear();
    for (DataSource* s : sources)
        s->DatasetGone();
}

DatasetState Dataset::State() const
{
    return calc_ && calc_->calculating ? DatasetState::CalcFields : state_;
}

int Dataset::Count() const { return int(rows_.size()); }

// A row being inserted already sits in rows_ but is not counted until posted: with 3 posted rows
// and one pending, Count gives 4 and this gives 3.
int Dataset::RecordCount() const { return Count() - (PendingRow() >= 0 ? 1 : 0); }

// While a row is being calculated its own number is reported, not the cursor's. With no current
// row cur_ is -1, which gives 0.
int Dataset::RecNo() const
{
    if (calc_)
        return calc_->pos + 1;
    return cur_ + 1;
}

void Dataset::SetRecNo(int recNo)
{
    CheckActive();
    // Runs before the range test because posting or cancelling can change both the number of rows
    // and the cursor.
    CheckBrowseMode();
    if (recNo < 1 || recNo > Count() || recNo == cur_ + 1)
        return;
    Fire(BeforeScroll);
    ScrollTo(recNo - 1);
    Fire(AfterScroll);
}

void Dataset::First()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    ScrollTo(rows_.empty() ? -1 : 0);
    // Set after ScrollTo, which clears both flags. An empty dataset ends up with both true.
    bof_ = true;
    eof_ = rows_.empty();
    Fire(AfterScroll);
}

void Dataset::Last()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    ScrollTo(Count() - 1);
    eof_ = true;
    bof_ = rows_.empty();
    Fire(AfterScroll);
}

// Scroll handlers run on every call, as the forms expect, even when the cursor cannot move.
int Dataset::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    int moved = 0;
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        const int from = cur_;
        // Widened so that a very large distance cannot overflow. With 5 rows, cur_ 3 and distance
        // 4, the target 7 is cut to 4, eof_ becomes true and 1 is returned.
        long long target = static_cast<long long>(cur_) + distance;
        bool hitEnd = false;
        bool hitStart = false;
        if (target >= Count()) {
            target = Count() - 1;
            hitEnd = true;
        }
        // Must follow the upper check: on an empty dataset that one has already made the target
        // -1, and this one keeps it there.
        if (target < 0) {
            target = rows_.empty() ? -1 : 0;
            hitStart = true;
        }
        ScrollTo(int(target));
        bof_ = hitStart || rows_.empty();
        eof_ = hitEnd || rows_.empty();
        moved = cur_ - from;
    }
    Fire(AfterScroll);
    return moved;
}

void Dataset::ScrollTo(int pos)
{
    // The flags are cleared even when the position stays the same; callers that reach an end set
    // them again afterwards.
    bof_ = eof_ = false;
    if (pos == cur_)
        return;
    cur_ = pos;
    calcValid_ = false;
    Notify(DataEvent::Scroll);
}

QVariant Dataset::RecordValue(int recNo, const Field& field) const
{
    if (field.DataSet() != this || !Active() || recNo < 1 || recNo > Count())
        return {};
    return RowValue(recNo - 1, field);
}

const QVariant* Dataset::StoredValue(int recNo, const Field& field) const
{
    if (field.DataSet() != this || field.Kind() != FieldKind::Data || !Active() || recNo < 1
        || recNo > Count())
        return nullptr;
    const int pos = recNo - 1;
    // The current row is read through CurrentValues, other rows straight from rows_. During a
    // calculation every row comes from rows_.
    const std::vector<QVariant>& values = pos == cur_ && !calc_ ? CurrentValues() : rows_[size_t(pos)].values;
    return &values[size_t(field.slot_)];
}

void Dataset::SetState(DatasetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Notify(DataEvent::StateChange);
}

// Anything that changes rows or their order voids the search indexes and calculated values.
void Dataset::Changed()
{
    calcValid_ = false;
    otherCalcPos_ = -1;
    locateIndexes_.clear();
}

void Dataset::Fire(const Event& handler)
{
    if (handler)
        handler(*this);
}

// Events raised while controls are disabled are dropped, not queued; EnableControls makes up for
// them with one refresh.
void Dataset::Notify(DataEvent event, Field* field)
{
    if (disableCount_ > 0)
        return;
    const QList<DataSource*> sources = sources_;
    for (DataSource* s : sources) {
        // A handler may unlink or destroy a source later in the copied list, so each one is
        // checked against the live list before it is called.
        if (sources_.contains(s))
            s->DatasetEvent(event, field);
    }
}

void Dataset::DisableControls()
{
    // Only the outermost call records the state, so nested calls do not overwrite what the
    // controls last saw.
    if (disableCount_++ == 0)
        disabledState_ = state_;
}

void Dataset::EnableControls()
{
    // A surplus call is ignored, which keeps the count from going below zero.
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    // One refresh for everything that happened while the controls were asleep.
    if (disabledState_ != state_)
        Notify(DataEvent::StateChange);
    Notify(DataEvent::DatasetChange);
}

void Dataset::UpdateRecord()
{
    if (!Editing())
        throw DatasetError(Prefixed(QStringLiteral("Dataset not in edit or insert mode")));
    Notify(DataEvent::UpdateData);
}

Bookmark Dataset::GetBookmark() const
{
    if (!Active() || cur_ < 0)
        return {};
    return Bookmark{rows_[size_t(cur_)].id, cur_};
}

int Dataset::FindBookmark(const Bookmark& bookmark) const
{
    if (bookmark.IsNull())
        return -1;
    // The hint makes the usual case quick but is trusted only if the id matches. If a row above
    // was deleted, a record bookmarked at index 4 is found by the scan at index 3.
    if (bookmark.hint >= 0 && bookmark.hint < Count() && rows_[size_t(bookmark.hint)].id == bookmark.id)
        return bookmark.hint;
    for (int i = 0; i < Count(); ++i) {
        if (rows_[size_t(i)].id == bookmark.id)
            return i;
    }
    return -1;
}

bool Dataset::BookmarkValid(const Bookmark& bookmark) const
{
    return Active() && FindBookmark(bookmark) >= 0;
}

void Dataset::GotoBookmark(const Bookmark& bookmark)
{
    CheckActive();
    CheckBrowseMode();
    // Looked up only after CheckBrowseMode, which may move or remove rows. A missing record throws
    // before any scroll handler runs, leaving the cursor in place.
    const int pos = FindBookmark(bookmark);
    if (pos < 0)
        throw DatasetError(Prefixed(QStringLiteral("Record not found")));
    Fire(BeforeScroll);
    ScrollTo(pos);
    Fire(AfterScroll);
}

} // namespace kx
