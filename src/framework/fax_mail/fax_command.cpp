/*
 * Sends the previewed report to the recipients of the preview's list by one of three routes,
 * chosen in FaxReport: a configured command first, then the WinFax printer where a system fax
 * service exists and OsMajor is below 6, otherwise the fax service. Each route has the user
 * confirm the list before sending, then takes the recipients in order and stops at the first
 * failure, so those before it have already been handed over. The command and service routes pass
 * on TIFF files made for each recipient, while the printer route prints the prepared pages. A
 * completed run ends in Finished, a failure during sending in StopWith.
 */
#include "framework/fax_mail/fax_command.h"

#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/core/session.h"
#include "framework/fax_mail/fax_mail_settings.h"
#include "framework/fax_mail/key_fax_list_dialog.h"
#include "framework/fax_mail/win_fax_conv.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/report_output.h"
#include "platform/os/fax_service.h"
#include "platform/os/registry.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/image_export.h"
#include "platform/report/print/printer_list.h"
#include "platform/report/print/report_printer.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace kx {

namespace {

const QString kWrongNumber = QStringLiteral(u"傳真號碼不正確");

// Waits in a nested event loop instead of sleeping, so painting and timers go on. User input is
// held back until the loop ends, so no click or key can start another command in the middle of a
// fax.
void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The recipient list only edits rows that exist and writes back to existing items, so an empty
// list gets one blank item to type a number into.
void EnsureOneRecipient(TKXFaxListArray& list)
{
    if (list.empty()) {
        TKXFaxList item;
        item.Password = DefaultPDFPassword;
        list.push_back(item);
    }
}

// The page range of an item: its own pages, or every prepared page.
std::pair<int, int> PageRange(const TFRPreview_f& f, const TKXFaxList& item)
{
    // Both ends must be 0 to mean the whole report: with 12 prepared pages 0 and 0 become 1 and
    // 12, while 3 and 5 stay as they are.
    if (item.BeginPage == 0 && item.EndPage == 0)
        return {1, int(f.Prepared().pages.size())};
    return {item.BeginPage, item.EndPage};
}

// Exports the item's pages as fax pictures TmpDir/FAX<n>.<k>.tif, n the first free counter.
QStringList ExportFaxPages(const TFRPreview_f& f, const TKXFaxList& item, int& counter)
{
    QString base;
    // The counter belongs to the caller and keeps rising from one recipient to the next. A name
    // whose first page file already exists is passed over: starting from 0 with FAX1.1.tif
    // present, the base becomes FAX2.
    do {
        ++counter;
        base = TmpDir + QStringLiteral("/FAX%1").arg(counter);
    } while (QFileInfo::exists(base + QStringLiteral(".1.tif")));
    report::ImageExportOptions options;
    options.format = report::ImageFormat::Tiff;
    options.faxMode = true;
    const auto [begin, end] = PageRange(f, item);
    return report::ExportImages(f.Prepared(), QStringLiteral("%1-%2").arg(begin).arg(end), base, options);
}

void RemoveFiles(const QStringList& files)
{
    for (const QString& file : files)
        QFile::remove(file);
}

void StopWith(const QString& kind, const QString& msg1, const QString& msg2 = {})
{
    // The notice is closed before the message is shown, so that it does not stay up while the user
    // reads why the run stopped.
    CloseNotice();
    ShowMsg(kind, msg1, msg2, QStringLiteral("001"));
}

// False means the user did not confirm; the list then keeps its contents, apart from the blank
// item an empty list gets here.
bool ConfirmRecipients(TFRPreview_f& f)
{
    EnsureOneRecipient(f.FaxList);
    return ShowKeyFaxList(f.FaxList, flmFax, 0);
}

// Called once after the last recipient, so a run makes one log entry however many faxes it sent.
// It reports that the faxes were handed over, not that they arrived.
void Finished(const QString& solution)
{
    CloseNotice();
    AddExportLog(QStringLiteral("FAX"));
    ShowMsg(QStringLiteral("W"), QStringLiteral(u"報表已傳送到傳真軟體"), solution, QStringLiteral("001"));
}

// A fax program of the settings, run without a shell once per recipient.
void FaxByCommand(TFRPreview_f& f, const QStringList& command)
{
    if (!ConfirmRecipients(f))
        return;
    ShowNotice(QStringLiteral(u"傳真處理中..."));
    int counter = 0;
    for (const TKXFaxList& item : f.FaxList) {
        // Checked before the pages are exported, so a refused number leaves no files of its own
        // behind. An empty number gives the message without a detail text.
        if (!IsDialableFaxNumber(item.FaxNum)) {
            StopWith(QStringLiteral("E"), kWrongNumber,
                     item.FaxNum.trimmed().isEmpty()
                         ? QString()
                         : QStringLiteral("fax number: %1").arg(item.FaxNum.simplified()));
            return;
        }
        QStringList files;
        try {
            files = ExportFaxPages(f, item, counter);
        } catch (const report::ExportError& e) {
            StopWith(QStringLiteral("E"), QStringLiteral(u"報表轉檔失敗"), e.Message());
            return;
        }
        // The same range that ExportFaxPages used, so that {pages} agrees with the files passed
        // along.
        const auto [begin, end] = PageRange(f, item);
        // The first element is the program and the rest its arguments; FaxReport takes this route
        // only when the command is not empty, which first() relies on.
        const QStringList args = FaxCommandArguments(command.mid(1), item,
                                                     QStringLiteral("%1-%2").arg(begin).arg(end), files);
        QProcess process;
        process.setProgram(command.first());
        process.setArguments(args);
        process.start();
        QString failure;
        // Three outcomes count as failure: no start within 10 seconds, no end within the
        // configured time, and a crash or an exit code other than 0.
        if (!process.waitForStarted(10000)) {
            failure = QStringLiteral("%1: %2").arg(command.first(), process.errorString());
        } else if (!process.waitForFinished(FaxCommandTimeoutSeconds() * 1000)) {
            process.kill();
            // Gives the killed program up to 5 seconds to end, so that it no longer holds the page
            // files when they are removed and the QProcess is not destroyed while it runs.
            process.waitForFinished(5000);
            failure = QStringLiteral("%1 did not finish in %2 s")
                          .arg(command.first())
                          .arg(FaxCommandTimeoutSeconds());
        } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            failure = QStringLiteral("%1 exit code %2: %3")
                          .arg(command.first())
                          .arg(process.exitCode())
                          .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed().left(500));
        }
        // Comes before the failure is looked at, so the files go in either case. The program must
        // be done with them when it exits; one that returns early and reads them later would find
        // them gone.
        RemoveFiles(files);
        if (!failure.isEmpty()) {
            StopWith(QStringLiteral("E"), QStringLiteral(u"傳真失敗: %1").arg(item.FaxNum.simplified()),
                     failure);
            return;
        }
    }
    Finished(QStringLiteral(u"可在傳真軟體查詢傳送狀況 (%1)").arg(QFileInfo(command.first()).fileName()));
}

