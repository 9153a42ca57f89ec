/*
 * Drives the report preview as a user would, with commands, keys, wheel, mouse and dialogs, and
 * checks the page, zoom and found memo that result. Each test gets a new preview from init, and
 * most load a sample report through ShowPreview; the fixture owns that report and the preview is
 * only handed a pointer to it. Modal boxes block the call that opens them, so their answers are
 * set up before the action. The last test leaves the widget out and calls the search functions on
 * a report directly.
 */
#include "platform/report/preview/outline_pane.h"
#include "platform/report/preview/page_strip.h"
#include "platform/report/preview/page_view.h"
#include "platform/report/preview/report_preview.h"
#include "platform/report/preview/search_notice.h"
#include "platform/report/preview/thumbnail_pane.h"

#include "modal_driver.h"
#include "preview_sample_report.h"
#include "screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <memory>

using namespace kx;
using namespace kx::report;

namespace {

// Sends the event straight to the target's centre, so it has been handled when this returns. The
// angle is in eighths of a degree: 120 is one notch of a usual wheel, and negative values scroll
// down.
void Wheel(QWidget* target, int angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Records every search notice that is shown, with its text.
class NoticeWatcher : public QObject {
public:
    QStringList texts;
    // Installed on the application, this sees the events of every object in the GUI thread. It has
    // to return false, or the events would be swallowed and nothing would be shown.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* notice = qobject_cast<SearchNotice*>(watched))
                texts << notice->Text();
        return false;
    }
};

struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with OK and remembers what it said.
std::shared_ptr<BoxSeen> AnswerNextBox()
{
    // The callback runs after this function has returned, so it and the caller share ownership of
    // the record. If no box appears, the record stays empty and the caller's text comparison
    // fails.
    auto seen = std::make_shared<BoxSeen>();
    test::WhenModalShown([seen](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
        }
        // Any dialog is accepted, not just a message box, so an unexpected one fails the
        // comparison instead of blocking the test for good.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
    });
    return seen;
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigatesByCommandsAndKeys();
    void wheelScrollsAndCtrlWheelZooms();
    void zoomCommands_data();
    void zoomCommands();
    void fittingZoomsFollowTheView();
    void zoomKeepsThePageInView();
    void growingReportReportsEveryPage();
    void preparedAgainStartsOver();
    void outlineAndThumbnailsJumpOnClick();
    void findMarksMemoAndFindNextMovesOn();
    void findCaseOption();
    void findNothingShowsWarning();
    void findDialogFromKeyboard();
    void memoSearchOrder();

private:
    void ShowPreview(int pages);

    // Declared before the preview, so that it is destroyed after the preview that points to it.
    std::unique_ptr<PreparedReport> report_;
    std::unique_ptr<ReportPreview> preview_;
};

void PreviewTest::init()
{
    preview_ = std::make_unique<ReportPreview>();
    preview_->resize(800, 600);
}

void PreviewTest::cleanup()
{
    // An answer that was set up but never used, say because the test failed early, must not go to
    // a box of the next test.
    test::CancelModalActions();
    // The preview goes first because it still holds a pointer to the report.
    preview_.reset();
    report_.reset();
}

void PreviewTest::ShowPreview(int pages)
{
    report_ = std::make_unique<PreparedReport>(test::SampleReport(pages));
    preview_->SetReport(report_.get());
    preview_->show();
    // Sizes and visibility are settled only once the window is on screen, and the tests measure
    // page positions from here on.
    QVERIFY(QTest::qWaitForWindowExposed(preview_.get()));
    preview_->View()->setFocus();
}

