// Forms as users meet them: hook order, key preview, modal results, border and state, the
// form colour, named components, docking, splitters and the zoom record.
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_extras.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/status_bar.h"

#include "modal_driver.h"
#include "screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kx;

namespace {

// A small form as a module would write one: a top panel, a splitter, a client area, a status bar.
class SampleForm : public Form {
public:
    // The handlers write through the caller's pointer, so the log must outlive the form. With a
    // null log neither handler is set, and a test can install its own.
    explicit SampleForm(QStringList* log = nullptr) : log_(log)
    {
        resize(400, 300);
        pnTop = Own(QStringLiteral("pnTop"), new QLabel(QStringLiteral(u"上方"), this));
        pnTop->resize(400, 80);
        SetControlAlign(pnTop, Align::Top);
        spTop = Own(QStringLiteral("spTop"), new Splitter(this));
        spTop->resize(400, 4);
        // Controls docked to the same side stack by their top position. 80 is the lower edge of
        // pnTop, so the splitter docks right under the panel and takes it as the neighbour to
        // resize.
        spTop->move(0, 80);
        spTop->SetSplitterAlign(Align::Top);
        edCode = Own(QStringLiteral("edCode"), new QLineEdit(this));
        SetControlAlign(edCode, Align::Client);
        // No Own call is needed: EnsureStatusBar registers the bar itself as sbMsg, which puts it
        // fourth among the components, before btOK.
        sbMsg = EnsureStatusBar();
        sbMsg->AddPanel(100, Qt::AlignLeft);
        sbMsg->AddPanel(100, Qt::AlignLeft);
        // The parent is the edit, while Own registers the button with the form.
        // componentsKeepCreationOrder depends on this difference and on the order of creation in
        // this constructor.
        btOK = Own(QStringLiteral("btOK"), new QPushButton(QStringLiteral(u"確定"), edCode));
        btOK->move(10, 10);
        SetButtonModalResult(btOK, mrOk);
        if (log_) {
            OnCreate = [this](Form&) { *log_ << QStringLiteral("OnCreate"); };
            OnShow = [this](Form&) { *log_ << QStringLiteral("OnShow"); };
        }
    }
    QLabel* pnTop;
    Splitter* spTop;
    QLineEdit* edCode;
    StatusBar* sbMsg;
    QPushButton* btOK;

private:
    QStringList* log_;
};

// The hooks are static members of Form, and the test's lambdas refer to its local log. Clearing
// them in a destructor also covers a failed QVERIFY or QCOMPARE, which returns early; otherwise
// forms of later tests would write to a log that is gone.
struct HookGuard {
    ~HookGuard()
    {
        Form::FormCreateHook = nullptr;
        Form::FormShowHook = nullptr;
        Form::FormShownHook = nullptr;
    }
};

} // namespace

// The tests share no form. What could outlast a test is the static state of Form, the hooks and
// the default colour, so a test that sets these must also reset them.
class FormTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function, even a failed one, so a modal action still
    // waiting cannot act on a form of the next test.
    void cleanup() { test::CancelModalActions(); }
    void hooksRunAroundTheFormsHandlers();
    void keyPreviewRunsBeforeTheControl();
    void withoutPreviewTheControlComesFirst();
    void modalResultEndsShowModal();
    void closeQueryCanKeepTheFormOpen();
    void fixedBorderKeepsSize();
    void maximisedAndColour();
    void componentsKeepCreationOrder();
    void dockingStacksBySide();
    void splitterDragResizesItsNeighbour();
    void zoomRecordStartsEmpty();
    void statusBarPanelWidths();
};

void FormTest::hooksRunAroundTheFormsHandlers()
{
    // Declared before the log and the forms, so it is destroyed after them and the hooks stay set
    // for as long as the forms live.
    HookGuard guard;
    QStringList log;
    Form::FormCreateHook = [&](Form& f) { log << QStringLiteral("CreateHook:") + f.objectName(); };
    Form::FormShowHook = [&](Form&) { log << QStringLiteral("ShowHook"); };
    Form::FormShownHook = [&](Form&) { log << QStringLiteral("ShownHook"); };
    std::unique_ptr<SampleForm> form(Form::Create<SampleForm>(&log));
    // Create runs the creation handlers before it returns, without a show. They must come after
    // the constructor, because SampleForm assigns OnCreate there. The name after the colon is
    // empty, as no object name was set.
    QCOMPARE(log, (QStringList{QStringLiteral("CreateHook:"), QStringLiteral("OnCreate")}));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // mid(2) skips the two creation entries checked above.
    QCOMPARE(
        log.mid(2),
        (QStringList{QStringLiteral("ShowHook"), QStringLiteral("OnShow"), QStringLiteral("ShownHook")}));
    test::SaveScreenshot(form.get(), QStringLiteral("widgets_sample_form"));

    // A form made with plain new still runs its creation handlers once, before showing.
    log.clear();
    SampleForm plain(&log);
    plain.show();
    plain.hide();
    plain.show();
    // Eight entries: two for creation, then three for each of the two shows. Hiding and showing
    // again repeats the show handlers but not the creation ones. Nothing here waits for the event
    // loop, so ShownHook must be logged by the time show() returns.
    QCOMPARE(
        log,
        (QStringList{QStringLiteral("CreateHook:"), QStringLiteral("OnCreate"), QStringLiteral("ShowHook"),
                     QStringLiteral("OnShow"), QStringLiteral("ShownHook"), QStringLiteral("ShowHook"),
                     QStringLiteral("OnShow"), QStringLiteral("ShownHook")}));
}

