/*
 * Reads the fax and mail settings and turns their text into usable values. Numbers go through
 * PositiveSetting, which puts a fallback in place of missing or unusable text, and an unknown TLS
 * word leaves the StartTls that SmtpSettings begins with. A port that is not set stays 0 until
 * EffectivePort resolves it, so connecting code must ask there rather than read port.
 */
#include "framework/fax_mail/fax_mail_settings.h"

#include "framework/core/framework_settings.h"

#include <QProcess>

namespace kx {

namespace {

// toInt clears ok for empty or non-numeric text, so "", "abc", "0" and "-5" all give the fallback,
// while "30" gives 30.
int PositiveSetting(const char* env, const QString& key, int fallback)
{
    bool ok = false;
    const int value = FrameworkSetting(env, key, QString()).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

QStringList FaxCommandLine()
{
    return QProcess::splitCommand(
        FrameworkSetting("KX_FAX_COMMAND", QStringLiteral("Fax/Command"), QString()));
}

int FaxCommandTimeoutSeconds()
{
    return PositiveSetting("KX_FAX_TIMEOUT", QStringLiteral("Fax/TimeoutSeconds"), 60);
}

int SmtpSettings::EffectivePort() const
{
    // A set port wins over the mode: 2525 with Implicit stays 2525, and 0 with Implicit gives 465.
    if (port > 0)
        return port;
    switch (tls) {
    case SmtpTls::None:
        return 25;
    case SmtpTls::StartTls:
        return 587;
    case SmtpTls::Implicit:
        return 465;
    }
    return 25;
}

SmtpSettings ReadSmtpSettings()
{
    SmtpSettings s;
    s.host = FrameworkSetting("KX_SMTP_HOST", QStringLiteral("Mail/SmtpHost"), QString()).trimmed();
    s.port = PositiveSetting("KX_SMTP_PORT", QStringLiteral("Mail/SmtpPort"), 0);
    const QString tls =
        FrameworkSetting("KX_SMTP_TLS", QStringLiteral("Mail/SmtpTls"), QString()).trimmed().toLower();
    if (tls == QStringLiteral("none"))
        s.tls = SmtpTls::None;
    else if (tls == QStringLiteral("tls") || tls == QStringLiteral("ssl"))
        s.tls = SmtpTls::Implicit;
    // User and password are not trimmed, unlike host and sender, as a blank may be part of them.
    s.user = FrameworkSetting("KX_SMTP_USER", QStringLiteral("Mail/SmtpUser"), QString());
    s.password = FrameworkSetting("KX_SMTP_PASSWORD", QStringLiteral("Mail/SmtpPassword"), QString());
    s.from = FrameworkSetting("KX_MAIL_FROM", QStringLiteral("Mail/From"), QString()).trimmed();
    s.timeoutSeconds = PositiveSetting("KX_SMTP_TIMEOUT", QStringLiteral("Mail/TimeoutSeconds"), 60);
    return s;
}

QString MailClientCommand()
{
    return FrameworkSetting("KX_MAIL_CLIENT", QStringLiteral("Mail/ClientCommand"),
                            QStringLiteral("xdg-email"));
}

} // namespace kx
