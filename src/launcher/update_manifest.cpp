/*
 * Fetches the support server's manifest, decides whether it may be relied on, and compares
 * downloaded files with it. FetchManifest is the entry point: it gets the JSON and its signature,
 * checks the signature over the raw bytes, and only then parses them and checks the times. The
 * issue time kept in the settings is carried from one run to the next, so that an older manifest
 * is turned away later. CheckProgramVersion and CheckAgainstManifest work on the parsed result,
 * before and after a download. Refusals of the manifest are thrown as ManifestError, while a file
 * that does not match comes back as a VerifyResult.
 */
#include "launcher/update_manifest.h"

#include "launcher/launcher_settings.h"
#include "platform/net/file_signature.h"
#include "platform/net/http_client.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kx {

namespace {

[[noreturn]] void Refuse(const QString& message) { throw ManifestError(message); }

QDateTime Time(const QJsonObject& o, const QString& name)
{
    // A missing or non-text member reads as an empty string, which gives an invalid time and is
    // refused below. A text without a zone is taken as local time, so "2030-01-01T00:00:00Z" and
    // the same text without the Z can be different moments.
    const QDateTime t = QDateTime::fromString(o.value(name).toString(), Qt::ISODate);
    if (!t.isValid())
        Refuse(QStringLiteral(u"檔案清單格式錯誤 (manifest: \"%1\" is not an ISO time)").arg(name));
    return t;
}

// Turns one "Files" list into a map from name to size and hash. An empty list is accepted and
// gives an empty map; a name listed twice keeps its last entry.
ManifestFiles Files(const QJsonValue& list, const QString& where)
{
    if (!list.isArray())
        Refuse(QStringLiteral(u"檔案清單格式錯誤 (manifest: the files of %1 are not a list)").arg(where));
    ManifestFiles files;
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject f = v.toObject();
        const QString name = f.value(QStringLiteral("Name")).toString();
        // Lower case, because CheckAgainstManifest compares with toHex(), which writes lower-case
        // digits.
        const QByteArray hash = f.value(QStringLiteral("SHA256")).toString().toLower().toLatin1();
        // The default -1 makes a missing or non-numeric Size fail the test below, while a real
        // size of 0 passes. The 64 there is the length of a SHA-256 in hex: 32 bytes, two digits
        // each.
        const double size = f.value(QStringLiteral("Size")).toDouble(-1);
        if (name.isEmpty() || hash.size() != 64 || size < 0)
            Refuse(QStringLiteral(u"檔案清單格式錯誤 (manifest: a file of %1 lacks Name, Size or SHA256)")
                       .arg(where));
        files.insert(name, {static_cast<qint64>(size), hash});
    }
    return files;
}

QByteArray Fetch(HttpClient& client, const QUrl& url)
{
    QByteArray bytes;
    QBuffer sink(&bytes);
    sink.open(QIODevice::WriteOnly);
    client.Get(url, sink);
    return bytes;
}

} // namespace

// The times, the program version and the program's file list are required. "Tools" may be absent:
// it then reads as an empty object and m.tools stays empty.
UpdateManifest ParseManifest(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        Refuse(
            QStringLiteral(u"檔案清單格式錯誤 (manifest is not a JSON object: %1)").arg(error.errorString()));
    const QJsonObject o = doc.object();
    UpdateManifest m;
    m.issued = Time(o, QStringLiteral("Issued"));
    m.expires = Time(o, QStringLiteral("Expires"));
    const QJsonObject program = o.value(QStringLiteral("Program")).toObject();
    m.programVersion = program.value(QStringLiteral("Version")).toString();
    if (m.programVersion.isEmpty())
        Refuse(QStringLiteral(u"檔案清單格式錯誤 (manifest names no program version)"));
    m.programFiles = Files(program.value(QStringLiteral("Files")), QStringLiteral("the program"));
    const QJsonObject tools = o.value(QStringLiteral("Tools")).toObject();
    for (auto it = tools.begin(); it != tools.end(); ++it)
        m.tools.insert(it.key(), Files(it.value(), it.key()));
    return m;
}

void CheckManifestTimes(const UpdateManifest& manifest, const QDateTime& now, const QDateTime& lastAccepted)
{
    // Expiry is exclusive: a manifest whose expiry equals now is already refused.
    if (manifest.expires <= now)
        Refuse(QStringLiteral(u"伺服器的檔案清單已過期，拒絕更新 (manifest expired at %1, now %2)")
                   .arg(manifest.expires.toUTC().toString(Qt::ISODate), now.toUTC().toString(Qt::ISODate)));
    // Only a strictly older issue time is refused, so the manifest accepted last time can be
    // fetched again until it expires.
    if (lastAccepted.isValid() && manifest.issued < lastAccepted)
        Refuse(QStringLiteral(u"伺服器的檔案清單比上次的舊，可能是重送的舊資料，拒絕更新 "
                              u"(manifest issued %1, the last one accepted was issued %2)")
                   .arg(manifest.issued.toUTC().toString(Qt::ISODate),
                        lastAccepted.toUTC().toString(Qt::ISODate)));
}

int CompareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        // The shorter version is filled up with "0" parts, so "2.1" and "2.1.0" are equal, while
        // "2.1.1" against "2.1" compares 1 with 0 in the third round and gives 1.
        const QString x = pa.value(i, QStringLiteral("0"));
        const QString y = pb.value(i, QStringLiteral("0"));
        bool nx = false, ny = false;
        const qulonglong vx = x.toULongLong(&nx);
        const qulonglong vy = y.toULongLong(&ny);
        // Numbers are compared only when both parts parse; if either does not, as in "3b" against
        // "3", the pair is compared as text. The first pair that differs decides.
        const int c = nx && ny ? (vx < vy ? -1 : vx > vy ? 1 : 0) : x.compare(y);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

void CheckProgramVersion(const UpdateManifest& manifest, const QString& offered, const QString& own)
{
    if (CompareVersions(manifest.programVersion, own) <= 0)
        Refuse(QStringLiteral(u"伺服器提供的程式版本 %1 不比目前的 %2 新，拒絕降級 "
                              u"(the signed manifest names version %1, this program is %2)")
                   .arg(manifest.programVersion, own));
    // This is a comparison of texts, stricter than CompareVersions: an offer of "2.1.0" against a
    // manifest naming "2.1" is refused even though the two rank as equal.
    if (manifest.programVersion != offered.trimmed())
        Refuse(QStringLiteral(u"伺服器回覆的版本與檔案清單不符，拒絕更新 "
                              u"(the server offers %1, the signed manifest names %2)")
                   .arg(offered, manifest.programVersion));
    // The caller takes programFiles.first(), which needs a map that is not empty, and with one
    // entry there is no doubt which file is meant.
    if (manifest.programFiles.size() != 1)
        Refuse(QStringLiteral(u"檔案清單中沒有唯一的程式檔 (manifest lists %1 program files)")
                   .arg(manifest.programFiles.size()));
}

VerifyResult CheckAgainstManifest(const QString& path, const ManifestFile& expected)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return VerifyResult::Refused(QStringLiteral("cannot read %1").arg(path));
    // Comparing sizes costs no reading, so a truncated download is refused before the whole file
    // is hashed.
    if (file.size() != expected.size)
        return VerifyResult::Refused(
            QStringLiteral(u"檔案大小與檔案清單不符 (%1 bytes, the manifest says %2)")
                .arg(file.size())
                .arg(expected.size));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    if (hash.result().toHex() != expected.sha256)
        return VerifyResult::Refused(
            QStringLiteral(u"檔案內容與檔案清單不符 (SHA-256 %1, the manifest says %2)")
                .arg(QString::fromLatin1(hash.result().toHex()), QString::fromLatin1(expected.sha256)));
    return VerifyResult::Accepted();
}

std::optional<UpdateManifest> FetchManifest(LauncherSettings& settings, const QString& baseUrl)
{
    // Signatures switched off (a server that cannot sign yet): no manifest either, unless required.
    if (!settings.verifySignatures && !settings.manifestRequired)
        return std::nullopt;
    const QUrl url(baseUrl + QStringLiteral("/files/manifest.json"));
    HttpClient client;
    QByteArray json;
    QByteArray signature;
    try {
        ApplyTimeouts(client, settings);
        json = Fetch(client, url);
    } catch (const HttpError& e) {
        // Only a 404 on an optional manifest means "none published". Other HTTP errors are
        // refused, so a server failure is not mistaken for a server without a manifest.
        if (e.Status() == 404 && !settings.manifestRequired)
            return std::nullopt;
        Refuse((e.Status() == 404 ? QStringLiteral(u"伺服器沒有提供簽署的檔案清單，設定要求必須有清單 (")
                                  : QStringLiteral(u"無法取得伺服器的檔案清單 ("))
               + e.Message() + u')');
    }
    // Once the manifest exists its signature must too, so here even a 404 is a refusal.
    try {
        signature = Fetch(client, QUrl(url.toString() + QStringLiteral(".sig")));
    } catch (const HttpError& e) {
        Refuse(QStringLiteral(u"無法取得檔案清單的簽章 (") + e.Message() + u')');
    }
    // The signature covers the exact bytes received. They are checked before ParseManifest sees
    // them, and parsing and writing the JSON again would not reproduce them reliably.
    const VerifyResult signedOk = VerifyDataSignature(json, signature, settings.vendorPublicKey.toLatin1());
    if (!signedOk)
        Refuse(QStringLiteral(u"檔案清單的簽章不符，拒絕更新 (") + signedOk.reason + u')');
    UpdateManifest manifest = ParseManifest(json);
    CheckManifestTimes(manifest, QDateTime::currentDateTimeUtc(), settings.lastManifestIssued);
    // Saved only when there is no stored time yet or this one is later, so the stored time never
    // moves back and fetching the same manifest again writes nothing.
    if (!settings.lastManifestIssued.isValid() || manifest.issued > settings.lastManifestIssued)
        SaveManifestIssued(settings, manifest.issued);
    return manifest;
}

} // namespace kx
