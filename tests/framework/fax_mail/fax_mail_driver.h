#pragma once
// What the fax and mail tests share: answering the framework's dialogs as a user would, the
// message texts seen on the way, and a preview over the sample list report.
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/fax_mail/cho_mail_dialog.h"
#include "framework/fax_mail/key_fax_list_dialog.h"
#include "framework/fax_mail/mail_result_window.h"
#include "framework/reports/report_output.h"

#include "modal_driver.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace kx::test {

// A helper script of these tests (the SMTP server, the mail reader, the recording fax program).
inline QString FaxMailScript(const char* name)
{
    return qEnvironmentVariable("KX_TEST_SOURCE_DIR") + QStringLiteral("/tests/framework/fax_mail/")
        + QString::fromLatin1(name);
}

// Each test starts from no rights and no export settings, writing into its own folder.
inline void ResetReportState(const QString& tmpDir)
{
    TmpDir = tmpDir;
    RptRights = {};
    ExportSettings = {};
}

// Runs action on the next modal dialog of class T.
template <class T>
void When(std::function<void(T*)> action, int timeoutMs = 60000)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                           [action](QWidget* w) { action(static_cast<T*>(w)); }, timeoutMs);
}

// Answers every message dialog with Enter while it lives and keeps "message | solution".
class MessageAnswerer {
public:
    MessageAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* msg = qobject_cast<TMsg_f*>(QApplication::activeModalWidget());
            if (!msg || !msg->isVisible() || msg == last_)
                return;
            last_ = msg;
            seen << msg->lbMsg1->text() + QStringLiteral(" | ") + msg->lbSol1->text() + msg->lbSol2->text()
                    + msg->lbSol3->text();
            QTimer::singleShot(0, msg, [msg] { QTest::keyClick(msg, Qt::Key_Return); });
        });
        timer_.start(20);
    }
    QStringList seen;

private:
    QTimer timer_;
    QPointer<TMsg_f> last_;
};

} // namespace kx::test
