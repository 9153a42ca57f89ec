// The grid find form's commands: reading the key, find next, find all with its hit list, and
// following a hit.
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/dialogs/grid_find_dialog.h"
#include "platform/data/dataset_connection.h"
#include "platform/data/query.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

namespace kx {

namespace {

constexpr int kHitTitleColor = 0x00C0C0C0; // silver, as 0x00BBGGRR

// An empty in-memory row set of a select that finds nothing, on the framework connection; its
// rows never go back to the table.
void OpenEmpty(Dataset& dataset, const QString& sql)
{
    // The query lives only for this call; LoadQuery fills the dataset from it, so the dataset must
    // not depend on it afterwards.
    dataset.Close();
    Query query(xDB);
    query.SetSQL(sql);
    query.Open();
    LoadQuery(dataset, query);
}

// Insert counts too, since a new row can hold unsaved input just as an edited one can.
bool Editing(const Dataset& dataset)
{
    return dataset.State() == DatasetState::Edit || dataset.State() == DatasetState::Insert;
}

// The hit list rebuilt in silence: it neither moves the target nor repaints row by row.
class QuietHits {
public:
    explicit QuietHits(Dataset& hits) : hits_(hits), follow_(std::move(hits.AfterScroll))
    {
        // Cleared explicitly because a moved-from handler is not guaranteed to be empty.
        hits_.AfterScroll = nullptr;
        hits_.DisableControls();
    }
    ~QuietHits()
    {
        hits_.AfterScroll = std::move(follow_);
        hits_.EnableControls();
    }
    // A copy would restore the handler and enable the controls a second time.
    QuietHits(const QuietHits&) = delete;
    QuietHits& operator=(const QuietHits&) = delete;

private:
    Dataset& hits_;
    Dataset::Event follow_;
};

void ShowNotFound()
{
    ShowMsg(QStringLiteral("I"), QStringLiteral(u"查無資料!"), QString(), QStringLiteral("001"));
}

// The wait cursor and the progress text of a long find all, taken back on every path.
class FindAllProgress {
public:
    explicit FindAllProgress(StatusBar* bar) : bar_(bar) { clock_.start(); }
    ~FindAllProgress()
    {
        // The override cursor is a stack, so restoring without having set one would remove a
        // cursor that belongs to someone else.
        if (!shown_)
            return;
        QApplication::restoreOverrideCursor();
        bar_->SetText(0, QString());
    }
    FindAllProgress(const FindAllProgress&) = delete;
    FindAllProgress& operator=(const FindAllProgress&) = delete;