void PreviewTest::navigatesByCommandsAndKeys()
{
    ShowPreview(5);
    QSignalSpy changed(preview_.get(), &ReportPreview::PageChanged);
    QCOMPARE(preview_->PageCount(), 5);
    QCOMPARE(preview_->CurrentPage(), 1);

    preview_->NextPage();
    preview_->NextPage();
    // Page numbers of the preview and its signals start at 1, while PageRectInViewport counts from
    // 0: page 3 is index 2 below.
    QCOMPARE(preview_->CurrentPage(), 3);
    QCOMPARE(changed.last().at(0).toInt(), 3);
    // The page shown is the one at the top of the view.
    QCOMPARE(preview_->View()->PageRectInViewport(2).top(), PageStrip::kGap);
    preview_->PriorPage();
    QCOMPARE(preview_->CurrentPage(), 2);
    preview_->LastPage();
    QCOMPARE(preview_->CurrentPage(), 5);
    // Going past either end changes nothing: there is no wrapping round and no page 6 or page 0.
    preview_->NextPage();
    QCOMPARE(preview_->CurrentPage(), 5);
    preview_->FirstPage();
    preview_->PriorPage();
    QCOMPARE(preview_->CurrentPage(), 1);
    preview_->GoToPage(4);
    QCOMPARE(preview_->CurrentPage(), 4);
    // Numbers out of range are drawn to the nearest page: 99 gives the last of 5, and -3 gives the
    // first.
    preview_->GoToPage(99);
    QCOMPARE(preview_->CurrentPage(), 5);
    preview_->GoToPage(-3);
    QCOMPARE(preview_->CurrentPage(), 1);

    QTest::keyClick(preview_->View(), Qt::Key_End);
    QCOMPARE(preview_->CurrentPage(), 5);
    QTest::keyClick(preview_->View(), Qt::Key_Home);
    QCOMPARE(preview_->CurrentPage(), 1);
    // At 100 % an A4 page is about 1120 pixels high: two screens down is the second page.
    QTest::keyClick(preview_->View(), Qt::Key_PageDown);
    QTest::keyClick(preview_->View(), Qt::Key_PageDown);
    QCOMPARE(preview_->CurrentPage(), 2);
    test::SaveScreenshot(preview_.get(), QStringLiteral("report_preview_page2"));
}

void PreviewTest::wheelScrollsAndCtrlWheelZooms()
{
    ShowPreview(3);
    QSignalSpy zoomed(preview_.get(), &ReportPreview::ZoomChanged);
    QScrollBar* bar = preview_->View()->verticalScrollBar();
    Wheel(preview_->View()->viewport(), -120, Qt::NoModifier);
    QVERIFY(bar->value() > 0);
    QCOMPARE(preview_->Zoom(), 1.0);
    // Checked before the first Ctrl+wheel, since the spy keeps all signals from its creation on.
    QVERIFY(zoomed.isEmpty());

    // Up with Ctrl zooms in by one step of 0.25 for each notch, from 1.0 to 1.25.
    Wheel(preview_->View()->viewport(), 120, Qt::ControlModifier);
    QCOMPARE(preview_->Zoom(), 1.25);
    QCOMPARE(zoomed.last().at(0).toDouble(), 1.25);
    // Half notches (touchpads) add up to one step.
    Wheel(preview_->View()->viewport(), -60, Qt::ControlModifier);
    QCOMPARE(preview_->Zoom(), 1.25);
    // The -60 kept from the event before and this one make -120, one whole notch down: 1.25 goes
    // back to 1.0. Dropping the remainder would leave touchpads unable to zoom.
    Wheel(preview_->View()->viewport(), -60, Qt::ControlModifier);
    QCOMPARE(preview_->Zoom(), 1.0);
    // Two notches in one event count as two steps, from 1.0 to 0.5.
    Wheel(preview_->View()->viewport(), -240, Qt::ControlModifier);
    QCOMPARE(preview_->Zoom(), 0.5);
    QCOMPARE(preview_->CurrentZoomMode(), ZoomMode::Default);

    // Dragging the paper up scrolls down by as much.
    QWidget* paper = preview_->View()->viewport();
    // Read only now, because the zoom changes above have moved the scroll bar.
    const int before = bar->value();
    QTest::mousePress(paper, Qt::LeftButton, {}, QPoint(300, 400));
    QTest::mouseMove(paper, QPoint(300, 300));
    QTest::mouseMove(paper, QPoint(300, 250));
    QTest::mouseRelease(paper, Qt::LeftButton, {}, QPoint(300, 250));
    // Two moves show that the distance is taken from the last position: 100 and then 50 more make
    // 150. Measuring both from the press would add up to 250.
    QCOMPARE(bar->value(), before + 150);
}