QString DefaultFaxServer()
{
    const auto account = os::ReadRegistryString(os::RegistryRoot::CurrentUser,
                                                L"Software\\Microsoft\\Fax\\FaxAccounts", L"DefaultAccount");
    return account && !account->empty() ? QString::fromStdWString(*account) : QStringLiteral(".");
}

QString SupportLine(const char16_t* windowsLine)
{
    // Without the system's fax service the fax command of the settings is what to set up.
    return os::SystemFaxAvailable()
        ? QString::fromUtf16(windowsLine)
        : QStringLiteral(u"1.設定傳真指令 (KXFramework.ini [Fax] Command 或環境變數 KX_FAX_COMMAND)");
}

// The service is created and connected before the recipient list opens, so nobody types numbers
// for a fax that has no way out.
void FaxByService(TFRPreview_f& f)
{
    os::FaxServiceSession server;
    if (!server.Create()) {
        ShowMsg(QStringLiteral("W"), QStringLiteral(u"未安裝 Fax 服務"),
                SupportLine(u"1.確定安裝 Windows Fax 服務") + QStringLiteral(u"\r\n2.洽詢電腦公司協助處理"),
                QStringLiteral("001"));
        return;
    }
    // The name is stored in the preview, so the registry is asked only while it is empty.
    if (f.cFaxServerName.isEmpty())
        f.cFaxServerName = DefaultFaxServer();
    if (!server.Connect(f.cFaxServerName.toStdWString())) {
        ShowMsg(QStringLiteral("W"), QStringLiteral(u"無法連線到傳真伺服器"),
                SupportLine(u"1.確定已啟動 Windows Fax 服務") + QStringLiteral(u"\r\n2.洽詢電腦公司協助處理"),
                QStringLiteral("001"));
        return;
    }
    if (!ConfirmRecipients(f))
        return;
    ShowNotice(QStringLiteral(u"傳真處理中..."));
    int counter = 0;
    for (const TKXFaxList& item : f.FaxList) {
        if (item.FaxNum.isEmpty()) {
            StopWith(QStringLiteral("E"), kWrongNumber);
            return;
        }
        try {
            const QStringList files = ExportFaxPages(f, item, counter);
            std::vector<std::wstring> bodies;
            for (const QString& file : files)
                bodies.push_back(file.toStdWString());
            // With ID C01 and name Lin the recipient reads "C01  Lin"; without a name the number
            // stands in.
            const QString name = item.Name.isEmpty() ? item.FaxNum
                                                     : item.ID + QStringLiteral("  ") + item.Name;
            server.Submit(L"傳真", item.FaxNum.toStdWString(), name.toStdWString(), bodies);
            // The page files stay for half a second after Submit returns, and only then are
            // removed.
            Wait(500);
            RemoveFiles(files);
        } catch (const report::ExportError& e) {
            StopWith(QStringLiteral("E"), QStringLiteral(u"報表轉檔失敗"), e.Message());
            return;
        } catch (const std::exception& e) {
            StopWith(QStringLiteral("E"), QStringLiteral(u"傳真服務送出失敗"), QString::fromUtf8(e.what()));
            return;
        }
    }
    server.Disconnect();
    Finished(QStringLiteral(u"[Windows 傳真和掃描]可查傳送狀況"));
}

