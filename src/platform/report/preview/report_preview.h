#pragma once
// The report preview: prepared pages in a scrolled column with zoom, page navigation, an
// outline or thumbnail pane beside them, and text search. Works on a report that is still being
// prepared: the preparing code appends pages and calls PagesAppended each time.
//
// Keys: "+"/"-" zoom, Home/End first/last page, arrows and PageUp/PageDown scroll, Ctrl+F find,
// F3 find next. The wheel scrolls; Ctrl+wheel zooms.
#include "platform/report/preview/preview_zoom.h"
#include "platform/report/preview/text_search.h"

#include <QWidget>

class QSplitter;
class QStackedWidget;

namespace kx::report {

class OutlinePane;
class PageView;
class ThumbnailPane;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);

    // The pages to show; not owned, kept alive by the caller while shown. Call again when the
    // report has been prepared anew (the search and the page position start over).
    void SetReport(const PreparedReport* report);
    const PreparedReport* Report() const;
    // Pages (and outline entries) were appended to the report.
    void PagesAppended();

    // Page numbers are 1-based; CurrentPage is 0 while there is no page.
    int PageCount() const;
    int CurrentPage() const;
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Goes to page `pageNo`, kept within the pages there are.
    void GoToPage(int pageNo);

    double Zoom() const;
    // Default while the zoom is a plain factor (SetZoom, zoom in/out, Ctrl+wheel).
    ZoomMode CurrentZoomMode() const;
    void SetZoom(double zoom);
    void SetZoomMode(ZoomMode mode);
    void ZoomIn();
    void ZoomOut();

    // The outline and the thumbnails share one pane beside the pages: showing one hides the other.
    bool OutlineVisible() const;
    void SetOutlineVisible(bool visible);
    bool ThumbnailsVisible() const;
    void SetThumbnailsVisible(bool visible);

    // Asks for the text in a dialog, then searches.
    void Find();
    // Searches the memos' texts from the top of the page shown (or the first page) and marks
    // the first memo found. While it runs the notice "尋找中..." is up; when nothing is found
    // a warning box says so. Returns whether a memo was found.
    bool FindText(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive,
                  bool fromFirstPage = false);
    // The next memo after the last one found; after a search that found nothing, from the first
    // page again. Without an earlier search it asks for the text.
    bool FindNext();
    MemoPosition FoundMemo() const;

    PageView* View() const { return view_; }
    OutlinePane* Outline() const { return outline_; }
    ThumbnailPane* Thumbnails() const { return thumbnails_; }

signals:
    // The page shown changed, or pages were appended (then with the same page number).
    void PageChanged(int pageNo);
    void ZoomChanged(double zoom);
    // The outline or the thumbnails were shown or hidden.
    void PanesChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Search(const MemoPosition& after, int fromPage);
    void ShowPane(QWidget* pane, bool visible);

    PageView* view_ = nullptr;
    OutlinePane* outline_ = nullptr;
    ThumbnailPane* thumbnails_ = nullptr;
    QStackedWidget* side_ = nullptr;
    QSplitter* splitter_ = nullptr;

    QString searchText_;
    Qt::CaseSensitivity searchCase_ = Qt::CaseInsensitive;
    MemoPosition found_;
    bool restartSearch_ = false; // the last search found nothing
    bool thumbnailsStale_ = false; // pages were appended while the thumbnails were hidden
    bool appending_ = false; // SetReport and PagesAppended signal the page once, at their end
};

} // namespace kx::report
