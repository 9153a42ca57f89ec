#pragma once
// Sends one MIME message to an SMTP server with libcurl. The transfer runs on a worker thread
// while the caller's event loop keeps the windows painted; every step has a time-out.
#include "framework/fax_mail/fax_mail_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kx {

struct SmtpResult {
    bool sent = false;
    int errorCode = 0; // the mail error code: 3 log-on failed, 14 recipient refused, 2 anything else
    QString detail; // curl's message and the server's last reply; never the password
};

SmtpResult SendSmtpMessage(const SmtpSettings& settings, const QString& from, const QStringList& recipients,
                           const QByteArray& message);

} // namespace kx
