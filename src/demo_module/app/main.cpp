// KXDemo: an ERP module of the framework on the demo database, started with the session
// contract's fifteen parameters (company, user, program id, dates, host area, language).
#include "demo_module/app/demo_database_file.h"
#include "demo_module/db/demo_database.h"
#include "demo_module/forms/sales_order_form.h"
#include "framework/core/error_report.h"
#include "framework/core/main_window.h"
#include "framework/core/pub_form.h"
#include "framework/core/startup.h"
#include "framework/dialogs/show_grid_find.h"
#include "framework/fax_mail/install_fax_mail.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/input_settings.h"
#include "framework/reports/show_report.h"
#include "platform/base/error.h"
#include "platform/data/connection.h"
#include "platform/widgets/application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <memory>

int main(int argc, char** argv)
{
    kx::Application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral(u"KX 訂單示範"));
    kx::StartupOptions startup;
    startup.arguments = app.arguments().mid(1);
    try {
        kx::FrameworkStartup(startup);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral(u"KX 訂單示範"),
                              QStringLiteral(u"啟動參數錯誤\n") + QString::fromUtf8(e.what()));
        return 1;
    }
    kx::InstallAppException();
    kx::InstallReportOutput();
    kx::InstallFaxMail();
    kx::InstallGridFind();
    kx::InstallInputSettings();
    // The demo offers the grid menu on the indicator button of every grid.
    kx::GridMenuEnabled = true;

    std::unique_ptr<kx::Connection> db;
    const QString file = kx::DemoDatabaseFile();
    try {
        if (!QFileInfo::exists(file))
            kx::CreateDemoDatabase(file, false, kx::DemoRows::WithSampleOrders);
        db = std::make_unique<kx::Connection>(QStringLiteral("sqlite:") + file);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const kx::Error*>(&e);
        QMessageBox::critical(nullptr, QStringLiteral(u"KX 訂單示範"),
                              QStringLiteral(u"無法開啟示範資料庫 %1\n%2")
                                  .arg(file, error ? error->Message() : QString::fromUtf8(e.what())));
        return 1;
    }
    kx::SetFrameworkConnection(db.get());

    auto* window = kx::Form::Create<kx::TSalesOrder_f>(*db);
    window->setAttribute(Qt::WA_DeleteOnClose);
    kx::SetAppMainWindow(window);
    window->show();
    const int rc = app.exec();
    kx::SetAppMainWindow(nullptr);
    kx::CloseFrameworkConnection();
    kx::SetFrameworkConnection(nullptr);
    db.reset();
    kx::FrameworkFinalize();
    return rc;
}
