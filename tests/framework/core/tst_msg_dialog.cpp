/*
 * Checks the message dialog that ShowMsg opens: its layout, buttons, focus, colours, icons and
 * return value. ShowMsg blocks until the dialog closes, so a test first hands Drive an action,
 * then calls ShowMsg; the action runs inside the dialog's event loop, copies what is visible with
 * Snapshot and answers with a click or a key. The checks follow once ShowMsg has returned, on the
 * copy, as the dialog is no longer open. The message lookup and the print preview hook are global,
 * so a test that sets one must not leave it behind.
 */
#include "framework/core/error_report.h"
#include "framework/core/kind_icons.h"
#include "framework/core/msg_dialog.h"

#include "modal_driver.h"
#include "screenshot.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// What the user saw while the dialog was open; taken before the dialog is answered so that a
// failed check can never leave a modal dialog hanging.
struct Seen {
    bool shown = false;
    QSize client;
    QPoint pos;
    QString title;
    QRect plMsg, plSol, lbMsg1, mmErr;
    bool plSolVisible = false, mmErrVisible = false, plOrgMsgVisible = false;
    QString msg1, msg2;
    QStringList solutions; // captions of lbSol1.. in order, as many labels as exist
    QList<QRect> solutionGeometry;
    QStringList buttons; // captions of the visible buttons, left to right
    QList<QRect> buttonGeometry;
    QString focused;
    // Kept as an image, since comparing images compares their pixels, which comparing two pixmaps
    // does not offer.
    QImage icon;
    QString errText;
    QColor msgColour, solColour;
    QStringList panelTexts; // every label text inside plMsg
};

// Has to run while the dialog is open, because visibility and focus change when it closes.
// Everything is copied by value, so the result stays valid after the dialog is gone.
Seen Snapshot(TMsg_f* d)
{
    Seen s;
    s.shown = d->isVisible();
    s.client = d->size();
    s.pos = d->pos();
    s.title = d->windowTitle();
    s.plMsg = d->plMsg->geometry();
    s.plSol = d->plSol->geometry();
    s.lbMsg1 = d->lbMsg1->geometry();
    s.mmErr = d->mmErr->geometry();
    s.plSolVisible = d->plSol->isVisible();
    s.mmErrVisible = d->mmErr->isVisible();
    s.plOrgMsgVisible = d->plOrgMsg->isVisible();
    s.msg1 = d->lbMsg1->text();
    s.msg2 = d->lbMsg2->text();
    // The labels are numbered without gaps, so the first missing number ends the list. Labels
    // without text are included, which lets the tests see how many exist.
    for (int k = 1;; ++k) {
        auto* label = d->plSol->findChild<QLabel*>(u"lbSol%1"_s.arg(k));
        if (!label)
            break;
        s.solutions << label->text();
        s.solutionGeometry << label->geometry();
    }
    // Goes by number, not by position. The tests compare the geometry to prove that bt1 to bt3
    // also stand from left to right.
    for (int i = 1; i <= 3; ++i) {
        QPushButton* b = d->findChild<QPushButton*>(u"bt%1"_s.arg(i));
        if (b->isVisible()) {
            s.buttons << b->text();
            s.buttonGeometry << b->geometry();
        }
    }
    // Asks the dialog for its own focus widget, which is known even when the window system has not
    // made the dialog active.
    s.focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    s.icon = d->imIcon->pixmap().toImage();
    s.errText = d->mmErr->toPlainText();
    s.msgColour = d->lbMsg1->palette().color(QPalette::WindowText);
    s.solColour = d->lbSol1->palette().color(QPalette::WindowText);
    for (QLabel* l : d->plMsg->findChildren<QLabel*>())
        s.panelTexts << l->text();
    return s;
}

