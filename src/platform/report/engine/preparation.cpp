/*
 * Walks a report's bands over their datasets and lays them out on pages. RunPage builds the band
 * tree, compiles its expressions, opens the first page and sends the masters through RunData,
 * which calls itself for details. Apart from the overlay and the page footer, bands go through
 * ShowBand, which fires script events, has the content built, starts new pages when space runs out
 * and hands the result to Place. The open page, the vertical cursor and the count of new pages in
 * a row are shared by these methods, so a page must be started before a band is shown and ended
 * afterwards.
 */
#include "platform/report/engine/preparation.h"

#include "platform/data/dataset.h"
#include "platform/format/value_conversion.h"
#include "platform/report/engine/paper_size_error.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/engine/script_error.h"
#include "platform/report/model/band.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/model/view.h"

#include <optional>

namespace kx::report {

namespace {

// Rounding in millimetres must not push a band that fits exactly onto the next page.
constexpr double kFitTolerance = 1e-6;

// Null counts as false. A value that ToBoolean cannot read as a yes or no is true when its text is
// not empty.
bool Truthy(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (const std::optional<bool> b = format::ToBoolean(value))
        return *b;
    return !format::PlainText(value).isEmpty();
}

// A null and an empty text are different groups, while values of different types that print alike
// stay in one. Two nulls are equal, which keeps a group without a condition open for the whole
// run.
bool SameGroupValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() != b.isNull())
        return false;
    return a == b || format::PlainText(a) == format::PlainText(b);
}

// Keeps the cursor where the user left it and the linked controls quiet while the report
// walks the records.
class DatasetWalk {
public:
    // Accepts null or a closed dataset and then does nothing, so RunData can create one for a band
    // without a dataset too.
    explicit DatasetWalk(Dataset* set) : set_(set)
    {
        if (!set_ || !set_->Active())
            return;
        bookmark_ = set_->GetBookmark();
        set_->DisableControls();
    }
    ~DatasetWalk()
    {
        if (!set_ || !set_->Active())
            return;
        // The destructor also runs while an error or a cancellation unwinds the pass; an exception
        // leaving it then would end the program. A failed return to the bookmark is therefore
        // dropped, and the controls are still enabled.
        try {
            if (set_->BookmarkValid(bookmark_))
                set_->GotoBookmark(bookmark_);
        } catch (...) {
        }
        set_->EnableControls();
    }
    // A copy would restore the cursor and enable the controls a second time.
    DatasetWalk(const DatasetWalk&) = delete;
    DatasetWalk& operator=(const DatasetWalk&) = delete;

private:
    Dataset* set_;
    Bookmark bookmark_;
};

} // namespace

Preparation::Preparation(Report& report, ScriptEngine& script, PreparedReport& out, PageReady pageReady)
    : report_(report), script_(script), out_(out), pageReady_(std::move(pageReady)), content_(script)
{
}

void Preparation::Run()
{
    for (Aggregate& aggregate : script_.Aggregates())
        aggregate.Clear();
    for (ReportPage* page : report_.ReportPages())
        RunPage(*page);
}

void Preparation::RunPage(ReportPage& page)
{
    tree_ = BuildBandTree(page);
    // The callback reads tree_ when it is called, so it follows the tree of the current report
    // page; it must not be used after this object is gone.
    script_.SetDefaultAggregateBand([this](const Band* owner) { return tree_.DefaultAggregateBand(owner); });
    geometry_.printable = page.PrintableRect();
    geometry_.blank = PreparedPage{};
    geometry_.blank.paperCode = page.paperCode;
    geometry_.blank.paperSize = page.PaperSize();
    geometry_.blank.landscape = page.orientation == Orientation::Landscape;
    geometry_.blank.leftMargin = page.leftMargin;
    geometry_.blank.topMargin = page.topMargin;
    geometry_.blank.rightMargin = page.rightMargin;
    geometry_.blank.bottomMargin = page.bottomMargin;
    // Runs before the first page is started, so a faulty expression stops the run without leaving
    // a half-made page of this report page.
    Precompile();

    outline_.assign(1, &out_.outline);
    StartPage(true);
    for (const auto& master : tree_.masters)
        RunData(*master);
    if (tree_.reportSummary)
        ShowBand(tree_.reportSummary);
    EndPage();
}