void PreviewTest::zoomCommands_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("expected");
    QTest::newRow("zoom in from 100%") << 1.0 << "in" << 1.25;
    QTest::newRow("zoom out from 100%") << 1.0 << "out" << 0.75;
    QTest::newRow("plus key") << 1.5 << "+" << 1.75;
    QTest::newRow("minus key") << 0.5 << "-" << 0.25;
    // A step down from 0.25 would reach 0, where a page has no size, so the result is held at the
    // minimum.
    QTest::newRow("out stops at the smallest") << 0.25 << "out" << kMinZoom;
    QTest::newRow("in stops at the largest") << kMaxZoom << "in" << kMaxZoom;
    // The action "none" matches no branch of the test, so this row checks the limit in SetZoom by
    // itself.
    QTest::newRow("set below the smallest") << 0.01 << "none" << kMinZoom;
}

void PreviewTest::zoomCommands()
{
    QFETCH(double, start);
    QFETCH(QString, action);
    QFETCH(double, expected);
    ShowPreview(2);
    preview_->SetZoom(start);
    if (action == QLatin1String("in"))
        preview_->ZoomIn();
    else if (action == QLatin1String("out"))
        preview_->ZoomOut();
    else if (action == QLatin1String("+"))
        QTest::keyClick(preview_->View(), Qt::Key_Plus);
    else if (action == QLatin1String("-"))
        QTest::keyClick(preview_->View(), Qt::Key_Minus);
    QCOMPARE(preview_->Zoom(), expected);
    // The pages are drawn at that size: 210 mm wide at the screen's resolution.
    const double expectedWidth = 210 * expected * preview_->View()->logicalDpiX() / 25.4;
    // At 96 dpi and a zoom of 1.25 the width is 210 * 1.25 * 96 / 25.4, about 992 pixels. One
    // pixel is allowed for rounding.
    QVERIFY(std::abs(preview_->View()->PageRectInViewport(0).width() - expectedWidth) <= 1);
}

void PreviewTest::fittingZoomsFollowTheView()
{
    ShowPreview(3);
    PageView* view = preview_->View();
    preview_->SetZoomMode(ZoomMode::PageWidth);
    QCOMPARE(preview_->CurrentZoomMode(), ZoomMode::PageWidth);
    QRect page = view->PageRectInViewport(0);
    // Page width means the viewport less one gap on either side, with two pixels allowed for
    // rounding. Anything wider would bring up the horizontal bar, which the check below rules out.
    QVERIFY2(
        std::abs(page.width() - (view->viewport()->width() - 2 * PageStrip::kGap)) <= 2,
        qPrintable(QStringLiteral("page %1 in view %2").arg(page.width()).arg(view->viewport()->width())));
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);

    preview_->SetZoomMode(ZoomMode::WholePage);
    preview_->GoToPage(2);
    // Settled once the horizontal bar of the page-width zoom has gone.
    QTRY_VERIFY(!view->horizontalScrollBar()->isVisible());
    // The rectangle is a copy taken at the former zoom, so it must be fetched again after the
    // layout has changed.
    page = view->PageRectInViewport(1);
    QVERIFY(view->viewport()->rect().contains(page));
    // Being in view is not enough, as a tiny page would be too: the page must also use the full
    // height apart from the gaps.
    QVERIFY(page.height() >= view->viewport()->height() - 2 * PageStrip::kGap - 2);
    test::SaveScreenshot(preview_.get(), QStringLiteral("report_preview_whole_page"));

    // A larger window: the whole page grows with it.
    const double before = preview_->Zoom();
    // The new size reaches the view through events, so the zoom is polled for instead of checked
    // once.
    preview_->resize(1000, 900);
    QTRY_VERIFY(preview_->Zoom() > before);
    QVERIFY(view->viewport()->rect().contains(view->PageRectInViewport(preview_->CurrentPage() - 1)));

    // Many pages: whole pages side by side, as many as the width takes.
    preview_->resize(1600, 700);
    preview_->SetZoomMode(ZoomMode::ManyPages);
    // The report has three pages and the wide, low window has room for all of them in one row. A
    // sample with fewer pages would break the loop below.
    QTRY_COMPARE(view->Columns(), 3);
    QCOMPARE(view->PageRectInViewport(1).top(), view->PageRectInViewport(0).top());
    QVERIFY(view->PageRectInViewport(1).left() > view->PageRectInViewport(0).right());
    for (int i = 0; i < 3; ++i)
        QVERIFY(view->viewport()->rect().contains(view->PageRectInViewport(i)));
    test::SaveScreenshot(preview_.get(), QStringLiteral("report_preview_many_pages"));

    // Zooming in leaves the fitting mode and steps from the fitted factor, one page a row again.
    const double fitted = preview_->Zoom();
    // The step starts from the fitted factor as it is: 0.6 would become 0.85, not the next round
    // value 0.75. Leaving the fitting mode also gives up the side-by-side layout.
    preview_->ZoomIn();
    QCOMPARE(preview_->CurrentZoomMode(), ZoomMode::Default);
    QCOMPARE(preview_->Zoom(), fitted + kZoomStep);
    QCOMPARE(view->Columns(), 1);
}