// Runs action on the message dialog once it is up. Should the action fail to close it, the
// dialog is closed with -99 after a while so the test fails instead of hanging.
void Drive(std::function<void(TMsg_f*)> action)
{
    test::WhenModalShown([action = std::move(action)](QWidget* w) {
        auto* dialog = qobject_cast<TMsg_f*>(w);
        // Another modal window is closed at once, so the test goes on and fails in its checks, as
        // its Seen was never filled.
        if (!dialog) {
            w->close();
            return;
        }
        QPointer<TMsg_f> guard(dialog);
        // No button gives -99, so a dialog closed this way fails the comparison of the result.
        // With the dialog as context the timer dies with it and cannot hit a later dialog.
        QTimer::singleShot(4000, dialog, [guard] {
            if (guard)
                guard->done(-99);
        });
        action(dialog);
    });
}

// Presses the visible button with that caption, as the user would.
void Click(TMsg_f* d, const QString& caption)
{
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        if (b->isVisible() && b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    qWarning() << "no visible button" << caption;
}

// Runs action on the next visible window named name once it is the active modal one; for a
// modal window opened from inside another.
void WhenModalNamed(const QString& name, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

bool AnyMessageWindow()
{
    // The list of top-level widgets includes hidden ones, so a dialog that was created but never
    // shown, or closed but not deleted, is found as well.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TMsg_f*>(w))
            return true;
    }
    return false;
}

} // namespace

class TestMsgDialog : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void oneLineErrorShowsSingleCentredOk();
    void twoLineQuestionFocusesOkAndEscapeCancels();
    void solutionLinesGrowPanelAndWindow_data();
    void solutionLinesGrowPanelAndWindow();
    void emptyOrBlankTextShowsMissingCode_data();
    void emptyOrBlankTextShowsMissingCode();
    void linesBeyondTheSecondAreNotShown();
    void cutLinesKeepTheirTextAsATip();
    void buttonCodes_data();
    void buttonCodes();
    void unknownButtonCharacterHasNoResult();
    void errorLayoutShowsContinueEndPrint();
    void printKeepsTheDialogOpen_data();
    void printKeepsTheDialogOpen();
    void escapeFromTheMemoCancels();
    void lookedUpCode();
    void codeNotInTheTable();
    void lookupErrorReachesTheCaller();
    void c0104SwapsColours();
    void kindIcons_data();
    void kindIcons();
    void explicitPositionAndCentring();
    void emptyKindIsRefused();
};

// An empty function removes the lookup. Some lookups capture locals of their test by reference, so
// none may stay installed after it.
void TestMsgDialog::cleanup() { SetMessageLookup({}); }

void TestMsgDialog::oneLineErrorShowsSingleCentredOk()
{
    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        test::SaveScreenshot(d, u"msg_one_line"_s);
        Click(d, u"確定"_s);
    });
    const int result = ShowMsg(u"E"_s, u"無法連線到伺服器"_s, QString(), u"001"_s);

    QVERIFY(s.shown);
    QCOMPARE(result, 1);
    QCOMPARE(s.title, u"訊息視窗"_s);
    QCOMPARE(s.buttons, QStringList{u"確定"_s});
    // centred under the 392 wide panel at 12 in the 415 wide window
    QCOMPARE(s.buttonGeometry[0], QRect(170, 66, 75, 26));
    QCOMPARE(s.focused, u"bt3"_s); // "001": the third character is the OK button
    QVERIFY(!s.plSolVisible);
    QVERIFY(!s.mmErrVisible);
    QCOMPARE(s.msg1, u"無法連線到伺服器"_s);
    // A single line is centred vertically in its panel. bottom() is the last row inside the label,
    // hence the - 1; the tolerance covers an odd remainder.
    QVERIFY(qAbs(s.lbMsg1.top() - (s.plMsg.height() - s.lbMsg1.bottom() - 1)) <= 1);
    QCOMPARE(s.icon, KindIconPixmap(KindIcon::Error).toImage());
    // the gap below the button equals the gap above it
    QCOMPARE(s.client, QSize(415, 102));
}

