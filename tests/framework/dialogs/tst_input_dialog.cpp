// The one-line input dialog driven as a user would: typed keys, Enter, the buttons and Escape,
// with and without a password character.
#include "framework/dialogs/input_dialog.h"

#include "../core/framework_db_fixture.h"
#include "session_for.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kx;
using namespace kx::test;

namespace {

// What the user saw just before answering.
struct Seen {
    // Stays false when no dialog came up or the modal was of another type, so the tests check it
    // before they trust the other fields.
    bool shown = false;
    QString title, prompt, shownText, text;
    // Both start as the opposite of what the tests expect, so a snapshot that was never taken
    // cannot pass for a dialog without these buttons.
    bool closeButton = true, systemMenu = true;
    bool promptFits = false;
    bool closedByAnswer = false;
    int frameWidth = 0;
};

enum class Answer { OkButton, CancelButton, Enter, KeypadEnter, Escape };

// Types keys into the dialog's edit box, remembers what it showed, then answers. A dialog that
// is still open after 4 s is closed, so a failing test cannot hang.
void Drive(Seen& seen, const QString& keys, Answer answer, const QString& screenshot = {})
{
    // The action runs later, inside the modal ShowInputDlg call, so Drive has to come before that
    // call. keys, answer and screenshot are copied because Drive has returned by then; seen is
    // held by reference and must outlive the dialog.
    WhenModalShown([&seen, keys, answer, screenshot](QWidget* w) {
        auto* d = qobject_cast<TInputDlg_f*>(w);
        if (!d) {
            w->close();
            return;
        }
        QPointer<TInputDlg_f> guard(d);
        // With d as context the timer dies with the dialog. Ending with mrCancel makes an
        // unanswered dialog return like a cancelled one.
        QTimer::singleShot(4000, d, [guard] {
            if (guard)
                guard->done(mrCancel);
        });
        d->activateWindow();
        // A plain setFocus() does not select the text of a QLineEdit, so the selection that typing
        // replaces has to come from the dialog itself. Empty keys leave the default text
        // untouched.
        d->edValue->setFocus();
        QTest::keyClicks(d->edValue, keys);
        seen.shown = true;
        seen.title = d->windowTitle();
        seen.prompt = d->lbMsg->text();
        // right() is the label's last pixel column: in a dialog 300 wide, 299 still fits and 300
        // does not.
        seen.promptFits = d->lbMsg->geometry().right() < d->width();
        // displayText() gives the mask characters, text() the characters really held; keeping both
        // shows that masking changes only the display.
        seen.shownText = d->edValue->displayText();
        seen.text = d->edValue->text();
        seen.closeButton = d->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        seen.systemMenu = d->windowFlags().testFlag(Qt::WindowSystemMenuHint);
        seen.frameWidth = d->frameGeometry().width();
        if (!screenshot.isEmpty())
            SaveScreenshot(d, screenshot);
        switch (answer) {
        case Answer::OkButton:
            QTest::mouseClick(d->btOK, Qt::LeftButton);
            break;
        case Answer::CancelButton:
            QTest::mouseClick(d->btCancel, Qt::LeftButton);
            break;
        case Answer::Enter:
            QTest::keyClick(d->edValue, Qt::Key_Return);
            break;
        case Answer::KeypadEnter:
            // Qt reports the main Return key and the keypad's Enter as different key codes, so
            // each needs its own case.
            QTest::keyClick(d->edValue, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Answer::Escape:
            QTest::keyClick(d->edValue, Qt::Key_Escape);
            break;
        }
        // Read straight after the answer: an ignored key or click leaves this false, even though
        // the timeout closes the dialog later.
        seen.closedByAnswer = !d->isVisible();
    });
}

} // namespace

// Lets Answer be a test data column, which QTest passes through the meta-type system. The macro
// specialises a global template, so it stands outside the namespace.
Q_DECLARE_METATYPE(Answer)

class InputDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row, also when a failed check returned early, so that an unused action
    // does not meet the next test's dialog.
    void cleanup() { CancelModalActions(); }