void FormTest::keyPreviewRunsBeforeTheControl()
{
    SampleForm form;
    QStringList seen;
    form.SetKeyPreview(true);
    // The key comes by reference, and setting it to 0 consumes it. It is logged first, so consumed
    // keys appear in the list too. Return is consumed only without modifiers.
    form.OnKeyDown = [&](Form&, int& key, Qt::KeyboardModifiers shift) {
        seen << QStringLiteral("form:%1").arg(key);
        if (key == Qt::Key_F5 || (key == Qt::Key_Return && shift == Qt::NoModifier))
            key = 0; // handled: the control never sees it
    };
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edCode->setFocus();
    QTest::keyClicks(form.edCode, QStringLiteral("AB"));
    QCOMPARE(form.edCode->text(), QStringLiteral("AB"));
    // Text that comes without a key code reaches the control too.
    QKeyEvent textOnly(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral(u"品"));
    // Key 0 is also the value that marks a key as consumed, so the form must not take this event
    // for a handled one. It does not call the handler for it either: the list compared below has
    // no form:0 entry.
    QApplication::sendEvent(form.edCode, &textOnly);
    QCOMPARE(form.edCode->text(), QStringLiteral(u"AB品"));
    QTest::keyClick(form.edCode, Qt::Key_F5);
    QTest::keyClick(form.edCode, Qt::Key_Return);
    QCOMPARE(seen,
             (QStringList{QStringLiteral("form:%1").arg(Qt::Key_A), QStringLiteral("form:%1").arg(Qt::Key_B),
                          QStringLiteral("form:%1").arg(Qt::Key_F5),
                          QStringLiteral("form:%1").arg(Qt::Key_Return)}));
    // A consumed key never reaches the line edit: returnPressed did not fire.
    bool returned = false;
    connect(form.edCode, &QLineEdit::returnPressed, [&] { returned = true; });
    QTest::keyClick(form.edCode, Qt::Key_Return);
    QVERIFY(!returned);
    // A key the form leaves alone still reaches the control.
    form.OnKeyDown = [](Form&, int&, Qt::KeyboardModifiers) {};
    // The same key and connection as before, but the handler leaves the key unchanged. The signal
    // now fires, so its earlier silence came from the zeroed key and not from a dead connection.
    QTest::keyClick(form.edCode, Qt::Key_Return);
    QVERIFY(returned);
}

void FormTest::withoutPreviewTheControlComesFirst()
{
    SampleForm form;
    QStringList seen;
    form.OnKeyDown = [&](Form&, int& key, Qt::KeyboardModifiers) { seen << QString::number(key); };
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edCode->setFocus();
    QTest::keyClicks(form.edCode, QStringLiteral("X"));
    QVERIFY(seen.isEmpty()); // the edit took the letter
    // A line edit has no use for F5 and ignores it, so the event travels up to the form and
    // reaches OnKeyDown even without preview.
    QTest::keyClick(form.edCode, Qt::Key_F5);
    QCOMPARE(seen, QStringList{QString::number(Qt::Key_F5)});
}

void FormTest::modalResultEndsShowModal()
{
    std::unique_ptr<SampleForm> form(Form::Create<SampleForm>());
    // Queued before ShowModal, because that call blocks until the form is done. The cast holds
    // since the modal widget is the SampleForm made above.
    test::WhenModalShown([](QWidget* w) {
        auto* f = static_cast<SampleForm*>(w);
        QTest::mouseClick(f->btOK, Qt::LeftButton);
    });
    QCOMPARE(form->ShowModal(), int(mrOk));
    QCOMPARE(form->ModalResult(), int(mrOk));
    QVERIFY(!form->isVisible());

    // Escape does not close a form by itself; closing the window counts as cancel.
    test::WhenModalShown([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        w->close();
    });
    // The same form object is shown a second time. Getting mrCancel shows that the mrOk of the
    // first run does not carry over.
    QCOMPARE(form->ShowModal(), int(mrCancel));
}