void TestMsgDialog::twoLineQuestionFocusesOkAndEscapeCancels()
{
    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        test::SaveScreenshot(d, u"msg_two_lines"_s);
        // The key goes to the dialog, not to a button, and must count as cancel, which is result
        // 2.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    const int result = ShowMsg(u"C"_s, u"資料已修改\r\n是否存檔？"_s, QString(), u"012"_s);

    QCOMPARE(result, 2);
    QCOMPARE(s.msg1, u"資料已修改"_s);
    QCOMPARE(s.msg2, u"是否存檔？"_s);
    // With two lines the first one moves up to a fixed place and is no longer centred.
    QCOMPARE(s.lbMsg1.top(), 5);
    QCOMPARE(s.buttons, (QStringList{u"確定"_s, u"取消"_s}));
    // (415 - 154) / 2 = 130.5 rounds to the even 130
    QCOMPARE(s.buttonGeometry[0].topLeft(), QPoint(130, 66));
    // The second button follows at 130 + 75 + 4 = 209.
    QCOMPARE(s.buttonGeometry[1].topLeft(), QPoint(209, 66));
    // In "012" the second character makes bt2 the OK button, and OK takes the focus although the
    // cancel button stands beside it.
    QCOMPARE(s.focused, u"bt2"_s);
    QCOMPARE(s.icon, KindIconPixmap(KindIcon::Question).toImage());
}

void TestMsgDialog::solutionLinesGrowPanelAndWindow_data()
{
    QTest::addColumn<QString>("solution");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<QStringList>("labels");

    // Three labels exist even for a single line, and the unused ones are empty. Up to three lines
    // therefore need the same panel height of 67.
    QTest::newRow("one line") << u"重新登入"_s << 67 << 138 << 175 << QStringList{u"重新登入"_s, {}, {}};
    QTest::newRow("three lines") << u"一\r\n二\r\n三"_s << 67 << 138 << 175
                                 << QStringList{u"一"_s, u"二"_s, u"三"_s};
    // Two lines more than three add 2 * 20, so 67 becomes 107, the button moves from 138 to 178
    // and the window grows from 175 to 215. The line feed at the end adds no sixth label.
    QTest::newRow("five lines, LF only") << u"一\n二\n三\n四\n五\n"_s << 107 << 178 << 215
                                         << QStringList{u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s};
}

void TestMsgDialog::solutionLinesGrowPanelAndWindow()
{
    QFETCH(QString, solution);
    QFETCH(int, panelHeight);
    QFETCH(int, buttonTop);
    QFETCH(int, clientHeight);
    QFETCH(QStringList, labels);

    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        if (labels.size() == 5)
            test::SaveScreenshot(d, u"msg_five_solution_lines"_s);
        Click(d, u"確定"_s);
    });
    QCOMPARE(ShowMsg(u"W"_s, u"找不到印表機"_s, solution, u"001"_s), 1);

    QVERIFY(s.plSolVisible);
    QCOMPARE(s.plSol, QRect(12, 60, 392, panelHeight));
    QCOMPARE(s.solutions, labels);
    // Each line stands 20 below the one before; the fifth, k = 4, is at 5 + 80 = 85.
    for (int k = 0; k < s.solutionGeometry.size(); ++k)
        QCOMPARE(s.solutionGeometry[k].topLeft(), QPoint(37, 5 + 20 * k));
    QCOMPARE(s.buttonGeometry[0].top(), buttonTop);
    QCOMPARE(s.client.height(), clientHeight);
}

void TestMsgDialog::emptyOrBlankTextShowsMissingCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // Blanks and line breaks alone count as no text.
    QTest::newRow("blank") << u"  \r\n "_s;
}

void TestMsgDialog::emptyOrBlankTextShowsMissingCode()
{
    QFETCH(QString, text);
    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        Click(d, u"確定"_s);
    });
    // The kind itself is reported as the missing code. A solution made of blanks does not open the
    // solution panel, and an empty button code gives a single OK.
    QCOMPARE(ShowMsg(u"W"_s, text, u"  "_s, QString()), 1);
    QCOMPARE(s.msg1, u"查無訊息代碼：W"_s);
    QCOMPARE(s.buttons, QStringList{u"確定"_s});
    QVERIFY(!s.plSolVisible);
    QCOMPARE(s.icon, KindIconPixmap(KindIcon::Warning).toImage());
}

