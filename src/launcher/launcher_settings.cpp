/*
 * Builds the launcher's settings in layers: built-in defaults, one INI file over them, and
 * environment variables over both. LoadLauncherSettings picks the file and keeps its path in the
 * result, because SaveManifestIssued later writes to that same file. ApplyTimeouts hands the
 * network values to a client and belongs before its first request.
 */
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
    // A variable that is set but empty still wins over the file: an empty KXREMOTE_CA_FILE clears
    // the INI entry, and an empty number falls back to the default.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : value;
}

// A positive number of milliseconds, else the default.
int Milliseconds(const QString& text, int fallback)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    // The whole text must be a number: "15s", "0", "-5" and empty text all give the fallback.
    return ok && ms > 0 ? ms : fallback;
}

// Unlike Milliseconds this keeps zero, so Retries=0 asks for no further tries.
int NonNegative(const QString& text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : fallback;
}

bool IsTrue(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == u"true" || t == u"1" || t == u"yes" || t == u"on";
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
        // No file exists anywhere yet; this path in the user's own folder is where
        // SaveManifestIssued will write.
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
    // Only false, 0, no or off switches the check off, so a misspelt "flase" leaves it on.
    // manifestRequired is read the other way round: unclear text leaves it off.
    s.verifySignatures = !IsFalse(
        FromEnv("KXREMOTE_VERIFY_SIGNATURES", ini.value("Download/VerifySignatures", "true").toString()));
    // The fallback is the member's initial value, so the number defaults are kept in the struct
    // alone.
    s.connectTimeoutMs = Milliseconds(
        FromEnv("KXREMOTE_CONNECT_TIMEOUT_MS", ini.value("Server/ConnectTimeoutMs").toString()),
        s.connectTimeoutMs);
    s.idleTimeoutMs = Milliseconds(
        FromEnv("KXREMOTE_IDLE_TIMEOUT_MS", ini.value("Server/IdleTimeoutMs").toString()), s.idleTimeoutMs);
    s.caFile = FromEnv("KXREMOTE_CA_FILE", ini.value("Server/CAFile").toString()).trimmed();
    s.downloadRetries = NonNegative(
        FromEnv("KXREMOTE_DOWNLOAD_RETRIES", ini.value("Download/Retries").toString()), s.downloadRetries);
    s.retryWaitMs = NonNegative(
        FromEnv("KXREMOTE_RETRY_WAIT_MS", ini.value("Download/RetryWaitMs").toString()), s.retryWaitMs);
    s.manifestRequired = IsTrue(
        FromEnv("KXREMOTE_MANIFEST_REQUIRED", ini.value("Download/ManifestRequired").toString()));
    s.lastManifestIssued = QDateTime::fromString(ini.value("Manifest/LastIssued").toString(), Qt::ISODate);
    // Removes every trailing slash, so "/CS//" ends as "/CS" and a path can be appended with its
    // own slash.
    while (s.baseUrl.endsWith(u'/'))
        s.baseUrl.chop(1);
    return s;
}

void ApplyTimeouts(HttpClient& client, const LauncherSettings& settings)
{
    client.SetConnectTimeout(std::chrono::milliseconds(settings.connectTimeoutMs));
    client.SetTimeout(std::chrono::milliseconds(settings.idleTimeoutMs));
    const QString caFile = settings.caFile.isEmpty() ? qEnvironmentVariable("SSL_CERT_FILE")
                                                     : settings.caFile;
    if (!caFile.isEmpty())
        client.AddCaCertificates(LoadCaFile(caFile));
}

void SaveManifestIssued(LauncherSettings& settings, const QDateTime& issued)
{
    settings.lastManifestIssued = issued;
    QSettings ini(settings.file, QSettings::IniFormat);
    // Written in UTC, so the text names the same instant whatever time zone the computer is set to
    // later.
    ini.setValue("Manifest/LastIssued", issued.toUTC().toString(Qt::ISODateWithMs));
    ini.sync();
}

QString ServerRoot(const QString& baseUrl)
{
    const QUrl url(baseUrl);
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace kx