void Preparation::Precompile()
{
    for (Band* band : tree_.all) {
        content_.Precompile(*band);
        // Only group headers and data bands have their condition evaluated in RunData, so
        // conditions on other bands are not compiled.
        if (!band->condition.trimmed().isEmpty()
            && (band->Type() == BandType::GroupHeader || band->IsDataBand()))
            WithErrorContext(ObjectContext(band->Name()),
                             [&] { return script_.Compile(band->condition, band); });
    }
}

// --- pages

void Preparation::StartPage(bool first)
{
    // Page numbers run on across the report's pages, since nothing here sets the counter back.
    RunValues& run = script_.Run();
    ++run.page;
    page_ = geometry_.blank;
    pageOpen_ = true;
    bodyUsed_ = false;
    curY_ = geometry_.printable.top();
    content_.ResetRepeated();
    // Page totals are cleared here rather than in EndPage, after the previous page's footer has
    // been built with them.
    ResetAggregates([](const Aggregate& a) { return a.reset == AggregateReset::Page; });
    // The overlay is placed at the top without moving curY_, so the bands that follow are laid
    // over the same area. It is the first band in the page's list.
    if (tree_.overlay && tree_.overlay->visible) {
        PreparedBand overlay = content_.Build(*tree_.overlay, -1, geometry_.printable.width());
        Place(std::move(overlay), geometry_.printable.top());
    }
    if (first && tree_.reportTitle)
        ShowBand(tree_.reportTitle);
    if (tree_.pageHeader)
        ShowBand(tree_.pageHeader);
    if (tree_.columnHeader)
        ShowBand(tree_.columnHeader);
}

void Preparation::EndPage()
{
    if (!pageOpen_)
        return;
    // The footer bypasses ShowBand: it belongs in the strip that BodyBottom keeps free, where the
    // fit test would start another page. Visibility is tested again because the script's event may
    // have hidden it.
    if (tree_.pageFooter && tree_.pageFooter->visible) {
        script_.BeforePrint(*tree_.pageFooter);
        if (tree_.pageFooter->visible) {
            PreparedBand footer = content_.Build(*tree_.pageFooter, -1, geometry_.printable.width());
            const double y = geometry_.printable.bottom() - footer.rect.height();
            Place(std::move(footer), y);
            script_.AfterPrint(*tree_.pageFooter);
        }
    }
    pageOpen_ = false;
    out_.pages.push_back(std::move(page_));
    page_ = PreparedPage{};
    // Called once the page is in the list, so the receiver can read it. A stop requested from
    // there takes effect at the next CheckCancel.
    if (pageReady_)
        pageReady_(out_, int(out_.pages.size()));
}

// The guard: a band that never fits would start pages for ever.
void Preparation::NewPage()
{
    // Ten new pages in a row are allowed with kMaxNewPagesInRun at 10; the eleventh request
    // throws.
    if (++newPagesInRun_ > kMaxNewPagesInRun)
        throw PaperSizeStop{};
    // Read before EndPage and StartPage, because StartPage clears the flag.
    const bool used = bodyUsed_;
    EndPage();
    // Only the first new page of a run fixes what to keep. If page 3 holds body bands when the
    // next band fails to fit, 3 pages are kept; if it has nothing but headers, 2 are.
    if (newPagesInRun_ == 1)
        keepPages_ = int(out_.pages.size()) - (used ? 0 : 1);
    StartPage(false);
}

double Preparation::BodyBottom() const
{
    // With a printable area ending at 287 mm and a 12 mm footer, bands may reach down to 275 mm.
    double bottom = geometry_.printable.bottom();
    if (tree_.pageFooter && tree_.pageFooter->visible)
        bottom -= tree_.pageFooter->height;
    return bottom;
}

void Preparation::CheckCancel() const
{
    if (report_.Terminated())
        throw PreparationCancelled{};
}

// --- bands

bool Preparation::IsPageBand(const Band* band) const
{
    return band == tree_.pageHeader || band == tree_.columnHeader || band == tree_.reportTitle
        || band == tree_.overlay || band == tree_.pageFooter;
}