void TestMsgDialog::cutLinesKeepTheirTextAsATip()
{
    const QString longLine = u"無法取代檔案 (cannot replace /home/user/.local/share/KXRemote/TeamViewer15/"
                             u"TeamViewer15.exe: Permission denied; the tool may still be running)"_s;
    QString solutionTip, shortTip, messageTip;
    bool cut = false;
    Drive([&](TMsg_f* d) {
        // The geometry has to be read while the dialog is open. A right edge at or beyond the
        // panel width means that the end of the text is hidden.
        cut = d->lbSol1->geometry().right() >= d->plSol->width();
        solutionTip = d->lbSol1->toolTip();
        shortTip = d->lbSol2->toolTip();
        messageTip = d->lbMsg1->toolTip();
        Click(d, u"確定"_s);
    });
    // Only the first solution line is too long; the second one and the message fit, so they show
    // that tips are not given to every label.
    ShowMsg(u"E"_s, u"檔案下載錯誤:TeamViewer15.exe"_s, longLine + u"\r\n短的一行"_s, u"001"_s);
    QVERIFY(cut); // the line really is longer than its panel
    QCOMPARE(solutionTip, longLine);
    QCOMPARE(shortTip, QString()); // a line that fits needs no tip
    QCOMPARE(messageTip, QString());
}

void TestMsgDialog::linesBeyondTheSecondAreNotShown()
{
    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        Click(d, u"確定"_s);
    });
    ShowMsg(u"I"_s, u"第一行\r\n第二行\r\n第三行"_s, QString(), u"001"_s);
    QCOMPARE(s.msg1, u"第一行"_s);
    QCOMPARE(s.msg2, u"第二行"_s);
    // Looks at every label in the panel, not just the two message labels, so a third line cannot
    // turn up elsewhere.
    for (const QString& t : s.panelTexts)
        QVERIFY2(!t.contains(u"第三行"_s), qPrintable(t));
}

void TestMsgDialog::buttonCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("press"); // caption of the button pressed
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("focused"); // "" when no button is marked

    // character 1 configures bt1, 2 bt2, 3 bt3: "001" shows its OK as bt3
    QTest::newRow("001") << u"001"_s << QStringList{u"確定"_s} << u"確定"_s << 1 << u"bt3"_s;
    QTest::newRow("012 cancel") << u"012"_s << QStringList{u"確定"_s, u"取消"_s} << u"取消"_s << 2
                                << u"bt2"_s;
    // The caption and the result belong to the character, not to the place: 3 gives 6 and 4 gives
    // 7. Of these two it is 3 that takes the focus.
    QTest::newRow("034 yes") << u"034"_s << QStringList{u"是"_s, u"否"_s} << u"是"_s << 6 << u"bt2"_s;
    QTest::newRow("034 no") << u"034"_s << QStringList{u"是"_s, u"否"_s} << u"否"_s << 7 << u"bt2"_s;
    QTest::newRow("567 ignore") << u"567"_s << QStringList{u"忽略"_s, u"全部"_s, u"重試"_s} << u"忽略"_s << 5
                                << QString();
    QTest::newRow("567 all") << u"567"_s << QStringList{u"忽略"_s, u"全部"_s, u"重試"_s} << u"全部"_s << 12
                             << QString();
    QTest::newRow("567 retry") << u"567"_s << QStringList{u"忽略"_s, u"全部"_s, u"重試"_s} << u"重試"_s << 4
                               << QString();
    // The character 0 hides its button, so bt3 is missing here and the other two are centred
    // without it.
    QTest::newRow("9A0 end") << u"9A0"_s << QStringList{u"結束"_s, u"繼續"_s} << u"結束"_s << 2 << QString();
    QTest::newRow("9A0 continue") << u"9A0"_s << QStringList{u"結束"_s, u"繼續"_s} << u"繼續"_s << 4
                                  << QString();
    // both marked: the last one takes the focus
    QTest::newRow("310") << u"310"_s << QStringList{u"是"_s, u"確定"_s} << u"是"_s << 6 << u"bt2"_s;
    // Characters missing at the end of the code act like 0, so only bt1 is shown.
    QTest::newRow("short code") << u"1"_s << QStringList{u"確定"_s} << u"確定"_s << 1 << u"bt1"_s;
}

