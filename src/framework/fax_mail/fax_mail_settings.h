#pragma once
// Where faxes and mails leave this system when the desktop has no fax service or mail client
// of its own. Each setting is an environment variable or a key of KXFramework.ini
// (FrameworkSetting). The SMTP password is only handed to the server, never logged or shown.
#include <QString>
#include <QStringList>

namespace kx {

// KX_FAX_COMMAND / [Fax] Command: the fax program and its arguments, split like a command line
// (double quotes group an argument) but run without a shell. Placeholders: {number} the fax number, {name}
// the recipient, {pages} the page range, {files} one argument per page file. Empty: no fax command.
QStringList FaxCommandLine();
// KX_FAX_TIMEOUT / [Fax] TimeoutSeconds (60): how long one fax command may run.
int FaxCommandTimeoutSeconds();

enum class SmtpTls {
    None, // plain text (a server on this machine)
    StartTls, // required STARTTLS upgrade
    Implicit, // TLS from the start (smtps)
};

struct SmtpSettings {
    QString host; // KX_SMTP_HOST / [Mail] SmtpHost; empty: no SMTP server
    int port = 0; // KX_SMTP_PORT / [Mail] SmtpPort; 0: 25, 587 or 465 by the TLS mode
    SmtpTls tls = SmtpTls::StartTls; // KX_SMTP_TLS / [Mail] SmtpTls: none, starttls, tls
    QString user; // KX_SMTP_USER / [Mail] SmtpUser
    QString password; // KX_SMTP_PASSWORD / [Mail] SmtpPassword
    QString from; // KX_MAIL_FROM / [Mail] From: the sender address
    int timeoutSeconds = 60; // KX_SMTP_TIMEOUT / [Mail] TimeoutSeconds: one mail, all steps

    int EffectivePort() const;
};
SmtpSettings ReadSmtpSettings();

// KX_MAIL_CLIENT / [Mail] ClientCommand ("xdg-email"): the desktop mail client's compose
// command when no SMTP server is set.
QString MailClientCommand();

} // namespace kx
