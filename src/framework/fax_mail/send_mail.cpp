/*
 * Sends one mail by the route the machine offers. SendMail picks the desktop mail interface if
 * there is one, else SMTP when a host is set, else a mail program with a filled compose window; a
 * route that fails is not followed by another. Each route returns 0 or an error code and puts
 * details in reason, which SendMail joins to the code's text and may show. Outlook that cannot be
 * started leaves this scheme: the abort passes through SendMail to the caller.
 * MailKeepsAttachments repeats the choice of route, so the two must change together.
 */
#include "framework/fax_mail/send_mail.h"

#include "framework/core/main_window.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/fax_mail/fax_mail_settings.h"
#include "framework/fax_mail/mail_message.h"
#include "framework/fax_mail/smtp_sender.h"
#include "platform/base/silent_abort.h"
#include "platform/os/mail_client.h"
#include "platform/os/process_start.h"
#include "platform/os/registry.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace kx {

namespace {

std::vector<std::wstring> Wide(const QStringList& list)
{
    std::vector<std::wstring> out;
    for (const QString& s : list)
        out.push_back(s.toStdWString());
    return out;
}

os::DesktopMail ToDesktopMail(const MailSendOptions& m)
{
    os::DesktopMail d;
    d.to = Wide(m.to);
    d.cc = Wide(m.cc);
    d.bcc = Wide(m.bcc);
    d.attachments = Wide(m.attachments);
    d.body = m.body.toStdWString();
    d.subject = m.subject.toStdWString();
    d.senderName = m.senderName.toStdWString();
    d.senderAddress = m.senderAddress.toStdWString();
    d.sendDirect = m.sendDirect;
    d.bodyFormat = m.bodyFormat;
    return d;
}

// Runs a local event loop for ms milliseconds so that windows repaint and timers fire. User input
// is held back, so no second command can start from a click meanwhile.
void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The running Outlook; started once when it does not run. Ends the command when it cannot be.
int SendThroughOutlook(const MailSendOptions& mail, QString& reason)
{
    const os::DesktopMail d = ToDesktopMail(mail);
    std::wstring error;
    os::AutomationResult r = os::SendOutlookMail(d, error);
    if (r == os::AutomationResult::NotRunning) {
        ShowNotice(QStringLiteral(u"啟動 Outlook 中..."));
        os::ShellOpen(L"Outlook");
        // The program needs time before it accepts automation; 8 seconds are allowed, then one
        // more attempt is made.
        Wait(8000);
        ShowNotice(QString());
        r = os::SendOutlookMail(d, error);
        if (r == os::AutomationResult::NotRunning) {
            ShowMsg(QStringLiteral("E"), QStringLiteral(u"啟動 Outlook 失敗!"), QString(),
                    QStringLiteral("001"));
            // Thrown rather than returned, so a caller with more recipients stops too instead of
            // repeating the wait for each.
            Abort();
        }
    }
    if (r == os::AutomationResult::Sent)
        return 0;
    reason = QString::fromStdWString(error);
    return -1;
}

int SendThroughDesktopMail(const MailSendOptions& mail, QString& reason)
{
    // Outlook automation is used only for direct sending with Outlook registered as the mail
    // client. Interactive mails, and any other or missing registry value, go to Simple MAPI.
    if (mail.sendDirect) {
        const auto client = os::ReadRegistryString(os::RegistryRoot::LocalMachine, L"SOFTWARE\\Clients\\Mail",
                                                   L"");
        if (client && *client == L"Microsoft Outlook")
            return SendThroughOutlook(mail, reason);
    }
    QWidget* window = AppMainWindow();
    const int result = os::SendSimpleMapiMail(ToDesktopMail(mail),
                                              window ? reinterpret_cast<void*>(window->winId()) : nullptr);
    if (result == -1)
        reason = QStringLiteral("MAPI32.DLL cannot be loaded");
    else if (result != 0)
        reason = QStringLiteral("MAPISendMail result %1").arg(result);
    return result;
}

int SendThroughSmtp(const MailSendOptions& mail, const SmtpSettings& smtp, QString& reason)
{
    OutgoingMail out;
    out.from = mail.senderAddress.isEmpty() ? smtp.from : mail.senderAddress;
    // BuildMimeMessage would merely leave out the From line for a bad sender, so the check is made
    // here, where it can stop the mail.
    if (!IsPlainMailAddress(out.from)) {
        reason = QStringLiteral("sender address setting KX_MAIL_FROM / [Mail] From is missing or invalid");
        return 2;
    }
    out.subject = mail.subject;
    out.body = mail.body;
    out.html = mail.bodyFormat == 1;
    out.attachments = mail.attachments;
    // The envelope gathers all three lists, while only the to addresses enter the message, so bcc
    // recipients are not disclosed in it. One bad address refuses the whole mail before the server
    // is contacted: two valid entries and a blank one give 25.
    QStringList envelope;
    for (const QStringList* list : {&mail.to, &mail.cc, &mail.bcc}) {
        for (const QString& a : *list) {
            const QString address = a.trimmed();
            if (!IsPlainMailAddress(address)) {
                reason = address.isEmpty()
                    ? QStringLiteral("empty recipient")
                    : QStringLiteral("invalid recipient: %1").arg(address.simplified());
                return 25;
            }
            envelope << address;
            if (list == &mail.to)
                out.to << address;
        }
    }
    if (envelope.isEmpty()) {
        reason = QStringLiteral("no recipient");
        return 25;
    }
    const BuiltMail built = BuildMimeMessage(out);
    if (built.errorCode != 0) {
        reason = built.error;
        return built.errorCode;
    }
    const SmtpResult r = SendSmtpMessage(smtp, out.from, envelope, built.text);
    reason = r.detail;
    return r.sent ? 0 : r.errorCode;
}

// The compose window of the desktop's mail client, filled in; the user sends it.
int SendThroughMailClient(const MailSendOptions& mail, QString& reason)
{
    // Arguments go to the program as a list without a shell, so blanks and quotes in a subject or
    // path need no escaping.
    QStringList args;
    if (!mail.subject.isEmpty())
        args << QStringLiteral("--subject")
             << QString(mail.subject)
                    .replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    if (!mail.body.isEmpty())
        args << QStringLiteral("--body") << mail.body;
    for (const QString& a : mail.cc) {
        if (IsPlainMailAddress(a.trimmed()))
            args << QStringLiteral("--cc") << a.trimmed();
    }
    for (const QString& a : mail.bcc) {
        if (IsPlainMailAddress(a.trimmed()))
            args << QStringLiteral("--bcc") << a.trimmed();
    }
    for (const QString& path : mail.attachments)
        args << QStringLiteral("--attach") << path;
    // Blank entries are typed into the compose window; anything else must be a plain address,
    // so no text can pass as an option of the mail program.
    for (const QString& a : mail.to) {
        const QString address = a.trimmed();
        if (address.isEmpty())
            continue;
        if (!IsPlainMailAddress(address)) {
            reason = QStringLiteral("invalid recipient: %1").arg(address.simplified());
            return 25;
        }
        args << address;
    }
    const QString program = MailClientCommand();
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        reason = QStringLiteral("%1: %2").arg(program, process.errorString());
        return 2;
    }
    if (!process.waitForFinished(30000)) {
        // After the kill a short wait lets the process end before the QProcess object is
        // destroyed.
        process.kill();
        process.waitForFinished(2000);
        reason = QStringLiteral("%1 did not finish in 30 s").arg(program);
        return 2;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        reason = QStringLiteral("%1 exit code %2: %3")
                     .arg(program)
                     .arg(process.exitCode())
                     .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return 2;
    }
    // Zero means the program ended normally, not that the user has sent the mail.
    return 0;
}

} // namespace

