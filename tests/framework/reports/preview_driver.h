#pragma once
// Driving the preview window from a test as a user would: wait for its pages, then act on it,
// and answer the message dialogs it raises.
#include "framework/core/msg_dialog.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/show_report.h"
#include "platform/widgets/status_bar.h"

#include "modal_driver.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace kx::test {

inline TFRPreview_f* ShownPreview(QWidget* w) { return qobject_cast<TFRPreview_f*>(w); }

inline QString Panel(TFRPreview_f* f, int index) { return f->FormStatusBar()->Text(index); }

// The message text of the next message dialog, answered with Enter.
inline void WhenMessageShown(QString& message, int timeoutMs = 5000)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TMsg_f*>(w) != nullptr; },
                           [&message](QWidget* w) {
                               message = static_cast<TMsg_f*>(w)->lbMsg1->text();
                               QTest::keyClick(w, Qt::Key_Return);
                           },
                           timeoutMs);
}

inline bool Prepared(TFRPreview_f* f) { return Panel(f, 0).startsWith(QStringLiteral(u"全部頁數")); }

// Runs action on the preview window once until(window) holds. It polls from a timer instead of
// waiting: the preparation calls back into the event loop, and a test that waited inside such
// a call would hold the preparation up.
// Another dialog in the preview's place is closed, so the test fails instead of hanging.
inline void WhenPreview(const std::function<bool(TFRPreview_f*)>& until,
                        const std::function<void(TFRPreview_f*)>& action, int timeoutMs = 20000)
{
    WhenModalShown(
        [until, action](QWidget* w) {
            TFRPreview_f* f = ShownPreview(w);
            if (!f) {
                w->close();
                QFAIL(
                    qPrintable(QStringLiteral("a dialog came instead of the preview: ") + w->windowTitle()));
            }
            auto* poll = new QTimer(f);
            QObject::connect(poll, &QTimer::timeout, f, [f, poll, until, action] {
                if (!until(f))
                    return;
                poll->stop();
                poll->deleteLater();
                action(f);
            });
            poll->start(20);
        },
        timeoutMs);
}

// Hands the next preview window to check once its pages are all there, then closes it; *ran
// says whether it came.
inline void WhenPreviewPrepared(const std::function<void(TFRPreview_f*)>& check, bool* ran)
{
    WhenPreview(Prepared, [check, ran](TFRPreview_f* f) {
        *ran = true;
        check(f);
        if (f->isVisible())
            f->btExitClick();
    });
}

// Runs the report in a preview and hands the window to check once its pages are all there.
inline void WithPreview(report::Report& rpt, const std::function<void(TFRPreview_f*)>& check)
{
    bool ran = false;
    WhenPreviewPrepared(check, &ran);
    ShowFRReport(rpt, FRPreview);
    QVERIFY(ran);
}

} // namespace kx::test