    // The password character decides what the box shows; the text returned is what was typed.
    void typedTextShownAndReturned_data()
    {
        QTest::addColumn<QChar>("passwordChar");
        QTest::addColumn<QString>("shown");
        // A null QChar means no masking, so the box shows the typed text itself.
        QTest::newRow("plain") << QChar() << QStringLiteral("Fx2024");
        QTest::newRow("stars") << QChar(u'*') << QStringLiteral("******");
        QTest::newRow("hash") << QChar(u'#') << QStringLiteral("######");
    }
    void typedTextShownAndReturned()
    {
        QFETCH(QChar, passwordChar);
        QFETCH(QString, shown);
        Seen seen;
        Drive(seen, QStringLiteral("Fx2024"), Answer::OkButton,
              QStringLiteral("input_dialog_%1").arg(QTest::currentDataTag()));
        const QString result = ShowInputDlg(QStringLiteral(u"原廠報表"), QStringLiteral(u"請輸入存取碼"),
                                            QString(), passwordChar);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral(u"原廠報表"));
        QCOMPARE(seen.prompt, QStringLiteral(u"請輸入存取碼"));
        QCOMPARE(seen.shownText, shown);
        QCOMPARE(seen.text, QStringLiteral("Fx2024"));
        QCOMPARE(result, QStringLiteral("Fx2024"));
        QVERIFY(seen.closedByAnswer);
        QVERIFY(!seen.closeButton);
        QVERIFY(!seen.systemMenu);
    }

    // However the dialog ends, only a confirmation hands back the text, the default included.
    void answers_data()
    {
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cancel after typing")
            << QString() << QStringLiteral("secret") << Answer::CancelButton << QString();
        QTest::newRow("escape after typing")
            << QString() << QStringLiteral("secret") << Answer::Escape << QString();
        QTest::newRow("cancel keeps default away")
            << QStringLiteral("ABC") << QString() << Answer::CancelButton << QString();
        QTest::newRow("enter confirms")
            << QString() << QStringLiteral("k9") << Answer::Enter << QStringLiteral("k9");
        QTest::newRow("keypad enter confirms")
            << QString() << QStringLiteral("k9") << Answer::KeypadEnter << QStringLiteral("k9");
        QTest::newRow("enter confirms default")
            << QStringLiteral("ABC") << QString() << Answer::Enter << QStringLiteral("ABC");
        // The default text starts selected, so typing replaces it.
        QTest::newRow("typing replaces default")
            << QStringLiteral("ABC") << QStringLiteral("xy") << Answer::OkButton << QStringLiteral("xy");
        // 25 characters are typed; the first 20 stay and KLMNO is dropped.
        QTest::newRow("at most 20 characters") << QString() << QStringLiteral("1234567890abcdefghijKLMNO")
                                               << Answer::OkButton << QStringLiteral("1234567890abcdefghij");
        // The same limit without a key pressed: the default text itself is cut.
        QTest::newRow("long default cut to 20") << QStringLiteral("1234567890abcdefghijKLMNO") << QString()
                                                << Answer::Enter << QStringLiteral("1234567890abcdefghij");
    }
    void answers()
    {
        QFETCH(QString, defaultText);
        QFETCH(QString, keys);
        QFETCH(Answer, answer);
        QFETCH(QString, expected);
        Seen seen;
        Drive(seen, keys, answer);
        // The box is masked in each row, yet the expected values are plain text, so a result made
        // of stars would fail.
        const QString result = ShowInputDlg(QStringLiteral(u"輸入"), QStringLiteral(u"代碼"), defaultText,
                                            u'*');
        QVERIFY(seen.shown);
        QVERIFY(seen.closedByAnswer);
        QCOMPARE(result, expected);
    }

    // Closing stores the dialog's layout, in the row all programs share.
    void layoutStoredOnClose()
    {
        // Declared before the session, so the database is also destroyed after it.
        DemoDb db;
        SessionFor session(QStringLiteral("001"), QStringLiteral("A81"), 1);
        Seen seen;
        Drive(seen, QStringLiteral("x"), Answer::Enter);
        QCOMPARE(ShowInputDlg(QStringLiteral(u"輸入"), QStringLiteral(u"代碼"), QString(), QChar()),
                 QStringLiteral("x"));
        // Program, user and width joined: a frame 420 wide gives "/1/420". Nothing stands before
        // the first slash although the session names A81, and the one-element list also proves
        // that only one row was written.
        QCOMPARE(db.Column(QStringLiteral("select PRG_F || '/' || USER_F || '/' || W_F from SET_F "
                                          "where COMP_F=N'001' and FNAM_F=N'InputDlg_f'")),
                 QStringList{QStringLiteral("/1/%1").arg(seen.frameWidth)});
    }

    // A prompt far wider than the designed window widens it instead of being cut off.
    void longPromptStaysReadable()
    {
        Seen seen;
        Drive(seen, QString(), Answer::CancelButton, QStringLiteral("input_dialog_long_prompt"));
        const QString prompt = QStringLiteral(
            u"請輸入原廠報表的存取碼，存取碼由系統管理者設定，輸入錯誤時無法修改報表");
        ShowInputDlg(QStringLiteral(u"輸入"), prompt, QString(), QChar());
        QVERIFY(seen.shown);
        QCOMPARE(seen.prompt, prompt);
        // Measured while the dialog was up, before Cancel; the returned text does not matter here.
        QVERIFY(seen.promptFits);
    }
};

QTEST_MAIN(InputDialogTest)
#include "tst_input_dialog.moc"
