#include "launcher/launcher_settings.h"

#include "platform/net/http_client.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace kx {

namespace {

const QString kDefaultBaseUrl = QStringLiteral("http://127.0.0.1:8080/CS");
// The key every deployed server expects; kept as the default so old servers keep working.
const QString kDefaultWebApiKey = QStringLiteral("MOA-KVTB-3817#-R52Q9046!!");

QString FromEnv(const char* name, const QString& value)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : value;
}

// A positive number of milliseconds, else the default.
int Milliseconds(const QString& text, int fallback)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    return ok && ms > 0 ? ms : fallback;
}

bool IsFalse(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == u"false" || t == u"0" || t == u"no" || t == u"off";
}

} // namespace

LauncherSettings LoadLauncherSettings(const QString& exeDir)
{
    QString file = exeDir + QStringLiteral("/KXRemote.ini");
    if (!QFileInfo::exists(file)) {
        // The user's own file first, then one an administrator put in a system configuration
        // folder (/etc/xdg/kx/KXRemote.ini) for every user of an installed program.
        file = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                      QStringLiteral("kx/KXRemote.ini"));
        if (file.isEmpty())
            file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/kx/KXRemote.ini");
    }
    QSettings ini(file, QSettings::IniFormat);

    LauncherSettings s;
    s.file = file;
    s.baseUrl = FromEnv("KXREMOTE_BASE_URL", ini.value("Server/BaseURL", kDefaultBaseUrl).toString());
    s.webApiKey = FromEnv("KXREMOTE_WEBAPI_KEY", ini.value("Server/WebAPIKey", kDefaultWebApiKey).toString());
    s.vendorPublicKey = FromEnv("KXREMOTE_PUBLIC_KEY", ini.value("Download/VendorPublicKey").toString());
    s.verifySignatures = !IsFalse(
        FromEnv("KXREMOTE_VERIFY_SIGNATURES", ini.value("Download/VerifySignatures", "true").toString()));
    s.connectTimeoutMs = Milliseconds(
        FromEnv("KXREMOTE_CONNECT_TIMEOUT_MS", ini.value("Server/ConnectTimeoutMs").toString()),
        s.connectTimeoutMs);
    s.idleTimeoutMs = Milliseconds(
        FromEnv("KXREMOTE_IDLE_TIMEOUT_MS", ini.value("Server/IdleTimeoutMs").toString()), s.idleTimeoutMs);
    while (s.baseUrl.endsWith(u'/'))
        s.baseUrl.chop(1);
    return s;
}

void ApplyTimeouts(HttpClient& client, const LauncherSettings& settings)
{
    client.SetConnectTimeout(std::chrono::milliseconds(settings.connectTimeoutMs));
    client.SetTimeout(std::chrono::milliseconds(settings.idleTimeoutMs));
}

QString ServerRoot(const QString& baseUrl)
{
    const QUrl url(baseUrl);
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace kx
