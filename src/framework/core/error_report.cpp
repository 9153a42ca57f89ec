/*
 * Takes an unhandled error to the user and then on to the next step or the end of the program.
 * AppException looks the message up in the mapping file, shows it through ShowMsg and, if the
 * outcome is to end, closes the connection and terminates. PrtClick collects the texts of the
 * message window into a report and hands it to the preview hook. The flag g_errorWindowOpen is
 * shared by these steps so that an error raised under an open window does not open another.
 */
#include "framework/core/error_report.h"

#include "framework/core/date_format.h"
#include "framework/core/error_map.h"
#include "framework/core/framework_settings.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/core/session.h"
#include "platform/widgets/application.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace kx {

QString OrgMsgText;
std::function<void(const QString& text)> ErrorReportPreviewHook;

namespace {

bool g_errorWindowOpen = false;

// The static inside the function is built on first use, so the closer can be set even during the
// initialisation of other static objects.
std::function<void()>& ConnectionCloser()
{
    static std::function<void()> closer;
    return closer;
}

// Sets the re-entry guard for as long as the error window is open, on every path.
struct ErrorWindowGuard {
    ErrorWindowGuard() { g_errorWindowOpen = true; }
    ~ErrorWindowGuard() { g_errorWindowOpen = false; }
    // A copy's destructor would clear the flag while the window is still open.
    ErrorWindowGuard(const ErrorWindowGuard&) = delete;
    ErrorWindowGuard& operator=(const ErrorWindowGuard&) = delete;
};

const char* const kDefaultVendorFax = "(02)2700-0000";

// Failures of the closer are logged and swallowed, so Terminate is reached either way.
void CloseConnectionAndTerminate()
{
    if (const auto& closer = ConnectionCloser()) {
        // The user asked to end: a connection that fails to close must not keep the program.
        try {
            closer();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Closing the connection failed:" << e.what();
        } catch (...) {
            qWarning() << "Closing the connection failed";
        }
    }
    Application::Terminate();
}

// What the window showed as the error: the raw text in the red memo, or, for a mapped error,
// the friendly lines and the original text below them.
QString ErrorTextOf(const TMsg_f& dialog)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString raw = dialog.mmErr->toPlainText();
    // toPlainText separates lines with a bare LF; the report uses CR LF throughout.
    if (!raw.trimmed().isEmpty())
        return QString(raw).replace(u'\n', crlf);
    QStringList lines;
    for (const QLabel* label : {dialog.lbMsg1, dialog.lbMsg2}) {
        if (!label->text().isEmpty())
            lines << label->text();
    }
    // isHidden asks about the panel itself, whereas isVisible would also be false whenever the
    // window around it is not shown.
    if (!dialog.plOrgMsg->isHidden())
        lines << dialog.mmOrgMsg->toPlainText().replace(u'\n', crlf);
    return lines.join(crlf);
}

} // namespace

bool ErrorWindowOpen() { return g_errorWindowOpen; }

// Replaces an earlier closer; an empty function removes it.
void SetFrameworkConnectionCloser(std::function<void()> closer) { ConnectionCloser() = std::move(closer); }

QString VendorFaxNumber()
{
    return FrameworkSetting("KX_VENDOR_FAX", QStringLiteral("ErrorReport/VendorFax"),
                            QString::fromLatin1(kDefaultVendorFax));
}

void AppException(const std::exception_ptr&, const QString& message)
{
    if (g_errorWindowOpen)
        return;

    QString friendly, solution;
    // These values stand when the file is absent, unreadable or does not know the message: the
    // error is shown with its raw text.
    bool show = true, showOriginal = true, end = true;
    const QString mapFile = ExeDir + QStringLiteral("/_ErrMsg.txt");
    if (QFileInfo::exists(mapFile)) {
        if (const std::optional<QStringList> lines = ReadErrorMapFile(mapFile)) {
            if (const std::optional<ErrorMapEntry> entry = MatchErrorMap(ParseErrorMap(*lines), message)) {
                friendly = entry->message;
                solution = entry->solution;
                show = entry->show;
                showOriginal = entry->showOriginal;
                end = entry->endProgram;
            }
        }
    }

    // Without a window the entry's own end value decides: show 否 with end 是 terminates silently,
    // and with end 否 the program simply goes on.
    if (show && !Application::Terminating()) {
        CloseNotice();
        // Drops the raw text of an earlier error, which would otherwise still be there when this
        // one has none to show.
        OrgMsgText.clear();
        int result = 0;
        {
            // The inner block ends the guard as soon as the window has closed, before the
            // connection is touched.
            ErrorWindowGuard guard;
            // An entry with no message text is shown like an unknown error, and its solution and
            // raw text setting go unused.
            if (friendly.isEmpty()) {
                result = ShowMsg(QStringLiteral("X"), message, QString(), QStringLiteral("001"));
            } else {
                if (showOriginal)
                    OrgMsgText = message;
                result = ShowMsg(QStringLiteral("E"), friendly, solution, QStringLiteral("A98"));
            }
        }
        // Once a window was shown, the user's answer overrides the end value of the entry.
        end = result == MsgCancel;
    }

    if (end)
        CloseConnectionAndTerminate();
}

void InstallAppException() { Application::SetExceptionHandler(AppException); }

QString ErrorReportText(bool fullReport, const QString& companyName, const QString& compCode,
                        const QString& prgId, const QString& userCode, const QDateTime& now,
                        const QString& errorText)
{
    if (!fullReport)
        return errorText;
    // Started without a date format the session has none; the report still needs a date.
    const QString format = ShortDateFormat.isEmpty() ? QStringLiteral("yyyy/mm/dd hh:nn:ss")
                                                     : DefaultDateTimeFormat();
    // The error text comes last because it may run over several lines.
    const QStringList lines{
        QStringLiteral(u"請將以下內容傳真回 Korvex（傳真：%1），以便程式人員儘速處理，謝謝！")
            .arg(VendorFaxNumber()),
        QString(),
        QStringLiteral(u"公司名：") + companyName,
        QStringLiteral(u"公司別：") + compCode,
        QStringLiteral(u"程式名：") + prgId,
        QStringLiteral(u"使用者：") + userCode,
        QStringLiteral(u"錯誤日：") + FormatDateTime(format, now),
        QString(),
        QStringLiteral(u"錯誤訊息："),
        errorText,
    };
    return lines.join(QStringLiteral("\r\n"));
}

void PrtClick(TMsg_f& dialog)
{
    // The company's name is not known to this program; the line stays for the vendor to fill.
    const QString text = ErrorReportText(LastFullReport(), QString(), CompCode, PrgId, UserCode,
                                         QDateTime::currentDateTime(), ErrorTextOf(dialog));
    // With a hook installed, the text goes to it and no message appears here.
    if (ErrorReportPreviewHook) {
        ErrorReportPreviewHook(text);
        return;
    }
    ShowMsg(QStringLiteral("W"), QStringLiteral(u"無法列印錯誤報告"),
            QStringLiteral(u"本程式未載入報表輸出功能。"), QStringLiteral("001"));
}

} // namespace kx
