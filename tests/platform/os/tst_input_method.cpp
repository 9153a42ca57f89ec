// The input-method switch per Windows version, on a simulated Chinese input method that answers
// the keys the way the versions do; and the POSIX half, which must not claim any switch.
#include "platform/os/input_method.h"

#include <QStringList>
#include <QTest>

using namespace kx::os;

namespace {

// Shift toggles native conversion (unless the input method ignores it, as a closed one on
// Windows 7 does), Ctrl+Space opens it in native mode, the hot key swaps the layout.
class SimulatedIme : public InputMethodPort {
public:
    // The defaults describe an input method in English mode that has a context and obeys Shift,
    // under a layout that is not an input method. Tests set the fields directly before starting a
    // switch.
    bool available = true;
    bool hasContext = true;
    bool native = false;
    bool shiftIgnored = false;
    bool layoutIme = false;
    QStringList keys;

    bool Available() const override { return available; }
    // No context gives no status at all, which is different from a status with the native bit
    // clear.
    std::optional<unsigned> ConversionStatus() const override
    {
        if (!hasContext)
            return std::nullopt;
        // The extra bit is set in both modes, so the status is 8 or 9 and never 0 or 1. Code that
        // compared the whole value with ImeNativeMode, instead of testing the bit, would fail
        // here.
        return (native ? ImeNativeMode : 0u) | 0x0008u; // full-shape bit beside it
    }
    bool LayoutIsInputMethod() const override { return layoutIme; }
    bool ToggleHotKey() override
    {
        keys << QStringLiteral("hotkey");
        layoutIme = !layoutIme;
        return true;
    }
    // The key is recorded even when it is ignored, so a test can tell a Shift without effect from
    // one that was never pressed.
    bool PressShift() override
    {
        keys << QStringLiteral("shift");
        if (!shiftIgnored)
            native = !native;
        return true;
    }
    // Unlike Shift this is no toggle: native mode is on afterwards whatever it was before, and
    // later Shifts work again.
    bool PressCtrlSpace() override
    {
        keys << QStringLiteral("ctrl+space");
        native = true;
        shiftIgnored = false;
        return true;
    }
};

using Outcome = ImeSwitch::Outcome;

} // namespace

// QFETCH and addColumn need these enums as meta types. The declarations have to stand outside any
// namespace and before the first use as a column.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(ImeFollowUp)

class TestInputMethod : public QObject {
    Q_OBJECT
private slots:
    void switchPerVersion_data();
    void switchPerVersion();
    void unavailableDoesNothing();
    void posixHasNoInputMethodInterface();
};

// In each row the columns up to hasContext are the input and the rest is what is expected.
// firstKeys holds the keys pressed by StartImeSwitch alone, allKeys those pressed once
// FinishImeSwitch has run as well.
void TestInputMethod::switchPerVersion_data()
{
    QTest::addColumn<unsigned>("major");
    QTest::addColumn<unsigned>("minor");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("nativeBefore");
    QTest::addColumn<bool>("layoutIme");
    QTest::addColumn<bool>("shiftIgnored");
    QTest::addColumn<bool>("hasContext");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<ImeFollowUp>("followUp");
    QTest::addColumn<QString>("firstKeys");
    QTest::addColumn<QString>("allKeys");
    QTest::addColumn<bool>("nativeAfter");

    const auto none = ImeFollowUp::None;
    const auto toCn = ImeFollowUp::ToCn;
    const auto win8 = ImeFollowUp::ToCnWin8;
    // Windows XP: the hot key when the layout is not what is asked.
    QTest::newRow("xp on, no ime layout")
        << 5u << 1u << true << false << false << false << true << Outcome::Sent << none << "hotkey"
        << "hotkey" << false;
    // The layout is already the one asked for. The hot key is a toggle, so pressing it here would
    // switch the input method off.
    QTest::newRow("xp on, ime layout")
        << 5u << 1u << true << false << true << false << true << Outcome::Unchanged << none << ""
        << "" << false;
    QTest::newRow("xp off, ime layout")
        << 5u << 1u << false << false << true << false << true << Outcome::Sent << none << "hotkey"
        << "hotkey" << false;
    // Windows 7: Shift now, ToCn checks whether it did anything.
    QTest::newRow("7 on, shift works")
        << 6u << 1u << true << false << false << false << true << Outcome::Pending << toCn << "shift"
        << "shift" << true;
    // The status is 8 before the Shift and still 8 after it, so the follow-up can see that nothing
    // happened and opens the input method with Ctrl+Space.
    QTest::newRow("7 on, closed ime ignores shift")
        << 6u << 1u << true << false << false << true << true << Outcome::Pending << toCn << "shift"
        << "shift,ctrl+space" << true;
    // The first Shift goes out without regard to the mode and turns native off, from 9 to 8. The
    // follow-up has to press Shift again to bring it back.
    QTest::newRow("7 on, already chinese")
        << 6u << 1u << true << true << false << false << true << Outcome::Pending << toCn << "shift"
        << "shift,shift" << true;
    // With no status to compare, the follow-up presses Shift a second time. The simulated mode
    // flips twice and ends where it began.
    QTest::newRow("vista on, no input context")
        << 6u << 0u << true << false << false << false << false << Outcome::Pending << toCn << "shift"
        << "shift,shift" << false;
    // Switching off needs no later check: the one Shift is sent at once and nothing stays pending.
    QTest::newRow("7 off, chinese") << 6u << 1u << false << true << false << false << true << Outcome::Sent
                                    << none << "shift"
                                    << "shift" << false;
    QTest::newRow("7 off, english") << 6u << 1u << false << false << false << false << true
                                    << Outcome::Unchanged << none << ""
                                    << "" << false;
    // Windows 8 and later: one delayed Shift when the native bit is not as asked.
    QTest::newRow("8 on, english") << 6u << 2u << true << false << false << false << true << Outcome::Pending
                                   << win8 << ""
                                   << "shift" << true;
    QTest::newRow("10 on, chinese") << 10u << 0u << true << true << false << false << true
                                    << Outcome::Unchanged << none << ""
                                    << "" << true;
    // No key is pressed at the start. The Shift comes only from the follow-up, so firstKeys is
    // empty while allKeys is not.
    QTest::newRow("10 off, chinese") << 10u << 0u << false << true << false << false << true
                                     << Outcome::Pending << win8 << ""
                                     << "shift" << false;
    QTest::newRow("10 off, english") << 10u << 0u << false << false << false << false << true
                                     << Outcome::Unchanged << none << ""
                                     << "" << false;
}