// Prints one band and then its child band, and returns whether the band itself was printed. A
// hidden band takes its child with it. `at` receives the final position, after any page change.
bool Preparation::ShowBand(Band* band, int dataRow, Placement* at)
{
    CheckCancel();
    if (!band->visible)
        return false;
    // The event may hide the band, hence the second test. A band that is hidden beforehand does
    // not get the event at all.
    script_.BeforePrint(*band);
    if (!band->visible)
        return false;
    // Without the bodyUsed_ test, a band that is first on its page would leave behind a page with
    // headers alone.
    if (band->startNewPage && band->IsDataBand() && bodyUsed_)
        NewPage();
    RunValues& run = script_.Run();
    // The script's curY and free space are refreshed for each build, so a rebuild after a page
    // change sees the new page's values.
    const auto build = [&] {
        run.curY = curY_;
        run.freeSpace = BodyBottom() - curY_;
        return content_.Build(*band, dataRow, geometry_.printable.width());
    };
    PreparedBand built = build();
    while (curY_ + built.rect.height() > BodyBottom() + kFitTolerance) {
        NewPage();
        // On its new page the band shows that page's number and values it suppressed as
        // repeated; bands whose script events ran keep what the script made of them.
        if (!HasScriptEvents(*band))
            built = build();
    }
    const double height = built.rect.height();
    // The open page is not in out_.pages yet, so the count is its 0-based index: with 3 finished
    // pages the band is on page index 3.
    if (at)
        *at = {int(out_.pages.size()), curY_};
    Place(std::move(built), curY_);
    curY_ += height;
    // Headers must not reset the counter. They are printed again on each new page, so the guard
    // against a band that never fits would not trip.
    if (!IsPageBand(band)) {
        newPagesInRun_ = 0;
        bodyUsed_ = true;
    }
    script_.AfterPrint(*band);
    // A band that names itself as its child would otherwise recurse for ever.
    if (Band* child = band->ChildBand(); child && child != band)
        ShowBand(child, dataRow);
    return true;
}

bool Preparation::HasScriptEvents(const Band& band)
{
    // The answer is kept per band, because ShowBand asks on each page change and the views would
    // have to be searched every time.
    auto it = scripted_.find(&band);
    if (it == scripted_.end()) {
        bool any = script_.HasPrintEvents(band);
        for (const View* view : band.Views())
            any = any || script_.HasPrintEvents(*view);
        it = scripted_.insert(&band, any);
    }
    return *it;
}

void Preparation::Place(PreparedBand&& band, double y)
{
    // Band and objects arrive in coordinates relative to the band's corner; both get the same
    // shift to become page positions. A new kind of prepared object needs its own branch here, or
    // it stays unshifted.
    const QPointF offset(geometry_.printable.left(), y);
    band.rect.translate(offset);
    for (PreparedObject& object : band.objects) {
        if (auto* memo = std::get_if<PreparedMemo>(&object))
            memo->rect.translate(offset);
        else if (auto* picture = std::get_if<PreparedPicture>(&object))
            picture->rect.translate(offset);
        else if (auto* line = std::get_if<PreparedLine>(&object)) {
            line->from += offset;
            line->to += offset;
        }
    }
    page_.bands.push_back(std::move(band));
}

// --- data

QVariant Preparation::EvaluateOwned(const QString& expression, const Band* owner)
{
    // A group without a condition never changes.
    if (expression.trimmed().isEmpty())
        return {};
    return WithErrorContext(ObjectContext(owner ? owner->Name() : QString()),
                            [&] { return script_.Evaluate(script_.Compile(expression, owner)); });
}