    void Report(int done, int total)
    {
        // Short searches finish before the delay and show nothing, which avoids flicker.
        if (clock_.elapsed() < TGridFind_f::ProgressDelayMs)
            return;
        if (!shown_) {
            // Set once however many reports follow, so the single restore in the destructor
            // balances it.
            shown_ = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        // 50 of 200 shows 25%. The product is computed in 64 bits because done * 100 overflows an
        // int above about 21 million rows; a total of 0 shows 100%.
        bar_->SetText(0,
                      QStringLiteral(u"搜尋中... %1 / %2 筆 (%3%)")
                          .arg(done)
                          .arg(total)
                          .arg(total > 0 ? qint64(done) * 100 / total : 100));
        bar_->repaint();
        // Paints and timers only: the user's input waits until the search is done.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    StatusBar* bar_;
    QElapsedTimer clock_;
    bool shown_ = false;
};

} // namespace

// Shortens a hit's text to at most HitTextSize UTF-16 units for the TXT column. If the last unit
// kept would be the first half of a pair, the text ends one unit earlier.
QString TGridFind_f::HitText(const QString& text)
{
    if (text.size() <= HitTextSize)
        return text;
    // Never half a character: a pair of surrogates stays whole or goes.
    const int size = text.at(HitTextSize - 1).isHighSurrogate() ? HitTextSize - 1 : HitTextSize;
    return text.left(size);
}

// Needs plTop to exist, as the grid is placed below it. The grid starts hidden and FindAll shows
// it at the first successful search.
void TGridFind_f::BuildHitGrid()
{
    qyHits_.setObjectName(QStringLiteral("qyHits"));
    dsHits_.SetDataSet(&qyHits_);
    gdHits = Own(QStringLiteral("gdHits"), new DataGrid(this));
    gdHits->setGeometry(0, plTop->height(), width(), 200);
    SetControlAlign(gdHits, Align::Client);
    // Whole rows are selected and editing is off, so the list serves only for choosing a hit.
    gdHits->SetOptions((gdHits->Options() | dgRowSelect | dgAlwaysShowSelection) & ~GridOptions(dgEditing));
    gdHits->SetTitleColor(kHitTitleColor);
    gdHits->SetSelected({QStringLiteral(u"RECNO\t4\t序"), QStringLiteral(u"TXT\t48\t內容")}, false);
    gdHits->SetDataSource(&dsHits_);
    gdHits->SetFixedCols(1);
    gdHits->hide();
    // This is what makes the target follow the list; QuietHits suspends it while rows are being
    // loaded.
    qyHits_.AfterScroll = [this](Dataset&) { FollowHit(); };
}

void TGridFind_f::OpenNumberRow()
{
    OpenEmpty(qyNum_, QStringLiteral("SELECT C30_1, F1 from PRT") + QStringLiteral(" where 1=2"));
    // Leaves the row set in edit state, so that ReadKey can take over what was typed into F1.
    qyNum_.Edit();
}

void TGridFind_f::OpenHitList()
{
    {
        QuietHits quiet(qyHits_);
        // The casts only give the columns their types; the condition is never true, so no row
        // arrives.
        OpenEmpty(qyHits_,
                  QStringLiteral("SELECT CAST(NULL AS INT) AS RECNO , CAST(NULL AS NVARCHAR(80)) AS TXT")
                      + QStringLiteral(" from PRO ") + QStringLiteral("where 1=2"));
        // Text reads from the left, while numbers and dates line up on the right.
        if (Field* txt = qyHits_.FindField(QStringLiteral("TXT")))
            txt->SetAlignment(kind_ == FindKind::Text ? Qt::AlignLeft : Qt::AlignRight);
    }
    // Runs after the block so that the controls are enabled again when the columns are applied.
    gdHits->ApplySelected();
}

// Returns the search key in the type that fits kind_ and puts text and number keys at the top of
// their input history. Dates have no history.
QVariant TGridFind_f::ReadKey()
{
    switch (kind_) {
    case FindKind::DateTime: {
        // Input may still be in the control only; UpdateRecord brings it into the row before the
        // field is read.
        if (Editing(dateRow_))
            dateRow_.UpdateRecord();
        return dateRow_.Fields(0)->Value();
    }
    case FindKind::Number:
    case FindKind::Integer: {
        if (Editing(qyNum_))
            qyNum_.UpdateRecord();
        Field* f1 = qyNum_.FieldByName(QStringLiteral("F1"));
        const QVariant value = f1->Value();
        if (!value.isNull()) {
            const QString text = f1->AsString();
            // Only the newest entry is compared, so repeating a key at once adds nothing, but an
            // older key is added again. value(0) gives an empty text for an empty list.
            if (edKeyFloat->Items().value(0) != text)
                edKeyFloat->SetItems(QStringList(text) + edKeyFloat->Items());
        }
        return value;
    }
    default: {
        const QString text = edKeyStr->currentText();
        if (!text.isEmpty() && edKeyStr->itemText(0) != text) {
            edKeyStr->insertItem(0, text);
            // Sets the typed text again in case the insertion changed the edit line.
            edKeyStr->setEditText(text);
        }
        return text;
    }
    }
}

// Searches onward from the target's current row in the chosen direction and reports when nothing
// matches. Without an open target or a valid field it does nothing.
void TGridFind_f::FindNext()
{
    if (!target_ || !target_->Active())
        return;
    // Pending input in the target goes into its row first, so the search sees what the user sees.
    if (Editing(*target_))
        target_->UpdateRecord();
    btFindNext->setFocus();
    const Field* field = target_->FindField(SelectedFieldName());
    if (!field)
        return;
    const QVariant key = ReadKey();
    const QString method = edMeth->currentData().toString();
    // The last argument means forward, so anything but a checked rbUp searches down.
    if (!search_.FindNext(*target_, *field, method, key, !rbUp->isChecked()))
        ShowNotFound();
}

void TGridFind_f::FindAll()
{
    if (!target_ || !target_->Active())
        return;
    if (Editing(*target_))
        target_->UpdateRecord();
    const Field* field = target_->FindField(SelectedFieldName());
    if (!field)
        return;
    const QVariant key = ReadKey();
    const QString method = edMeth->currentData().toString();
    // Emptied before the search, so a search without hits does not leave the previous list behind.
    OpenHitList();

    std::vector<FindHit> hits;
    {
        // The block ends the progress display before the list is filled or a message appears;
        // otherwise the wait cursor would stay over the message box.
        FindAllProgress progress(sbMsg);
        hits = search_.FindAll(*target_, *field, method, key,
                               [&progress](int done, int total) { progress.Report(done, total); });
    }
    FillHits(hits);
    if (hits.empty()) {
        ShowNotFound();
        return;
    }
    SetHeightBelowTop(300);
    gdHits->show();
}

// Expects a target that FindAll has already checked, and an empty hit list.
void TGridFind_f::FillHits(const std::vector<FindHit>& hits)
{
    {
        QuietHits quiet(qyHits_);
        for (const FindHit& hit : hits)
            qyHits_.AppendRecord({hit.recNo, HitText(hit.text)});
        qyHits_.First();
    }
    // First() was silent under QuietHits, so the target is moved to the first hit here, once,
    // instead of for each appended row.
    if (!hits.empty())
        target_->SetRecNo(hits.front().recNo);
}

// Runs on each scroll of the hit list unless QuietHits has taken the handler away.
void TGridFind_f::FollowHit()
{
    if (!target_ || !target_->Active() || qyHits_.IsEmpty())
        return;
    const int recNo = qyHits_.FieldByName(QStringLiteral("RECNO"))->AsInteger();
    // Record numbers count from 1; a lower value names no row and leaves the target where it is.
    if (recNo >= 1)
        target_->SetRecNo(recNo);
}

} // namespace kx
