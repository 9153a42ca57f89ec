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
//   [Download]
//   VendorPublicKey=<base64 raw Ed25519 key>    ; KXREMOTE_PUBLIC_KEY
//   VerifySignatures=true                       ; KXREMOTE_VERIFY_SIGNATURES (false for a server that cannot
//   sign yet)
#include <QString>

namespace kx {

struct LauncherSettings {
    QString baseUrl;
    QString webApiKey;
    QString vendorPublicKey;
    bool verifySignatures = true;
    int connectTimeoutMs = 15000;
    int idleTimeoutMs = 30000;
    QString file; // the INI file read, for messages
};

LauncherSettings LoadLauncherSettings(const QString& exeDir);

class HttpClient;

// A client for the support server: no proxy, the time-outs of settings.
void ApplyTimeouts(HttpClient& client, const LauncherSettings& settings);

// The server's root ("http://host:port") from a base address that ends in a path like "/CS".
QString ServerRoot(const QString& baseUrl);

} // namespace kx
