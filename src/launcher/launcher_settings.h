#pragma once
// Settings of the launcher: where the support server is, the web-API key and the vendor's
// signing key. Read from KXRemote.ini next to the executable when it exists, else from the
// user's configuration folder (kx/KXRemote.ini), else from the system's ($XDG_CONFIG_DIRS,
// /etc/xdg/kx/KXRemote.ini); environment variables override each value.
//
//   [Server]
//   BaseURL=http://127.0.0.1:8080/CS          ; KXREMOTE_BASE_URL, whole base address, "/CS" included
//   WebAPIKey=...                               ; KXREMOTE_WEBAPI_KEY
//   ConnectTimeoutMs=15000                      ; KXREMOTE_CONNECT_TIMEOUT_MS
//   IdleTimeoutMs=30000                         ; KXREMOTE_IDLE_TIMEOUT_MS (no data moving)
//   CAFile=<PEM file>                           ; KXREMOTE_CA_FILE, trusted for https besides the system
//   [Download]
//   VendorPublicKey=<base64 raw Ed25519 key>    ; KXREMOTE_PUBLIC_KEY
//   VerifySignatures=true                       ; KXREMOTE_VERIFY_SIGNATURES (false for a server that cannot
//   sign yet)
//   Retries=3                                   ; KXREMOTE_DOWNLOAD_RETRIES, further tries of a broken
//   transfer RetryWaitMs=1000                            ; KXREMOTE_RETRY_WAIT_MS, before the first; doubled
//   each time ManifestRequired=false                      ; KXREMOTE_MANIFEST_REQUIRED, refuse a server
//   without one [Manifest] LastIssued=<ISO time>                       ; written by the launcher: the newest
//   manifest accepted
#include <QDateTime>
#include <QString>

namespace kx {

struct LauncherSettings {
    QString baseUrl;
    QString webApiKey;
    QString vendorPublicKey;
    bool verifySignatures = true;
    int connectTimeoutMs = 15000;
    int idleTimeoutMs = 30000;
    QString caFile;
    int downloadRetries = 3;
    int retryWaitMs = 1000;
    // Off when absent, so a server of before the manifest keeps working with an old settings file.
    bool manifestRequired = false;
    QDateTime lastManifestIssued; // invalid: none accepted yet
    QString file; // the INI file read, for messages
};

LauncherSettings LoadLauncherSettings(const QString& exeDir);

class HttpClient;

// A client for the support server: no proxy, the time-outs of settings, and the CA file of
// settings (or of SSL_CERT_FILE) trusted besides the system's store. Throws HttpError when the
// CA file cannot be read.
void ApplyTimeouts(HttpClient& client, const LauncherSettings& settings);

// Keeps issued as the newest manifest accepted, in settings and in its INI file.
void SaveManifestIssued(LauncherSettings& settings, const QDateTime& issued);

// The server's root ("http://host:port") from a base address that ends in a path like "/CS".
QString ServerRoot(const QString& baseUrl);

} // namespace kx