void TestMsgDialog::buttonCodes()
{
    QFETCH(QString, code);
    QFETCH(QStringList, captions);
    QFETCH(QString, press);
    QFETCH(int, result);
    QFETCH(QString, focused);

    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        Click(d, press);
    });
    QCOMPARE(ShowMsg(u"I"_s, u"請選擇"_s, QString(), code), result);
    QCOMPARE(s.buttons, captions);
    // Rows without a marked button leave the focus unchecked.
    if (!focused.isEmpty())
        QCOMPARE(s.focused, focused);
    // side by side, 4 apart, centred in the window
    const int n = static_cast<int>(s.buttonGeometry.size());
    // right() is the last column inside a button, so + 1 gives its outer edge and + 4 the gap.
    for (int i = 1; i < n; ++i)
        QCOMPARE(s.buttonGeometry[i].left(), s.buttonGeometry[i - 1].right() + 1 + 4);
    // Compares the margins on both sides. Two buttons from 130 to 284 leave 131 on the right and
    // 130 on the left, so a difference of 1 comes from rounding.
    const int spare = 415 - (s.buttonGeometry.back().right() + 1) - s.buttonGeometry.front().left();
    QVERIFY(qAbs(spare) <= 1);
}

void TestMsgDialog::unknownButtonCharacterHasNoResult()
{
    bool openAfterClick = false;
    Drive([&](TMsg_f* d) {
        Click(d, u"取消"_s); // bt2's design caption; "Z" gives it no result
        // The wait lets the events of the click run, so a dialog that was closing would be gone
        // before visibility is read.
        QTest::qWait(50);
        openAfterClick = d->isVisible();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // The result 2 comes from Escape alone, since the click left the dialog open.
    QCOMPARE(ShowMsg(u"I"_s, u"測試"_s, QString(), u"1Z0"_s), 2);
    QVERIFY(openAfterClick);
}

void TestMsgDialog::errorLayoutShowsContinueEndPrint()
{
    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        test::SaveScreenshot(d, u"msg_kind_x"_s);
        Click(d, u"結束"_s);
    });
    // the button code given is ignored
    QCOMPARE(ShowMsg(u"X"_s, u"Access violation at address 00000000\r\nin module kx"_s, QString(), u"001"_s),
             2);
    QVERIFY(s.mmErrVisible);
    QCOMPARE(s.mmErr, QRect(12, 12, 392, 115));
    // The memo returns its lines with a bare line feed, although the text was passed with CR and
    // LF.
    QCOMPARE(s.errText, u"Access violation at address 00000000\nin module kx"_s);
    QCOMPARE(s.buttons, (QStringList{u"繼續"_s, u"結束"_s, u"列印"_s}));
    // Three buttons take 3 * 75 + 2 * 4 = 233, and (415 - 233) / 2 = 91.
    QCOMPARE(s.buttonGeometry[0].topLeft(), QPoint(91, 135));
    // The memo ends at 12 + 115 = 127, so the gap above the button is 135 - 127 = 8. The same gap
    // below gives 135 + 26 + 8 = 169.
    QCOMPARE(s.client.height(), 26 + 2 * 135 - 127);
}

void TestMsgDialog::printKeepsTheDialogOpen_data()
{
    QTest::addColumn<bool>("fullReport");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("full report") << true << QStringList{u"繼續"_s, u"結束"_s, u"列印"_s};
    QTest::newRow("memo only") << false << QStringList{u"列印"_s, u"取消"_s};
}

