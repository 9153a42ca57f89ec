#include "framework/core/error_report.h"
#include "framework/core/main_window.h"
#include "framework/core/startup.h"
#include "framework/reports/show_report.h"
#include "launcher/app_title.h"
#include "launcher/remote_main_data.h"
#include "launcher/remote_main_window.h"
#include "platform/widgets/application.h"

#include <QMessageBox>

int main(int argc, char** argv)
{
    kx::Application app(argc, argv);
    kx::SetApplicationTitle();
    const QStringList arguments = app.arguments().mid(1);

    kx::StartupOptions startup;
    startup.arguments = arguments;
    try {
        kx::FrameworkStartup(startup);
    } catch (const std::exception& e) {
        // The error report is not usable yet: a plain box, as the run-time would show it.
        QMessageBox::critical(nullptr, kx::AppTitle, QString::fromUtf8(e.what()));
        return 1;
    }
    kx::InstallAppException();
    // The error report's print button shows the error through the report preview.
    kx::InstallReportOutput();

    kx::TRemoteMain_df& data = kx::RemoteMain_df();
    data.DataModuleCreate(arguments);
    kx::TRemoteMain_f window(data);
    kx::SetAppMainWindow(&window);
    window.show();
    const int rc = app.exec();
    kx::SetAppMainWindow(nullptr);
    kx::FrameworkFinalize();
    return rc;
}