void PreviewTest::zoomKeepsThePageInView()
{
    ShowPreview(6);
    preview_->GoToPage(4);
    // Halving the zoom halves the height of the pages above. The scroll value for page 4, three
    // page heights down, would then be about six pages down, so it has to be worked out anew for
    // the page to stay.
    preview_->SetZoom(0.5);
    QCOMPARE(preview_->CurrentPage(), 4);
    QCOMPARE(preview_->View()->PageRectInViewport(3).top(), PageStrip::kGap);
    preview_->SetZoom(2.0);
    QCOMPARE(preview_->CurrentPage(), 4);
    QCOMPARE(preview_->View()->PageRectInViewport(3).top(), PageStrip::kGap);
}

void PreviewTest::growingReportReportsEveryPage()
{
    report_ = std::make_unique<PreparedReport>();
    // Set while there is no page to measure, so the fitted zoom can only be worked out when the
    // first page arrives.
    preview_->SetZoomMode(ZoomMode::WholePage);
    preview_->SetReport(report_.get());
    preview_->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview_.get()));
    QCOMPARE(preview_->CurrentPage(), 0);
    // The spies are made after SetReport, so they count only what appending causes.
    QSignalSpy changed(preview_.get(), &ReportPreview::PageChanged);
    QSignalSpy zoomed(preview_.get(), &ReportPreview::ZoomChanged);
    for (int p = 1; p <= 4; ++p) {
        // Page and outline entry are both in place before PagesAppended is called, because the
        // preview learns of the growth from that call alone.
        report_->pages.push_back(test::SamplePage(p));
        report_->outline.push_back(test::SampleOutlineEntry(p));
        preview_->PagesAppended();
        QCOMPARE(preview_->PageCount(), p);
    }
    // One signal per appended page, every one naming the page still shown.
    QCOMPARE(changed.count(), 4);
    for (const QList<QVariant>& args : changed)
        QCOMPARE(args.at(0).toInt(), 1);
    QCOMPARE(preview_->Outline()->topLevelItemCount(), 4);
    // The first page told the whole-page zoom what to fit.
    QVERIFY(preview_->View()->viewport()->rect().contains(preview_->View()->PageRectInViewport(0)));
    // No zoom was asked for since the spy was made, so this signal comes from fitting the first
    // page.
    QVERIFY(!zoomed.isEmpty());
    preview_->LastPage();
    QCOMPARE(preview_->CurrentPage(), 4);
}

