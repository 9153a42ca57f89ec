// The preview window driven as a user would: zoom box and keys, paging, the page count while
// the report is prepared, closing during preparation, the cross-hair and its stored colour, the
// print right, the paper-size message and script functions reaching the framework.
#include "framework/core/session.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/report_output.h"
#include "framework/reports/show_report.h"
#include "platform/report/preview/report_preview.h"
#include "platform/widgets/status_bar.h"

#include "../core/framework_db_fixture.h"
#include "modal_driver.h"
#include "preview_fixture.h"
#include "screenshot.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

TFRPreview_f* ShownPreview(QWidget* w) { return qobject_cast<TFRPreview_f*>(w); }

QString Panel(TFRPreview_f* f, int index) { return f->FormStatusBar()->Text(index); }

// The message text of the next message dialog, answered with Enter.
void WhenMessageShown(QString& message, int timeoutMs = 5000)
{
    test::WhenModalShownMatching([](QWidget* w) { return qobject_cast<TMsg_f*>(w) != nullptr; },
                                 [&message](QWidget* w) {
                                     message = static_cast<TMsg_f*>(w)->lbMsg1->text();
                                     QTest::keyClick(w, Qt::Key_Return);
                                 },
                                 timeoutMs);
}

bool Prepared(TFRPreview_f* f) { return Panel(f, 0).startsWith(u"全部頁數"_s); }

// Runs action on the preview window once until(window) holds. It polls from a timer instead of
// waiting: the preparation calls back into the event loop, and a test that waited inside such
// a call would hold the preparation up.
void WhenPreview(const std::function<bool(TFRPreview_f*)>& until,
                 const std::function<void(TFRPreview_f*)>& action)
{
    test::WhenModalShown([until, action](QWidget* w) {
        TFRPreview_f* f = ShownPreview(w);
        QVERIFY(f);
        auto* poll = new QTimer(f);
        QObject::connect(poll, &QTimer::timeout, f, [f, poll, until, action] {
            if (!until(f))
                return;
            poll->stop();
            poll->deleteLater();
            action(f);
        });
        poll->start(20);
    });
}

// Runs the report in a preview and hands the window to check once its pages are all there.
void WithPreview(report::Report& rpt, const std::function<void(TFRPreview_f*)>& check)
{
    bool ran = false;
    WhenPreview(Prepared, [&](TFRPreview_f* f) {
        ran = true;
        check(f);
        if (f->isVisible())
            f->btExitClick();
    });
    ShowFRReport(rpt, FRPreview);
    QVERIFY(ran);
}

} // namespace