void Preparation::RunData(DataNode& node)
{
    Band& band = *node.band;
    Dataset* set = nullptr;
    if (!band.dataset.trimmed().isEmpty()) {
        set = report_.FindDataset(band.dataset);
        if (!set)
            throw ScriptError(
                QStringLiteral(u"資料區段「%1」的資料集「%2」沒有連結資料").arg(band.Name(), band.dataset));
    }
    // Cleared on entry, so the totals of a detail band start again for each record of its master.
    const Band* bandPtr = &band;
    ResetAggregates([bandPtr](const Aggregate& a) {
        return a.reset == AggregateReset::DataRun && a.dataBand == bandPtr;
    });
    DatasetWalk walk(set);
    RunValues& run = script_.Run();
    // Detail runs number their own lines in the same variable, so the outer number is put back at
    // the end.
    const int outerLine = run.line;
    // On a data band the condition filters the records: those for which it is false are
    // skipped.
    const bool filtered = set && !band.condition.trimmed().isEmpty();

    int line = 0;
    int previous = -1; // record number of the last record printed
    std::vector<QVariant> groupValues(node.groups.size());
    bool groupsOpen = false;
    // A data band without a dataset prints once.
    const bool once = set == nullptr;
    if (set && set->Active())
        set->First();
    while (once ? line == 0 : (set->Active() && !set->Eof())) {
        CheckCancel();
        if (filtered && !Truthy(EvaluateOwned(band.condition, &band))) {
            set->Next();
            continue;
        }
        // The outermost group whose value changed closes every group inside it.
        size_t changed = node.groups.size();
        // The search stops at the first difference; OpenGroups evaluates the inner conditions
        // again. If group 0 is unchanged and group 1 differs, groups 1 and up are closed and
        // reopened.
        for (size_t g = 0; g < node.groups.size(); ++g) {
            const QVariant value = EvaluateOwned(node.groups[g].header->condition, node.groups[g].header);
            if (!groupsOpen || !SameGroupValue(value, groupValues[g])) {
                changed = g;
                break;
            }
        }
        if (changed < node.groups.size()) {
            if (groupsOpen) {
                // Group footers show the last record of their group.
                const int current = set->RecNo();
                // The cursor already stands on the new group's first record. It goes back to the
                // last printed record, which skips filtered ones, and returns before the headers
                // are shown.
                set->SetRecNo(previous);
                CloseGroups(node, changed);
                set->SetRecNo(current);
            }
            OpenGroups(node, changed, groupValues);
            groupsOpen = true;
        }
        run.line = ++line;
        const bool printed = ShowBand(&band, set ? set->RecNo() : -1);
        // Fed after ShowBand for two reasons: `printed` decides whether a hidden band counts, and
        // a record pushed to a new page must count there, after StartPage has cleared the page
        // totals.
        FeedAggregates(&band, printed);
        for (const auto& detail : node.details) {
            RunData(*detail);
            run.line = line;
        }
        if (once)
            break;
        previous = set->RecNo();
        set->Next();
    }
    if (groupsOpen) {
        if (set)
            set->SetRecNo(previous);
        CloseGroups(node, 0);
    }
    // A dataset with no matching record prints no footer.
    if (node.footer && (line > 0 || once))
        ShowBand(node.footer);
    run.line = outerLine;
}

void Preparation::OpenGroups(DataNode& node, size_t from, std::vector<QVariant>& values)
{
    content_.ResetRepeated();
    for (size_t g = from; g < node.groups.size(); ++g) {
        const GroupNode& group = node.groups[g];
        values[g] = EvaluateOwned(group.header->condition, group.header);
        ResetAggregates([&group](const Aggregate& a) {
            return a.reset == AggregateReset::Group && (a.owner == group.header || a.owner == group.footer);
        });
        Placement at;
        const bool shown = ShowBand(group.header, -1, &at);
        // The outline lists the masters' groups, nested as they are; a hidden header's inner
        // groups go one level up.
        if (node.parent)
            continue;
        // Level g is where group g adds its entry, and level g + 1 is where the group inside it
        // does. Level 0 is the report's outline itself.
        if (outline_.size() < g + 2)
            outline_.resize(g + 2, &out_.outline);
        outline_[g + 1] = outline_[g];
        if (shown && script_.Run().finalPass) {
            std::vector<OutlineEntry>* level = outline_[g];
            OutlineEntry entry;
            entry.text = format::PlainText(values[g]);
            entry.page = at.page;
            entry.topMm = at.top;
            // Adding an entry may move its siblings and so invalidate pointers into their
            // children. That is harmless because the deeper levels are set again as this loop goes
            // on inwards.
            level->push_back(entry);
            outline_[g + 1] = &level->back().children;
        }
    }
}

void Preparation::CloseGroups(DataNode& node, size_t downTo)
{
    // Goes from the innermost group outwards: with 3 groups and downTo 1, footers 2 and 1 are
    // shown and 0 stays open.
    for (size_t g = node.groups.size(); g-- > downTo;)
        if (node.groups[g].footer)
            ShowBand(node.groups[g].footer);
}

void Preparation::FeedAggregates(const Band* band, bool printed)
{
    for (Aggregate& aggregate : script_.Aggregates()) {
        if (aggregate.dataBand != band || (!printed && !aggregate.countInvisible))
            continue;
        // Without an argument there is nothing to evaluate, but the aggregate still receives one
        // Add per record.
        if (aggregate.argument < 0) {
            aggregate.Add(QVariant());
            continue;
        }
        const QString owner = aggregate.owner ? aggregate.owner->Name() : QString();
        aggregate.Add(
            WithErrorContext(ObjectContext(owner), [&] { return script_.Evaluate(aggregate.argument); }));
    }
}

void Preparation::ResetAggregates(const std::function<bool(const Aggregate&)>& which)
{
    for (Aggregate& aggregate : script_.Aggregates())
        if (which(aggregate))
            aggregate.Clear();
}

} // namespace kx::report