void PreviewTest::preparedAgainStartsOver()
{
    ShowPreview(5);
    // Leaves a found memo and a highlight on page 4, which the shorter report below no longer has.
    preview_->FindText(QStringLiteral("Row 4.2"));
    QCOMPARE(preview_->CurrentPage(), 4);
    // Prepared anew with fewer pages, the way page settings do it.
    *report_ = test::SampleReport(2);
    // The report was replaced in place, so this is the same pointer as before. SetReport must
    // start over all the same and not return early because the address is unchanged.
    preview_->SetReport(report_.get());
    QCOMPARE(preview_->PageCount(), 2);
    QCOMPARE(preview_->CurrentPage(), 1);
    QVERIFY(!preview_->FoundMemo().IsValid());
    QVERIFY(!preview_->View()->Highlight().IsValid());
    // The same, told only through PagesAppended.
    report_->pages.resize(1);
    // Here the preview hears only that the pages changed, and must cope with fewer of them than it
    // knew.
    preview_->PagesAppended();
    QCOMPARE(preview_->PageCount(), 1);
    QCOMPARE(preview_->CurrentPage(), 1);
}

void PreviewTest::outlineAndThumbnailsJumpOnClick()
{
    ShowPreview(8);
    QSignalSpy panes(preview_.get(), &ReportPreview::PanesChanged);
    preview_->SetOutlineVisible(true);
    QVERIFY(preview_->OutlineVisible());
    QVERIFY(!preview_->ThumbnailsVisible());
    OutlinePane* outline = preview_->Outline();
    // The pane is shown and laid out through events, so the test waits before it asks for item
    // positions.
    QTRY_VERIFY(outline->isVisible());
    QCOMPARE(outline->topLevelItemCount(), 8);
    QTreeWidgetItem* item = outline->topLevelItem(5);
    QCOMPARE(item->text(0), QStringLiteral("Section 6"));
    // An item outside the visible part has no spot that can be clicked, so it is scrolled into
    // view first.
    outline->scrollToItem(item);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(item).center());
    QCOMPARE(preview_->CurrentPage(), 6);
    // The entry's spot, 30 mm down the page, is at the top of the view.
    const PageView* view = preview_->View();
    // At 96 dpi, 30 mm are 113 pixels, so the top of page 6 must be about 113 pixels above the
    // view. The formula has no zoom factor and holds only at 100 %.
    const int spot = view->PageRectInViewport(5).top() + int(30 * view->logicalDpiX() / 25.4);
    QVERIFY(std::abs(spot) <= 1);
    test::SaveScreenshot(preview_.get(), QStringLiteral("report_preview_outline"));

    preview_->SetThumbnailsVisible(true);
    QVERIFY(preview_->ThumbnailsVisible());
    // The two panes exclude each other: showing the thumbnails hides the outline without a call
    // for it.
    QVERIFY(!preview_->OutlineVisible());
    ThumbnailPane* thumbnails = preview_->Thumbnails();
    QTRY_VERIFY(thumbnails->isVisible());
    // The thumbnails were hidden during the jump to page 6 and must still open on it, at index 5.
    QCOMPARE(thumbnails->CurrentIndex(), 5);
    const QModelIndex third = thumbnails->model()->index(2, 0);
    thumbnails->scrollTo(third);
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, thumbnails->visualRect(third).center());
    QCOMPARE(preview_->CurrentPage(), 3);
    preview_->NextPage();
    // Works the other way too: moving in the view, from page 3 to page 4, takes the selection
    // along.
    QCOMPARE(thumbnails->CurrentIndex(), 3);
    test::SaveScreenshot(preview_.get(), QStringLiteral("report_preview_thumbnails"));

    preview_->SetThumbnailsVisible(false);
    QVERIFY(!preview_->ThumbnailsVisible() && !preview_->OutlineVisible());
    // One signal each for outline on, the switch to thumbnails and thumbnails off. The switch
    // changes two panes but must be reported once.
    QCOMPARE(panes.count(), 3);
}