void TestInputMethod::switchPerVersion()
{
    QFETCH(unsigned, major);
    QFETCH(unsigned, minor);
    QFETCH(bool, open);
    QFETCH(bool, nativeBefore);
    QFETCH(bool, layoutIme);
    QFETCH(bool, shiftIgnored);
    QFETCH(bool, hasContext);
    QFETCH(Outcome, outcome);
    QFETCH(ImeFollowUp, followUp);
    QFETCH(QString, firstKeys);
    QFETCH(QString, allKeys);
    QFETCH(bool, nativeAfter);

    SimulatedIme ime;
    ime.native = nativeBefore;
    ime.layoutIme = layoutIme;
    ime.shiftIgnored = shiftIgnored;
    ime.hasContext = hasContext;
    const ImeSwitch started = StartImeSwitch(ime, major, minor, open);
    QCOMPARE(started.outcome, outcome);
    QCOMPARE(started.followUp, followUp);
    QCOMPARE(ime.keys.join(u','), firstKeys);
    // The tag must be the status from before the Shift, or the follow-up could not tell whether
    // the key worked. For a Chinese start it is 1 | 8 = 9, although the simulated status already
    // reads 8 by now; without a context it is -1.
    if (followUp == ImeFollowUp::ToCn)
        QCOMPARE(started.tag, hasContext ? long((nativeBefore ? 1 : 0) | 8) : -1L);

    // It is called for rows without a follow-up too, where it must return false and press nothing
    // more.
    QCOMPARE(FinishImeSwitch(ime, started), followUp != ImeFollowUp::None);
    // The list is never cleared, so it still begins with the keys compared above.
    QCOMPARE(ime.keys.join(u','), allKeys);
    // The XP rows are left out because the hot key changes the layout and not the native mode.
    // Without a context the mode could not be read, so it is not compared either.
    if (hasContext && major > 5)
        QCOMPARE(ime.native, nativeAfter);
}

void TestInputMethod::unavailableDoesNothing()
{
    SimulatedIme ime;
    ime.available = false;
    // With minor version 1 these majors reach the XP, Windows 7 and later branches, each asked to
    // switch on and off.
    for (unsigned major : {5u, 6u, 10u}) {
        for (bool open : {true, false}) {
            const ImeSwitch started = StartImeSwitch(ime, major, 1, open);
            QCOMPARE(started.outcome, Outcome::Unavailable);
            QCOMPARE(started.followUp, ImeFollowUp::None);
            // The pending switch is built by hand because the one just started has no follow-up,
            // which would make this false anyway. So FinishImeSwitch must itself notice that the
            // input method is unavailable.
            QVERIFY(!FinishImeSwitch(ime, ImeSwitch{Outcome::Pending, ImeFollowUp::ToCnWin8, -1}));
        }
    }
    // One object serves all six passes, so a key pressed in any of them would show here.
    QVERIFY(ime.keys.isEmpty());
}

void TestInputMethod::posixHasNoInputMethodInterface()
{
#ifdef _WIN32
    QSKIP("Windows has the input-method interface");
#else
    const std::unique_ptr<InputMethodPort> system = SystemInputMethod(0x1234);
    // The port is an object even without an interface behind it, and it reports that through
    // Available().
    QVERIFY(!system->Available());
    // On Windows version 10 would use the input method, so the refusal has to come from the port
    // and not from the version.
    QCOMPARE(StartImeSwitch(*system, 10, 0, true).outcome, Outcome::Unavailable);
    QVERIFY(!system->PressShift());
#endif
}

// No application object is made, as nothing here needs an event loop: the follow-up, which is
// delayed in real use, is called directly.
QTEST_APPLESS_MAIN(TestInputMethod)
#include "tst_input_method.moc"
