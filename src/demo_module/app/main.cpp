// KXDemo: an ERP module of the framework on the demo database, started with the session
// contract's fifteen parameters (company, user, program id, dates, host area, language).
#include "demo_module/app/demo_database_file.h"
#include "demo_module/app/demo_program_folder.h"
#include "demo_module/db/demo_database.h"
#include "demo_module/forms/customer_form.h"
#include "demo_module/forms/sales_order_form.h"
#include "framework/core/error_report.h"
#include "framework/core/main_window.h"
#include "framework/core/module_window_listener.h"
#include "framework/core/pub_form.h"
#include "framework/core/session.h"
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
    startup.exeDir = kx::DemoProgramFolder();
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

    // Program A19 is the customer module, every other the order module. The main window's
    // caption comes from its class's display name when it is shown; other modules find it by
    // that caption and hand it a customer or an order number.
    kx::Form* window = nullptr;
    if (kx::PrgId == u"A19") {
        auto* customers = kx::Form::Create<kx::TCustomer_f>(*db);
        QObject::connect(new kx::ModuleWindowListener(customers), &kx::ModuleWindowListener::TextReceived,
                         customers,
                         [customers](const QString&, const QString& data) { customers->GoToCustomer(data); });
        window = customers;
    } else {
        auto* orders = kx::Form::Create<kx::TSalesOrder_f>(*db);
        QObject::connect(new kx::ModuleWindowListener(orders), &kx::ModuleWindowListener::TextReceived,
                         orders, [orders](const QString&, const QString& data) { orders->GoToOrder(data); });
        window = orders;
    }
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
