/*
 * Ties the page view, the side panes and the text search into one widget. The view owns the page
 * position and zoom; this class forwards calls to it and turns its 0-based index into 1-based page
 * numbers. Index changes flow from the view to the thumbnails, while choices in the outline or
 * thumbnails flow back through ShowPage. A search leaves its result in found_ and restartSearch_,
 * which decide where the next one begins. When the report grows, the view must hear of it before
 * the thumbnails are given its current index.
 */
#include "platform/report/preview/report_preview.h"

#include "platform/report/texts/report_texts.h"

#include "platform/report/preview/find_dialog.h"
#include "platform/report/preview/outline_pane.h"
#include "platform/report/preview/page_view.h"
#include "platform/report/preview/paper_size_box.h"
#include "platform/report/preview/search_notice.h"
#include "platform/report/preview/thumbnail_pane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <algorithm>

namespace kx::report {

namespace {
constexpr int kPaneWidth = 180;
}

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // Reports prepared for a preview tell a paper-size fault in a message box.
    InstallPaperSizeBox();
    view_ = new PageView(this);
    outline_ = new OutlinePane(this);
    thumbnails_ = new ThumbnailPane(this);
    side_ = new QStackedWidget(this);
    side_->addWidget(outline_);
    side_->addWidget(thumbnails_);
    side_->hide();

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(side_);
    splitter_->addWidget(view_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    // Focus given to the preview lands on the view, so its scroll and zoom keys work at once.
    setFocusProxy(view_);

    // The thumbnails follow each index change, but PageChanged is held back while appending_ is
    // set; the method that set it emits the signal itself.
    connect(view_, &PageView::CurrentIndexChanged, this, [this](int index) {
        thumbnails_->SetCurrentIndex(index);
        if (!appending_)
            emit PageChanged(index + 1);
    });
    connect(view_, &PageView::ZoomChanged, this, &ReportPreview::ZoomChanged);
    connect(outline_, &OutlinePane::EntryChosen, this, [this](int index, double topMm) {
        // An outline entry may name a page outside those laid out, so the index is clamped; with
        // no pages it becomes 0.
        view_->ShowPage(std::clamp(index, 0, std::max(0, PageCount() - 1)), topMm);
    });
    connect(thumbnails_, &ThumbnailPane::PageChosen, this, [this](int index) { view_->ShowPage(index); });
}

void ReportPreview::SetReport(const PreparedReport* report)
{
    found_ = {};
    restartSearch_ = false;
    thumbnailsStale_ = false;
    // The thumbnails take the new report before the view does, so an index change the view signals
    // meanwhile selects among the new rows.
    thumbnails_->SetReport(report);
    outline_->SetOutline(report ? report->outline : std::vector<OutlineEntry>{});
    appending_ = true;
    view_->SetReport(report);
    appending_ = false;
    emit PageChanged(CurrentPage());
}

const PreparedReport* ReportPreview::Report() const { return view_->Report(); }

void ReportPreview::PagesAppended()
{
    const PreparedReport* report = Report();
    // Compared before the view is told, while PageCount still gives the old count. Fewer pages
    // than that mean the indexes in found_ may point at another memo or at none.
    if (report && int(report->pages.size()) < view_->PageCount())
        found_ = {}; // prepared again from the start
    appending_ = true; // one PageChanged for the whole append
    view_->PagesAppended();
    appending_ = false;
    // A hidden thumbnail list catches up when it is shown: laying out a thousand rows nobody
    // sees would slow every append down.
    if (ThumbnailsVisible()) {
        thumbnails_->PagesAppended();
        thumbnails_->SetCurrentIndex(view_->CurrentIndex());
    } else {
        thumbnailsStale_ = true;
    }
    // The whole outline is handed over again on each append, not just the new entries.
    if (report)
        outline_->SetOutline(report->outline);
    emit PageChanged(CurrentPage());
}

int ReportPreview::PageCount() const { return view_->PageCount(); }

int ReportPreview::CurrentPage() const { return view_->CurrentIndex() + 1; }

void ReportPreview::FirstPage() { GoToPage(1); }

void ReportPreview::PriorPage() { GoToPage(CurrentPage() - 1); }

void ReportPreview::NextPage() { GoToPage(CurrentPage() + 1); }

void ReportPreview::LastPage() { GoToPage(PageCount()); }

void ReportPreview::GoToPage(int pageNo)
{
    if (PageCount() == 0)
        return;
    // Clamping here lets the callers step past either end: PriorPage on page 1 asks for 0 and
    // stays on 1, NextPage on the last page stays there.
    view_->ShowPage(std::clamp(pageNo, 1, PageCount()) - 1);
}

double ReportPreview::Zoom() const { return view_->Zoom(); }

ZoomMode ReportPreview::CurrentZoomMode() const { return view_->CurrentZoomMode(); }

void ReportPreview::SetZoom(double zoom) { view_->SetZoom(zoom); }

void ReportPreview::SetZoomMode(ZoomMode mode) { view_->SetZoomMode(mode); }

void ReportPreview::ZoomIn() { view_->SetZoom(view_->Zoom() + kZoomStep); }

void ReportPreview::ZoomOut() { view_->SetZoom(view_->Zoom() - kZoomStep); }

bool ReportPreview::OutlineVisible() const
{
    // isHidden tells whether the pane itself was hidden, so the answer is also right before the
    // preview's window is on screen; isVisible would be false then.
    return !side_->isHidden() && side_->currentWidget() == outline_;
}

void ReportPreview::SetOutlineVisible(bool visible) { ShowPane(outline_, visible); }

bool ReportPreview::ThumbnailsVisible() const
{
    return !side_->isHidden() && side_->currentWidget() == thumbnails_;
}

void ReportPreview::SetThumbnailsVisible(bool visible) { ShowPane(thumbnails_, visible); }

void ReportPreview::ShowPane(QWidget* pane, bool visible)
{
    const bool shown = !side_->isHidden() && side_->currentWidget() == pane;
    // Hiding a pane that is not the one shown ends here, so switching the outline off leaves open
    // thumbnails alone.
    if (visible == shown)
        return;
    if (visible) {
        side_->setCurrentWidget(pane);
        side_->show();
        // A splitter gives a pane shown late no room of its own.
        const QList<int> sizes = splitter_->sizes();
        // A pane narrower than 90 pixels is widened to 180 at the view's cost: sizes 0 and 800
        // become 180 and 620. A wider one keeps the width the user gave it.
        if (sizes.value(0) < kPaneWidth / 2)
            splitter_->setSizes({kPaneWidth, std::max(0, sizes.value(0) + sizes.value(1) - kPaneWidth)});
        // Catches up on rows skipped while hidden, before selecting the current page, which may be
        // one of the new rows.
        if (pane == thumbnails_) {
            if (thumbnailsStale_)
                thumbnails_->PagesAppended();
            thumbnailsStale_ = false;
            thumbnails_->SetCurrentIndex(view_->CurrentIndex());
        }
    } else {
        side_->hide();
    }
    emit PanesChanged();
}

void ReportPreview::Find()
{
    FindTextDialog dialog(this);
    dialog.edText->setText(searchText_);
    dialog.edText->selectAll();
    dialog.ckCase->setChecked(searchCase_ == Qt::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FindText(dialog.Text(), dialog.Case(), dialog.FromFirstPage());
}

bool ReportPreview::FindText(const QString& text, Qt::CaseSensitivity cs, bool fromFirstPage)
{
    searchText_ = text;
    searchCase_ = cs;
    // An empty position makes the search go by page number; the view's index of -1 without pages
    // becomes 0.
    return Search({}, fromFirstPage ? 0 : std::max(0, view_->CurrentIndex()));
}

bool ReportPreview::FindNext()
{
    if (searchText_.isEmpty()) {
        Find();
        // Find returns nothing, so its outcome is read from found_; a cancelled dialog leaves that
        // invalid and gives false.
        return found_.IsValid();
    }
    if (restartSearch_)
        return Search({}, 0);
    // Reached when the last hit was dropped because the report was set or prepared again; the text
    // is still known, so the search resumes at the page being looked at.
    if (!found_.IsValid())
        return Search({}, std::max(0, view_->CurrentIndex()));
    // With a valid found_ the page argument is ignored, and the search goes on behind that memo.
    return Search(found_, 0);
}

MemoPosition ReportPreview::FoundMemo() const { return found_; }

bool ReportPreview::Search(const MemoPosition& after, int fromPage)
{
    const PreparedReport* report = Report();
    MemoPosition hit;
    if (report && !searchText_.isEmpty()) {
        // The braces bound the notice's life: it is gone before the warning box below opens.
        const SearchNotice notice(ReportText(QStringLiteral("find.searching")), this);
        hit = FindMemoText(*report, searchText_, searchCase_, after, fromPage);
    }
    found_ = hit;
    // Passing an invalid hit as well replaces the mark of the previous find.
    view_->SetHighlight(hit);
    restartSearch_ = !hit.IsValid();
    if (!hit.IsValid()) {
        QMessageBox::warning(this, ReportText(QStringLiteral("find.caption")),
                             ReportText(QStringLiteral("find.notFound")));
        return false;
    }
    // MemoAt cannot return null here: a valid hit means there is a report, and the position was
    // found in it just now.
    view_->EnsureVisible(hit.page, MemoAt(*report, hit)->rect);
    return true;
}

// Gets the keys that the focused child leaves unhandled; what is not a find key goes on to
// QWidget.
void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        FindNext();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        Find();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kx::report