void TestMsgDialog::printKeepsTheDialogOpen()
{
    QFETCH(bool, fullReport);
    QFETCH(QStringList, captions);

    Seen s;
    QString previewText;
    bool openAfterPrint = false;
    // Receives the text meant for the preview, with line ends made uniform so that the comparisons
    // below need only one form.
    ErrorReportPreviewHook = [&](const QString& text) {
        previewText = QString(text).replace(u"\r\n"_s, u"\n"_s);
    };
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        Click(d, u"列印"_s);
        // Read straight after the click and before Escape, which would close the dialog in any
        // case.
        openAfterPrint = d->isVisible();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QCOMPARE(ShowMsg(u"X"_s, u"List index out of bounds (5)"_s, QString(), QString(), 0, 0, fullReport), 2);
    QCOMPARE(s.buttons, captions);
    // The hook refers to the local previewText, so it must not be called after this test.
    ErrorReportPreviewHook = {};
    QVERIFY(openAfterPrint);
    if (fullReport) {
        // The full report puts a heading part before the message and ends with the message; the
        // memo-only form below is the message and nothing else.
        QVERIFY(previewText.contains(u"Korvex"_s));
        QVERIFY(previewText.endsWith(u"錯誤訊息：\nList index out of bounds (5)"_s));
    } else {
        QCOMPARE(previewText, u"List index out of bounds (5)"_s);
    }
}

void TestMsgDialog::escapeFromTheMemoCancels()
{
    QString focusedBeforeEscape;
    Drive([&](TMsg_f* d) {
        d->mmErr->setFocus();
        focusedBeforeEscape = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                          : QString();
        // Sent to the memo itself, to prove that the text field does not keep the key from the
        // dialog.
        QTest::keyClick(d->mmErr, Qt::Key_Escape);
    });
    QCOMPARE(ShowMsg(u"X"_s, u"error"_s), 2);
    QCOMPARE(focusedBeforeEscape, u"mmErr"_s);
}

void TestMsgDialog::lookedUpCode()
{
    QStringList asked;
    SetMessageLookup([&](const QString& code) -> std::optional<MessageRow> {
        asked << code;
        return MessageRow{u"資料已被他人鎖定\r\n無法修改"_s, u"請稍後再試"_s, u"034"_s};
    });
    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        Click(d, u"是"_s);
    });
    // the caller's text goes directly in front of the table's, the table's buttons win
    QCOMPARE(ShowMsg(u"E0204"_s, u"訂單："_s, QString(), u"001"_s), 6);
    // The table is asked exactly once, with the whole code and not just its first letter.
    QCOMPARE(asked, QStringList{u"E0204"_s});
    // The texts are joined before they are split into lines, so the caller's text shares the first
    // line and the second line comes from the table alone.
    QCOMPARE(s.msg1, u"訂單：資料已被他人鎖定"_s);
    QCOMPARE(s.msg2, u"無法修改"_s);
    QCOMPARE(s.solutions.value(0), u"請稍後再試"_s);
    QCOMPARE(s.buttons, (QStringList{u"是"_s, u"否"_s}));
    QCOMPARE(s.icon, KindIconPixmap(KindIcon::Error).toImage());
}

void TestMsgDialog::codeNotInTheTable()
{
    SetMessageLookup([](const QString&) { return std::optional<MessageRow>(); });
    Seen s;
    Drive([&](TMsg_f* d) {
        s = Snapshot(d);
        Click(d, u"確定"_s);
    });
    // An empty optional means that the code is unknown. The buttons asked for, yes and no, then
    // give way to a single OK.
    QCOMPARE(ShowMsg(u"W9999"_s, QString(), QString(), u"034"_s), 1);
    QCOMPARE(s.msg1, u"查無訊息代碼：W9999"_s);
    QCOMPARE(s.buttons, QStringList{u"確定"_s});
}

void TestMsgDialog::lookupErrorReachesTheCaller()
{
    SetMessageLookup([](const QString&) -> std::optional<MessageRow> {
        throw std::runtime_error("database unreachable");
    });
    bool dialogSeen = false;
    test::WhenModalShown(
        [&](QWidget* w) {
            dialogSeen = true;
            w->close();
        },
        300);
    // ShowMsg has to let the exception through before it opens anything, as no Drive action is
    // waiting here to answer a dialog.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ShowMsg(u"E0001"_s, QString()));
    // Waits longer than the 300 given to the watcher above, so a dialog that appears late would
    // still be noticed.
    QTest::qWait(400);
    QVERIFY(!dialogSeen);
    QVERIFY(!AnyMessageWindow());
}

