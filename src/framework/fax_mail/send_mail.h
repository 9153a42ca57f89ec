#pragma once
// Sending one mail the way the desktop allows: on Windows Simple MAPI or the running Outlook;
// elsewhere the SMTP server of the settings, or, without one, the desktop mail client's compose
// window (xdg-email). Results are the mail codes: 0 sent, otherwise the error's code.
#include <QString>
#include <QStringList>

namespace kx {

struct MailSendOptions {
    QStringList to, cc, bcc;
    QStringList attachments;
    QString body, subject;
    QString senderName, senderAddress;
    bool showErrors = true;
    bool sendDirect = false;
    int bodyFormat = 0; // 1 HTML
};

// The message of a mail code ("郵寄信件失敗" ...); unknown codes give "郵寄信件錯誤".
QString MailErrorText(int code);

// Returns 0 on success, else the error code (-1 when no mail system can be reached). reason
// receives the error's text with its technical detail. With showErrors the error is shown.
int SendMail(const MailSendOptions& mail, QString* reason = nullptr);

// True when mails go to the desktop client's compose window, which reads the attachments
// after SendMail has returned.
bool MailKeepsAttachments();

// The classic call with its eleven arguments.
int SendMapiMail(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                 const QStringList& attachments, const QString& body, const QString& subject,
                 const QString& senderName, const QString& senderAddress, bool showErrors, bool sendDirect,
                 int bodyFormat);

} // namespace kx