void FaxByWinFax(TFRPreview_f& f)
{
    // Made at the first fax by this route and kept for later ones.
    static std::unique_ptr<TDdeWinFaxConv> winFax;
    if (!winFax)
        winFax = std::make_unique<TDdeWinFaxConv>();
    const QString remembered = report::CurrentPrinterName();
    QString faxPrinter;
    for (const QString& name : report::PrinterNames()) {
        // Takes the first printer whose name contains WinFax in exactly this case.
        if (name.contains(QStringLiteral("WinFax"), Qt::CaseSensitive)) {
            faxPrinter = name;
            break;
        }
    }
    if (faxPrinter.isEmpty()) {
        ShowMsg(QStringLiteral("W9996"), QString(), QString(), QStringLiteral("001"));
        return;
    }
    report::SetCurrentPrinter(faxPrinter);
    if (!winFax->SetWinFaxLink()) {
        ShowMsg(QStringLiteral("W9995"), QString(), QString(), QStringLiteral("001"));
        return;
    }
    if (!ConfirmRecipients(f))
        return;
    for (const TKXFaxList& item : f.FaxList) {
        // FormatPhoneNo takes no argument, so the number is stored in the parameters before the
        // call; an empty result ends the run.
        winFax->SendFaxParams.PhoneNumber = item.FaxNum;
        if (winFax->FormatPhoneNo().isEmpty()) {
            StopWith(QStringLiteral("E"), kWrongNumber);
            return;
        }
        winFax->SendFaxParams.RecipientCompany = item.ID + QStringLiteral("  ") + item.Name;
        winFax->Execute();
        // A copy, so the recipient's pages do not change the report's own print options. Pages 2
        // and 4 give "2-4"; if either end is 0 the page text is empty.
        report::PrintOptions options = f.FReport->printOptions;
        options.pageNumbers = item.BeginPage != 0 && item.EndPage != 0
            ? QStringLiteral("%1-%2").arg(item.BeginPage).arg(item.EndPage)
            : QString();
        const report::PrintResult printed = report::PrintReportOn(f.Prepared(), options, faxPrinter);
        if (!printed.ok) {
            StopWith(QStringLiteral("E"), QStringLiteral(u"傳真列印失敗"), printed.error);
            report::SetCurrentPrinter(remembered);
            return;
        }
        Wait(1000);
    }
    Finished(QString());
    report::SetCurrentPrinter(remembered);
}

} // namespace

bool IsDialableFaxNumber(const QString& number)
{
    // Only the second character class contains "-", so "12-34" passes and "-34" does not; trimming
    // first keeps a leading blank from hiding the sign. The digit test then refuses texts such as
    // "+()".
    static const QRegularExpression allowed(QStringLiteral("^[0-9+() .#*,][0-9+() .#*,\\-]*$"));
    const QString trimmed = number.trimmed();
    return allowed.match(trimmed).hasMatch() && trimmed.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

QStringList FaxCommandArguments(const QStringList& commandArgs, const TKXFaxList& item, const QString& pages,
                                const QStringList& files)
{
    QStringList out;
    for (const QString& arg : commandArgs) {
        // {files} expands only when it is the whole argument, and each path becomes an argument of
        // its own, so paths with blanks need no quotes. The arguments "-n", "{number}", "{files}"
        // with two files give four arguments. The other placeholders are also replaced inside a
        // longer argument.
        if (arg == QStringLiteral("{files}")) {
            out << files;
            continue;
        }
        QString a = arg;
        a.replace(QStringLiteral("{number}"), item.FaxNum.trimmed());
        a.replace(QStringLiteral("{name}"), item.Name.isEmpty() ? item.FaxNum.trimmed() : item.Name);
        a.replace(QStringLiteral("{pages}"), pages);
        out << a;
    }
    return out;
}

void FaxReport(TFRPreview_f& f)
{
    if (f.ISRunning(true))
        return;
    const QStringList command = FaxCommandLine();
    if (!command.isEmpty())
        FaxByCommand(f, command);
    else if (os::SystemFaxAvailable() && OsMajor < 6)
        FaxByWinFax(f);
    else
        FaxByService(f);
}

} // namespace kx