void TestMsgDialog::c0104SwapsColours()
{
    // Both codes get the same row, so only the code can cause the difference in colour.
    SetMessageLookup([](const QString&) {
        return std::optional(MessageRow{u"已存檔"_s, u"可繼續輸入"_s, u"001"_s});
    });
    Seen plain, swapped;
    Drive([&](TMsg_f* d) {
        plain = Snapshot(d);
        Click(d, u"確定"_s);
    });
    ShowMsg(u"C0103"_s, QString());
    Drive([&](TMsg_f* d) {
        swapped = Snapshot(d);
        Click(d, u"確定"_s);
    });
    ShowMsg(u"C0104"_s, QString());
    QCOMPARE(plain.msgColour, QColor(Qt::darkBlue));
    QCOMPARE(plain.solColour, QColor(Qt::blue));
    QCOMPARE(swapped.msgColour, QColor(Qt::blue));
    QCOMPARE(swapped.solColour, QColor(Qt::darkBlue));
}

void TestMsgDialog::kindIcons_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("C") << u"C"_s << int(KindIcon::Question);
    QTest::newRow("E") << u"E"_s << int(KindIcon::Error);
    QTest::newRow("X") << u"X"_s << int(KindIcon::Error);
    QTest::newRow("W") << u"W"_s << int(KindIcon::Warning);
    QTest::newRow("I") << u"I"_s << int(KindIcon::Information);
    // Letters are compared by case, so a small w is not a warning and falls back to the
    // information icon.
    QTest::newRow("w") << u"w"_s << int(KindIcon::Information);
    // For a longer code the first letter decides.
    QTest::newRow("code E0204") << u"E0204"_s << int(KindIcon::Error);
}

void TestMsgDialog::kindIcons()
{
    QFETCH(QString, kind);
    QFETCH(int, icon);
    QCOMPARE(int(KindIconFor(kind)), icon);
    // the four pictures differ from each other and are not empty
    const QImage picture = KindIconPixmap(KindIcon(icon)).toImage();
    QCOMPARE(picture.size(), QSize(32, 32));
    // Goes through the four icons as the numbers 0 to 3, so a new kind of icon needs a higher
    // limit here.
    for (int other = 0; other < 4; ++other) {
        if (other != icon)
            QVERIFY(picture != KindIconPixmap(KindIcon(other)).toImage());
    }
}

void TestMsgDialog::explicitPositionAndCentring()
{
    QPoint placed;
    Drive([&](TMsg_f* d) {
        placed = d->pos();
        Click(d, u"確定"_s);
    });
    // The top comes before the left: 120, 80 places the dialog at x = 80, y = 120.
    ShowMsg(u"I"_s, u"位置"_s, QString(), QString(), 120, 80);
    QCOMPARE(placed, QPoint(80, 120));

    QMainWindow main;
    main.setGeometry(200, 150, 800, 600);
    main.show();
    // The window must really be on the screen before its frame geometry can be relied on for the
    // comparison.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QRect dialogGeometry;
    Drive([&](TMsg_f* d) {
        dialogGeometry = d->frameGeometry();
        Click(d, u"確定"_s);
    });
    // The main window is not passed in; without a position the dialog has to find it and centre
    // itself over it. Frames are compared with frames, and 1 is allowed for odd sizes.
    ShowMsg(u"I"_s, u"置中"_s);
    QVERIFY(qAbs(dialogGeometry.center().x() - main.frameGeometry().center().x()) <= 1);
    QVERIFY(qAbs(dialogGeometry.center().y() - main.frameGeometry().center().y()) <= 1);
}

void TestMsgDialog::emptyKindIsRefused()
{
    // No Drive is set up, because the exception has to come before a dialog opens; an open one
    // would wait here without an answer.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ShowMsg(QString(), u"x"_s));
}

// Creates the QApplication that the widgets need. The moc include after it is required because the
// class with Q_OBJECT is defined in a .cpp.
QTEST_MAIN(TestMsgDialog)
#include "tst_msg_dialog.moc"
