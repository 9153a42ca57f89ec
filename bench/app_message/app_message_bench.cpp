// The message hook's cost. It runs on every focus, activation and current-cell change, so a run
// that finds nothing changed must cost about what reading the active window and its focused
// control costs; and a focus move between two described controls (description, colour and input
// method applied) is timed against the same move with no hook installed.
// Prints "hook idle ns: T", "hook idle ratio: R", "focus move us: T" and "focus move ratio: R".
#include "framework/dialogs/message_hook_pause.h"
#include "framework/input_settings/app_msg_form.h"
#include "framework/input_settings/form_imm.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/status_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <functional>

using namespace kx;

namespace {

// Best nanoseconds per call of work over rounds of calls.
double BestNs(const std::function<void()>& work, int calls, int rounds = 5)
{
    double best = 1e18;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < calls; ++i)
            work();
        best = std::min(best, double(t.nsecsElapsed()) / calls);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Form form;
    form.setObjectName(QStringLiteral("Bench_f"));
    form.resize(600, 400);
    form.EnsureStatusBar()->AddPanel(200, Qt::AlignLeft);
    form.FormStatusBar()->AddPanel(200, Qt::AlignLeft);
    QLineEdit* edits[30];
    for (int i = 0; i < 30; ++i) {
        edits[i] = form.Own(QStringLiteral("ed%1").arg(i), new QLineEdit(&form));
        edits[i]->setGeometry(10 + (i % 5) * 110, 10 + (i / 5) * 30, 100, 24);
    }
    QString settings;
    for (int i = 0; i < 30; ++i)
        settings +=
            QStringLiteral("ed%1\t2\t\t536870911\t0\t說明 %1\t255\t0\t536870911\t536870911\r\n").arg(i);
    CreateAppMsg_f();
    SetImmOfString(&form, settings);
    form.show();
    form.activateWindow();
    while (QApplication::activeWindow() != &form)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    edits[0]->setFocus();

    TAppMsg_f* hook = AppMsg_f();
    volatile quintptr sink = 0;
    const double baseline = BestNs(
        [&] {
            QWidget* active = QApplication::activeWindow();
            sink = sink + quintptr(active ? active->focusWidget() : nullptr);
        },
        200000);
    const double idle = BestNs([&] { hook->AppMessage2(); }, 200000);
    std::printf("hook idle ns: %.1f\n", idle);
    std::printf("hook idle ratio: %.2f\n", idle / baseline);

    int at = 0;
    const auto move = [&] {
        at = (at + 1) % 30;
        edits[at]->setFocus();
    };
    const double withHook = BestNs(move, 3000);
    const std::function<void()> saved = AppMessageHandler;
    AppMessageHandler = nullptr;
    const double without = BestNs(move, 3000);
    AppMessageHandler = saved;
    std::printf("focus move us: %.2f\n", withHook / 1000.0);
    std::printf("focus move ratio: %.2f\n", withHook / without);
    return 0;
}