void FormTest::closeQueryCanKeepTheFormOpen()
{
    SampleForm form;
    int asked = 0;
    bool closed = false;
    // The first close makes asked 1, and 1 > 1 is false, so the form stays and OnClose does not
    // run. The second makes it 2 and lets the form close.
    form.OnCloseQuery = [&](Form&, bool& canClose) { canClose = ++asked > 1; };
    form.OnClose = [&](Form&) { closed = true; };
    form.show();
    form.close();
    QVERIFY(form.isVisible());
    QVERIFY(!closed);
    form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(closed);
}

void FormTest::fixedBorderKeepsSize()
{
    SampleForm form;
    form.SetBorder(BorderStyle::Dialog);
    QVERIFY(!form.Sizeable());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QSize designed = form.size();
    form.resize(designed + QSize(100, 100));
    QCOMPARE(form.size(), designed);
    // Code may still place and size it; the border stays fixed at the new size.
    form.SetBounds(50, 60, 300, 200);
    // Read back instead of assuming 300 x 200: the check is that whatever size SetBounds gave is
    // then held against resize.
    const QSize placed = form.size();
    form.resize(placed + QSize(30, 30));
    QCOMPARE(form.size(), placed);
    // Going back to a sizeable border must lift the fixed size, or the next resize would have no
    // effect.
    form.SetBorder(BorderStyle::Sizeable);
    form.resize(500, 400);
    QCOMPARE(form.size(), QSize(500, 400));
}

void FormTest::maximisedAndColour()
{
    Form::SetDefaultColor(0x00C0FFFF); // a light yellow, stored as 0x00BBGGRR
    SampleForm form;
    // A form takes the default colour when it is constructed, so resetting it here leaves this
    // form yellow and keeps the colour away from later tests.
    Form::SetDefaultColor(ColorNone);
    QCOMPARE(form.Color(), 0x00C0FFFF);
    // The lowest byte is red: 0x00C0FFFF gives red FF, green FF and blue C0.
    QCOMPARE(form.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
    QVERIFY(!form.Maximized());
    form.SetMaximized(true);
    form.show();
    QVERIFY(form.Maximized());
    form.SetMaximized(false);
    QVERIFY(!form.Maximized());
    QCOMPARE(ColorToValue(ColorFromValue(0x00123456)), 0x00123456);
    // ColorNone and an invalid QColor stand for each other in both directions.
    QVERIFY(!ColorFromValue(ColorNone).isValid());
    QCOMPARE(ColorToValue(QColor()), ColorNone);
}

void FormTest::componentsKeepCreationOrder()
{
    SampleForm form;
    QStringList names;
    for (QObject* c : form.Components())
        names << c->objectName();
    QCOMPARE(names,
             (QStringList{QStringLiteral("pnTop"), QStringLiteral("spTop"), QStringLiteral("edCode"),
                          QStringLiteral("sbMsg"), QStringLiteral("btOK")}));
    // The button lies inside the edit but belongs to the form.
    QCOMPARE(OwnerOf(form.btOK), &form);
    QCOMPARE(form.btOK->parentWidget(), form.edCode);
    QCOMPARE(form.FindComponent(QStringLiteral("btOK")), form.btOK);
    QCOMPARE(form.FindComponent(QStringLiteral("btok")), nullptr); // names are exact
    QCOMPARE(form.FormStatusBar(), form.sbMsg);
    QCOMPARE(ComponentIndex(form.edCode), 2);
    // A component deleted directly must drop out of the form's list, going from five to four;
    // otherwise the list would keep a dangling pointer.
    delete form.pnTop;
    QCOMPARE(form.Components().size(), 4);
}

void FormTest::dockingStacksBySide()
{
    QWidget host;
    host.resize(300, 200);
    auto make = [&](Align a, QRect r) {
        auto* w = new QWidget(&host);
        w->setGeometry(r);
        SetControlAlign(w, a);
        return w;
    };
    // Made before top1 but placed lower, at 50 against 0, so the stacking can be seen to follow
    // position and not creation order.
    QWidget* top2 = make(Align::Top, QRect(0, 50, 10, 20));
    QWidget* top1 = make(Align::Top, QRect(0, 0, 10, 30));
    QWidget* bottom = make(Align::Bottom, QRect(0, 0, 10, 25));
    QWidget* left = make(Align::Left, QRect(0, 0, 40, 10));
    QWidget* right = make(Align::Right, QRect(0, 0, 60, 10));
    QWidget* client = make(Align::Client, QRect());
    host.show();
    // The top controls take 30 + 20 = 50 pixels and the bottom one 25, across the full width. Left
    // and right share the remaining height, 200 - 75 = 125, and the client gets what is left
    // between them, 300 - 40 - 60 = 200 wide.
    QCOMPARE(top1->geometry(), QRect(0, 0, 300, 30));
    QCOMPARE(top2->geometry(), QRect(0, 30, 300, 20)); // stacked in the order of their tops
    QCOMPARE(bottom->geometry(), QRect(0, 175, 300, 25));
    QCOMPARE(left->geometry(), QRect(0, 50, 40, 125));
    QCOMPARE(right->geometry(), QRect(240, 50, 60, 125));
    QCOMPARE(client->geometry(), QRect(40, 50, 200, 125));
    host.resize(400, 300);
    // Resizing the host docks everything again: 400 - 100 = 300 wide and 300 - 75 = 225 high.
    QCOMPARE(client->geometry(), QRect(40, 50, 300, 225));
    // A docked control that grows pushes the ones after it.
    top1->resize(top1->width(), 60);
    QCOMPARE(top2->y(), 60);
    // The top controls now take 60 + 20 = 80, which leaves 300 - 80 - 25 = 195.
    QCOMPARE(client->geometry(), QRect(40, 80, 300, 195));
    QCOMPARE(ControlAlign(client), Align::Client);
    QCOMPARE(AlignName(Align::Bottom), QStringLiteral("alBottom"));
}

void FormTest::splitterDragResizesItsNeighbour()
{
    SampleForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.spTop->Neighbour(), form.pnTop);
    QCOMPARE(form.spTop->y(), 80);
    const int clientTop = form.edCode->y();
    QTest::mousePress(form.spTop, Qt::LeftButton, {}, QPoint(100, 1));
    // Built by hand so that it carries the held left button. The global point is mapped while the
    // bar is still at 80, which puts it 40 pixels below the press at y 1.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 41), form.spTop->mapToGlobal(QPointF(100, 41)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.spTop, &move);
    QTest::mouseRelease(form.spTop, Qt::LeftButton, {},
                        QPoint(100, 1)); // the pointer stayed on the moved bar
    // 80 + 40 = 120 for the panel, and the bar and the edit move down by the same 40.
    QCOMPARE(form.pnTop->height(), 120);
    QCOMPARE(form.spTop->y(), 120);
    QCOMPARE(form.edCode->y(), clientTop + 40);
    // Moving by position, as a stored layout does; the neighbour never shrinks below its minimum.
    QVERIFY(form.spTop->MoveTo(100));
    QCOMPARE(form.pnTop->height(), 100);
    // A position far above the panel is clamped to the minimum size instead of giving a negative
    // height.
    form.spTop->MoveTo(-500);
    QCOMPARE(form.pnTop->height(), form.spTop->MinSize());
    test::SaveScreenshot(&form, QStringLiteral("widgets_splitter_moved"));
}