class TestPreviewForm : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        RptRights = {};
        ZoomFactor = 1.0;
    }
    void cleanup() { test::CancelModalActions(); }

    void crossLinesStayInsideThePreview()
    {
        const QRect preview(10, 70, 800, 500);
        const CrossLines far = CrossLinesAt(preview, 5000, 5000);
        QCOMPARE(far.vertical.left(), 10 + 800 - 20);
        QCOMPARE(far.horizontal.top(), 70 + 500 - 20);
        const CrossLines near = CrossLinesAt(preview, -50, 0);
        QCOMPARE(near.vertical.left(), 15);
        QCOMPARE(near.horizontal.top(), 75);
        QCOMPARE(near.horizontal, QRect(15, 75, 775, 1));
        QCOMPARE(near.vertical.size(), QSize(1, 475));
    }

    void zoomBoxKeysAndPaging()
    {
        Dataset names;
        test::LoadNames(names, 200);
        auto rpt = test::MakeListReport(names);
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            test::SaveScreenshot(f, u"preview_window"_s);
            QCOMPARE(f->cbZoom->currentText(), u"100%"_s);
            QTest::mouseClick(f->btZoomIn, Qt::LeftButton);
            QCOMPARE(f->cbZoom->currentText(), u"125%"_s);
            QCOMPARE(Panel(f, 4), u"125%"_s);
            // Typing "150 %" and Enter in the box.
            f->cbZoom->setFocus();
            f->cbZoom->lineEdit()->selectAll();
            QTest::keyClicks(f->cbZoom->lineEdit(), u"150 %"_s);
            QTest::keyClick(f->cbZoom->lineEdit(), Qt::Key_Return);
            QCOMPARE(f->FPreview->Zoom(), 1.5);
            QCOMPARE(Panel(f, 4), u"150%"_s);
            // No number: the box shows the zoom again.
            f->cbZoom->lineEdit()->selectAll();
            QTest::keyClicks(f->cbZoom->lineEdit(), u"abc"_s);
            QTest::keyClick(f->cbZoom->lineEdit(), Qt::Key_Return);
            QCOMPARE(f->cbZoom->currentText(), u"150%"_s);
            // "-" on the preview zooms out; the whole-page entry fits the page.
            f->FPreview->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
            QCOMPARE(f->FPreview->Zoom(), 1.25);
            f->cbZoom->setCurrentIndex(7);
            emit f->cbZoom->activated(7);
            QCOMPARE(f->FPreview->CurrentZoomMode(), report::ZoomMode::WholePage);
            QCOMPARE(f->cbZoom->currentText(), u"整頁"_s);

            // Paging and the page panels.
            const int pages = f->FPreview->PageCount();
            QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
            QCOMPARE(Panel(f, 0), u"全部頁數: %1"_s.arg(pages));
            QTest::mouseClick(f->btNext, Qt::LeftButton);
            QCOMPARE(Panel(f, 2), u"2"_s);
            QTest::mouseClick(f->btLast, Qt::LeftButton);
            QCOMPARE(f->edPageNo->text(), QString::number(pages));
            QCOMPARE(f->FReport->PreviewPage(), pages);
            f->edPageNo->setFocus();
            f->edPageNo->selectAll();
            QTest::keyClicks(f->edPageNo, u"3"_s);
            QTest::keyClick(f->edPageNo, Qt::Key_Return);
            QCOMPARE(f->FPreview->CurrentPage(), 3);
            QCOMPARE(Panel(f, 2), u"3"_s);
            QTest::mouseClick(f->btFirst, Qt::LeftButton);
            QCOMPARE(f->FPreview->CurrentPage(), 1);

            // Outline and thumbnails: at most one pane.
            QTest::mouseClick(f->btThumbnail, Qt::LeftButton);
            QVERIFY(f->FPreview->ThumbnailsVisible());
            QTest::mouseClick(f->btOutline, Qt::LeftButton);
            QVERIFY(f->FPreview->OutlineVisible());
            QVERIFY(!f->btThumbnail->isChecked());
            QVERIFY(!f->FPreview->ThumbnailsVisible());

            // Find marks the memo holding the text.
            QVERIFY(f->FPreview->FindText(u"客戶名稱 00150"_s));
            QVERIFY(f->FPreview->CurrentPage() > 1);

            // The printer panels.
            QCOMPARE(Panel(f, 6), u"1"_s);
            QCOMPARE(Panel(f, 7), u"印表機"_s);

            // Escape closes the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!f->isVisible());
        });
    }

    void pageCountGrowsAndClosingStopsThePreparation()
    {
        Dataset names;
        test::LoadNames(names, 40000);
        auto rpt = test::MakeListReport(names);
        // A millisecond a row: a thousand pages that take long enough to be closed midway.
        rpt->script = u"function Slow() { var t = Date.now(); while (Date.now() - t < 1) {} return ''; }"_s;
        rpt->Find<report::MemoView>(u"mmName"_s)->text += u"[Slow()]"_s;
        QStringList processing;
        int pagesAtClose = 0;
        WhenPreview([](TFRPreview_f* f) { return f->FPreview->PageCount() >= 3; },
                    [&](TFRPreview_f* f) {
                        processing << Panel(f, 0);
                        // Paging works while the rest is still being made.
                        QTest::mouseClick(f->btNext, Qt::LeftButton);
                        QCOMPARE(f->FPreview->CurrentPage(), 2);
                        QVERIFY(f->FReport->IsRunning());
                        pagesAtClose = f->FPreview->PageCount();
                        f->close();
                    });
        ShowFRReport(*rpt, FRPreview);
        QVERIFY2(processing.value(0).startsWith(u"處理中: "_s), qPrintable(processing.value(0)));
        QVERIFY(!rpt->IsRunning());
        // 40,000 rows make about a thousand pages; closing stopped the run long before.
        QVERIFY(pagesAtClose > 0 && pagesAtClose < 500);
    }

    void crossHairFollowsTheMouseAndKeepsItsColour()
    {
        test::DemoDb db;
        CompCode = u"001"_s;
        UserNo = 7;
        Dataset names;
        test::LoadNames(names, 30);
        auto rpt = test::MakeListReport(names);
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            QCOMPARE(f->FCrossColor, QColor(0x80, 0xFF, 0xFF));
            QTest::mouseClick(f->btCross, Qt::LeftButton);
            QVERIFY(f->plCrossH->isVisible() && f->plCrossV->isVisible());
            const QRect p = f->FPreview->geometry();
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5),
                             f->mapToGlobal(QPointF(p.right() + 300, p.center().y())), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(f->FPreview, &move);
            QCOMPARE(f->plCrossV->geometry().left(), p.left() + p.width() - 20);
            QCOMPARE(f->plCrossH->geometry().top(), p.center().y() - 2);
            // Right-click: a colour dialog; the colour chosen is kept for the user.
            test::WhenModalShown([](QWidget* dialog) {
                auto* colours = qobject_cast<QColorDialog*>(dialog);
                QVERIFY(colours);
                colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
                colours->accept();
            });
            emit f->btCross->customContextMenuRequested(QPoint(2, 2));
            QCOMPARE(f->FCrossColor, QColor(0x12, 0x34, 0x56));
            QCOMPARE(f->plCrossH->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
            QTest::mouseClick(f->btCross, Qt::LeftButton);
            QVERIFY(!f->plCrossH->isVisible());
        });
        QCOMPARE(db.Column(u"select RPTRSCR_SO from SETUSOPT where COMP_SO='001' and USER_SO=7"_s),
                 QStringList{QString::number(0x563412)});
        // A new window opens with the stored colour.
        WithPreview(*rpt, [&](TFRPreview_f* f) { QCOMPARE(f->FCrossColor, QColor(0x12, 0x34, 0x56)); });
    }

    void withoutPrintRightPrintingIsRefused()
    {
        Dataset names;
        test::LoadNames(names, 10);
        auto rpt = test::MakeListReport(names);
        RptRights.CanPrint = false;
        QString message;
        WithPreview(*rpt, [&](TFRPreview_f* f) {
            WhenMessageShown(message);
            QTest::mouseClick(f->btPrint, Qt::LeftButton);
        });
        QCOMPARE(message, u"該使用者無權執行"_s);
        QVERIFY(!RptRights.Printed);
    }

    void paperSizeErrorShowsTheMessage()
    {
        Dataset names;
        test::LoadNames(names, 5);
        auto rpt = test::MakeListReport(names);
        // A row taller than any page.
        auto* data = rpt->Find<report::Band>(u"MasterData1"_s);
        data->height = 400;
        QString message;
        WhenMessageShown(message, 20000);
        WithPreview(*rpt, [&](TFRPreview_f*) {});
        QVERIFY2(message.startsWith(u"報表紙張尺寸太小或邊界太大"_s), qPrintable(message));
        QVERIFY(rpt->PaperSizeErr);
        QVERIFY(!rpt->OnPaperSizeErr); // the window's handler is gone with it
    }
};

QTEST_MAIN(TestPreviewForm)
#include "tst_preview_form.moc"