// The numbers are Simple MAPI result codes, which the SMTP and mail program routes use as well,
// for example 25 for a bad recipient. Others, such as the -1 of the Outlook and MAPI routes, get
// the general text.
QString MailErrorText(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral(u"郵寄信件中斷");
    case 2:
        return QStringLiteral(u"郵寄信件失敗");
    case 3:
        return QStringLiteral(u"登入郵件主機失敗");
    case 5:
        return QStringLiteral(u"作業系統記憶體不足");
    case 9:
        return QStringLiteral(u"郵寄檔案過多");
    case 10:
        return QStringLiteral(u"收件者過多");
    case 11:
        return QStringLiteral(u"找不到郵寄附件");
    case 12:
        return QStringLiteral(u"郵寄附件開啟失敗");
    case 14:
        return QStringLiteral(u"收件者無法辨識");
    case 15:
        return QStringLiteral(u"收件者型態不合法");
    case 18:
        return QStringLiteral(u"郵寄內容文字太大");
    case 21:
        return QStringLiteral(u"找不到收件者");
    case 25:
        return QStringLiteral(u"收件者空白或格式不合");
    default:
        return QStringLiteral(u"郵寄信件錯誤");
    }
}

// True exactly when SendMail would take the compose window route: no desktop mail and no SMTP
// host. The files may be read after SendMail has returned, so callers must not delete them then.
bool MailKeepsAttachments() { return !os::DesktopMailAvailable() && ReadSmtpSettings().host.isEmpty(); }

int SendMail(const MailSendOptions& mail, QString* reason)
{
    QString detail;
    int result = 0;
    if (os::DesktopMailAvailable()) {
        result = SendThroughDesktopMail(mail, detail);
    } else {
        const SmtpSettings smtp = ReadSmtpSettings();
        result = smtp.host.isEmpty() ? SendThroughMailClient(mail, detail)
                                     : SendThroughSmtp(mail, smtp, detail);
    }
    // On success reason is left untouched, so a caller's empty string stays empty.
    if (result == 0)
        return 0;
    const QString text = MailErrorText(result);
    if (reason)
        *reason = detail.isEmpty() ? text : text + QStringLiteral(": ") + detail;
    if (mail.showErrors)
        ShowMsg(QStringLiteral("E"), text, detail, QStringLiteral("001"));
    return result;
}

// The values are matched to the MailSendOptions fields by position. The first four are all string
// lists, so reordering those fields would still compile and could send, say, cc as attachments.
int SendMapiMail(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                 const QStringList& attachments, const QString& body, const QString& subject,
                 const QString& senderName, const QString& senderAddress, bool showErrors, bool sendDirect,
                 int bodyFormat)
{
    return SendMail({to, cc, bcc, attachments, body, subject, senderName, senderAddress, showErrors,
                     sendDirect, bodyFormat});
}

} // namespace kx