void PreviewTest::findMarksMemoAndFindNextMovesOn()
{
    ShowPreview(4);
    // The notice is gone again by the time FindText returns, so only an event filter can tell that
    // it was shown.
    NoticeWatcher notices;
    qApp->installEventFilter(&notices);
    // At 200 % a page is far taller than the view, so a row low on the page needs scrolling within
    // the page, not just a jump to its top.
    preview_->SetZoom(2.0);
    // Row 3.17 sits low on page 3: found, marked and scrolled into view.
    QVERIFY(preview_->FindText(QStringLiteral("row 3.17")));
    qApp->removeEventFilter(&notices);
    QCOMPARE(notices.texts, QStringList{QStringLiteral(u"尋找中...")});
    // The notice could be a child of the preview or a window of its own, so both places are
    // searched for one left behind.
    QVERIFY(preview_->findChildren<SearchNotice*>().isEmpty());
    QVERIFY(QApplication::topLevelWidgets().count() >= 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<SearchNotice*>(w));

    const MemoPosition found = preview_->FoundMemo();
    QCOMPARE(found.page, 2);
    QCOMPARE(MemoAt(*report_, found)->text, QStringLiteral("Row 3.17"));
    QCOMPARE(preview_->View()->Highlight(), found);
    QCOMPARE(preview_->CurrentPage(), 3);
    const PageView* view = preview_->View();
    // Pixels per millimetre at the zoom set above, about 7.56 at 96 dpi. It turns the memo's
    // rectangle, in millimetres from the page corner, into viewport pixels.
    const double ppm = 2.0 * view->logicalDpiX() / 25.4;
    const QRect page = view->PageRectInViewport(2);
    const QRectF memoRect = MemoAt(*report_, found)->rect;
    const QRect onScreen(page.left() + int(memoRect.left() * ppm), page.top() + int(memoRect.top() * ppm),
                         int(memoRect.width() * ppm), int(memoRect.height() * ppm));
    QVERIFY2(view->viewport()->rect().contains(onScreen), "the memo found is in view");
    test::SaveScreenshot(preview_.get(), QStringLiteral("report_preview_found"));

    // "Row 3.1" also matches Row 3.10 .. 3.19: F3 walks through them, then on to the next page.
    preview_->GoToPage(3);
    QVERIFY(preview_->FindText(QStringLiteral("Row 3.1")));
    QCOMPARE(MemoAt(*report_, preview_->FoundMemo())->text, QStringLiteral("Row 3.1"));
    QTest::keyClick(preview_->View(), Qt::Key_F3);
    // The search looks for part of a text, so after Row 3.1 itself the next hit is 3.10: rows 3.2
    // to 3.9 lie between but do not contain "3.1".
    QCOMPARE(MemoAt(*report_, preview_->FoundMemo())->text, QStringLiteral("Row 3.10"));
    QVERIFY(preview_->FindNext());
    QCOMPARE(MemoAt(*report_, preview_->FoundMemo())->text, QStringLiteral("Row 3.11"));
}

void PreviewTest::findCaseOption()
{
    ShowPreview(2);
    QVERIFY(preview_->FindText(QStringLiteral("PAGE 2"), Qt::CaseInsensitive, true));
    QCOMPARE(preview_->CurrentPage(), 2);
    auto box = AnswerNextBox();
    // The text was found a moment ago, so only the case option can make this search fail. The
    // answer had to be set up first, since the warning holds up FindText until it is closed.
    QVERIFY(!preview_->FindText(QStringLiteral("PAGE 2"), Qt::CaseSensitive, true));
    QCOMPARE(box->text, QStringLiteral(u"找不到字串!!"));
    // A search that fails also clears the hit of the one before, so nothing stale stays marked.
    QVERIFY(!preview_->FoundMemo().IsValid());
}

