#pragma once
// The support server's signed manifest: the program version and every file's size and SHA-256,
// with an issue time and an expiry. Fetched and checked before anything is downloaded when the
// server publishes one (or the settings demand it).
#include "platform/base/error.h"
#include "platform/net/verify_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace kx {

struct LauncherSettings;

// A manifest that cannot be used: missing when required, unsigned, expired, replayed, or naming
// an older program.
class ManifestError : public Error {
public:
    using Error::Error;
};

struct ManifestFile {
    qint64 size = -1;
    QByteArray sha256; // lower-case hex
};

using ManifestFiles = QMap<QString, ManifestFile>;

struct UpdateManifest {
    QDateTime issued;
    QDateTime expires;
    QString programVersion;
    ManifestFiles programFiles;
    QMap<QString, ManifestFiles> tools;
};

// Throws ManifestError for text that is not a complete manifest.
UpdateManifest ParseManifest(const QByteArray& json);

// Refuses a manifest past its expiry or issued before lastAccepted (invalid: none yet).
void CheckManifestTimes(const UpdateManifest& manifest, const QDateTime& now, const QDateTime& lastAccepted);

// Dotted versions compared part by part as numbers ("1.10" > "1.9"); a part that is not a
// number compares as text. Negative, zero or positive like strcmp.
int CompareVersions(const QString& a, const QString& b);

// Refuses the program the server offers when the manifest names a version that is not newer
// than own, or another version than the server's answer.
void CheckProgramVersion(const UpdateManifest& manifest, const QString& offered, const QString& own);

// The downloaded file at path against its manifest entry: size first, then SHA-256.
VerifyResult CheckAgainstManifest(const QString& path, const ManifestFile& expected);

// GETs baseUrl + "/files/manifest.json" and its ".sig", checks the signature with the vendor key
// and the times against settings, and keeps the issue time in settings. nullopt when the server
// has none (404) and settings do not require one; throws ManifestError for every refusal.
std::optional<UpdateManifest> FetchManifest(LauncherSettings& settings, const QString& baseUrl);

} // namespace kx
