// A framework module for the module starter's tests: reads the fifteen parameters, shows its
// main window under the caption of its form type and writes what other modules do to it, one
// tab-separated line each, to the file named by KX_PEER_LOG:
//   started <pid> <session values 1..15 as read> <caption>
//   show <normal|minimized>            (after a request to come to the front)
//   text <program> <data>
// KX_PEER_DB: the demo database for the caption; KX_PEER_FORM: the form type;
// KX_PEER_MINIMIZED=1: start minimised; KX_PEER_WITH_SHORT_NAME=1: the caption names the
// company, as a module started for another company shows it. The peer ends itself after
// KX_PEER_LIFETIME_MS (default 60 s), so a failed test leaves nothing behind.
#include "framework/core/module_caption.h"
#include "framework/core/module_window_listener.h"
#include "framework/core/pub_form.h"
#include "framework/core/session.h"
#include "framework/core/shared_queries.h"
#include "framework/core/sql_text.h"
#include "framework/core/startup.h"
#include "platform/data/connection.h"
#include "platform/widgets/application.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

void Log(const QStringList& fields)
{
    QFile file(qEnvironmentVariable("KX_PEER_LOG"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((fields.join(u'\t') + u'\n').toUtf8());
}

QString AreaText()
{
    using kx::AreaRect;
    return AreaRect ? QStringLiteral("%1,%2,%3,%4")
                          .arg(AreaRect->top)
                          .arg(AreaRect->left)
                          .arg(AreaRect->height)
                          .arg(AreaRect->width)
                    : QString();
}

} // namespace

int main(int argc, char** argv)
{
    kx::Application app(argc, argv);
    kx::StartupOptions options;
    options.developmentMode = false;
    options.arguments = app.arguments().mid(1);
    kx::FrameworkStartup(options);
    kx::Connection db(QStringLiteral("sqlite:") + qEnvironmentVariable("KX_PEER_DB"));
    kx::SetFrameworkConnection(&db);

    if (qEnvironmentVariable("KX_PEER_WITH_SHORT_NAME") == u"1") {
        kx::Query& query = kx::SharedQuery(1);
        query.SetSQL(QStringLiteral("select PDG_W0 from PAW0 where COMP_W0=") + kx::QuotedN(kx::CompCode));
        query.Open();
        kx::CompShortName = query.Fields(0).AsString();
        query.Close();
    }
    QWidget window;
    window.setWindowTitle(kx::ModuleCaption(qEnvironmentVariable("KX_PEER_FORM"), QStringLiteral("PEER")));
    auto* listener = new kx::ModuleWindowListener(&window);
    QObject::connect(listener, &kx::ModuleWindowListener::ShowRequested, [&window] {
        Log({QStringLiteral("show"),
             window.isMinimized() ? QStringLiteral("minimized") : QStringLiteral("normal")});
    });
    QObject::connect(listener, &kx::ModuleWindowListener::TextReceived,
                     [](const QString& program, const QString& data) {
                         Log({QStringLiteral("text"), program, data});
                     });
    if (qEnvironmentVariable("KX_PEER_MINIMIZED") == u"1")
        window.showMinimized();
    else
        window.show();

    Log({QStringLiteral("started"), QString::number(QCoreApplication::applicationPid()), kx::CompCode,
         kx::UserCode, kx::Param3, QString::number(kx::UserNo), kx::PrgId, QString::number(kx::TopMin),
         kx::LoginDate.toString(Qt::ISODate), kx::DateFmt, kx::DateSys, kx::RightsOn, kx::Param11,
         kx::Param12, AreaText(), kx::Param14 ? QStringLiteral("T") : QStringLiteral("F"),
         QString::number(kx::LangId), listener->Caption()});

    bool ok = false;
    const int lifetime = qEnvironmentVariableIntValue("KX_PEER_LIFETIME_MS", &ok);
    QTimer::singleShot(ok ? lifetime : 60000, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    kx::SetFrameworkConnection(nullptr);
    kx::FrameworkFinalize();
    return rc;
}