void FormTest::zoomRecordStartsEmpty()
{
    SampleForm form;
    // A reference to the record kept for this control, so the writes below show up in the next
    // KXZoom call for it. The button gets a record of its own although it lies inside the edit.
    TKXZoom& z = KXZoom(form.edCode);
    QVERIFY(!z.Disable && !z.Zoom && !z.Rec);
    z.DesTop = 12;
    z.Rec = true;
    QCOMPARE(KXZoom(form.edCode).DesTop, 12); // one record per control, kept
    QVERIFY(!KXZoom(form.btOK).Rec);
    QCOMPARE(ControlAlign(form.edCode), Align::Client); // the same companion holds the docking
    SetControlFontSize(form.btOK, 12);
    QCOMPARE(ControlFontSize(form.btOK), 12);
}

void FormTest::statusBarPanelWidths()
{
    SampleForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.sbMsg->PanelCount(), 2);
    QCOMPARE(form.sbMsg->y() + form.sbMsg->height(), form.height()); // docked at the bottom
    QCOMPARE(form.sbMsg->PanelWidth(0), 100);
    form.sbMsg->SetPanelWidth(0, 125); // what a zoom of 1.25 does
    QCOMPARE(form.sbMsg->PanelWidth(0), 125);
    // The stored width must also reach the panel's widget.
    QCOMPARE(form.sbMsg->Panel(0)->width(), 125);
    form.sbMsg->SetPanelWidth(1, 50);
    // The first panel takes 125 of a form designed 400 wide, so far more than the 50 asked for is
    // left to fill.
    QVERIFY(form.sbMsg->Panel(1)->width() > 50); // the last panel still takes the rest
}

QTEST_MAIN(FormTest)
#include "tst_form.moc"