void PreviewTest::findNothingShowsWarning()
{
    ShowPreview(3);
    preview_->GoToPage(3);
    // From the page shown: page 1's title is behind, so it is not found ...
    auto box = AnswerNextBox();
    QVERIFY(!preview_->FindText(QStringLiteral("Page 1")));
    QCOMPARE(box->title, QStringLiteral(u"尋找"));
    QCOMPARE(box->text, QStringLiteral(u"找不到字串!!"));
    QCOMPARE(box->icon, QMessageBox::Warning);
    QCOMPARE(preview_->CurrentPage(), 3);
    QVERIFY(!preview_->View()->Highlight().IsValid());
    // ... and the next find-next starts again at the first page.
    QVERIFY(preview_->FindNext());
    // FindNext took no text, so the failed search must have kept "Page 1" for it.
    QCOMPARE(preview_->CurrentPage(), 1);
    // After the last match find-next reports that nothing is left.
    box = AnswerNextBox();
    // Relies on "Page 1" occurring once. With ten or more pages, the title of page 10 would match
    // as well.
    QVERIFY(!preview_->FindNext());
    QCOMPARE(box->text, QStringLiteral(u"找不到字串!!"));
}

void PreviewTest::findDialogFromKeyboard()
{
    ShowPreview(3);
    QString caption;
    test::WhenModalShown([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        // The fields are looked up by object name and the button further down by its caption, so
        // renaming any of them in the dialog breaks this test.
        modal->findChild<QLineEdit*>(QStringLiteral("edText"))->setText(QStringLiteral("Row 2.5"));
        modal->findChild<QCheckBox*>(QStringLiteral("ckFromFirst"))->setChecked(true);
        test::SaveScreenshot(modal, QStringLiteral("report_preview_find_dialog"));
        const auto buttons = modal->findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            if (button->text() == QStringLiteral(u"確定"))
                button->click();
    });
    // The key press opens the dialog and does not return until it is closed, so the callback has
    // run and the caption is set when the next line reads it.
    QTest::keyClick(preview_->View(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(caption, QStringLiteral(u"尋找"));
    QCOMPARE(preview_->CurrentPage(), 2);
    QCOMPARE(MemoAt(*report_, preview_->FoundMemo())->text, QStringLiteral("Row 2.5"));

    // Cancelling the dialog leaves the search as it was.
    test::WhenModalShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    preview_->Find();
    QCOMPARE(MemoAt(*report_, preview_->FoundMemo())->text, QStringLiteral("Row 2.5"));
}

void PreviewTest::memoSearchOrder()
{
    PreparedReport report = test::SampleReport(3, 3);
    // Find-next continues behind the last hit, over bands and pages, and ends when nothing is left.
    MemoPosition at = FindMemoText(report, QStringLiteral(".3"), Qt::CaseSensitive, {});
    QStringList seen;
    while (at.IsValid()) {
        seen << MemoAt(report, at)->text;
        at = FindMemoText(report, QStringLiteral(".3"), Qt::CaseSensitive, at);
    }
    // One hit a page, in page order. The dot in ".3" matters: "Row 3.1" holds a 3 but not behind a
    // dot.
    QCOMPARE(seen, (QStringList{"Row 1.3", "Row 2.3", "Row 3.3"}));
    // The last argument is the page to start from, counted from 0: 2 skips the rows of the first
    // two pages.
    QCOMPARE(MemoAt(report, FindMemoText(report, QStringLiteral("Row"), Qt::CaseSensitive, {}, 2))->text,
             QStringLiteral("Row 3.1"));
    // An empty text finds nothing. If it matched every memo, find-next would walk through the
    // whole report.
    QVERIFY(!FindMemoText(report, QString(), Qt::CaseSensitive, {}).IsValid());
    // A starting page past the end, 7 in a report of three, gives an invalid position and reads no
    // page.
    QVERIFY(!FindMemoText(report, QStringLiteral("Row"), Qt::CaseSensitive, {}, 7).IsValid());
    QVERIFY(MemoAt(report, MemoPosition{0, 0, 1}) == nullptr); // the header's line is no memo
}

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
