/*
 * Talks to the support server's web API and drives the program update and the tool downloads from
 * its answers. Both commands of the main window follow one path: build a form body, send it with
 * PostWebApi, decode the JSON reply strictly, fetch the manifest if there is one, and hand the
 * expected sizes and hashes to the download step. The helpers report trouble by throwing, and the
 * two window methods catch it and turn it into status text or a message box. Error texts travel
 * through what() as UTF-8, and Message relies on that.
 */
#include "launcher/web_api.h"

#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "launcher/file_download_dialog.h"
#include "launcher/launcher_settings.h"
#include "launcher/remote_main_data.h"
#include "launcher/remote_main_window.h"
#include "launcher/update_manifest.h"
#include "platform/net/http_client.h"
#include "platform/net/uri_encoding.h"
#include "platform/widgets/status_bar.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <stdexcept>

namespace kx {

namespace {

// Splits bad replies into two errors: text that is no JSON, and valid JSON such as a list whose
// top level is not an object.
QJsonObject ParseObject(const QByteArray& utf8)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(QStringLiteral(u"伺服器回覆不是有效的 JSON (Invalid JSON reply: %1)")
                                     .arg(error.errorString())
                                     .toStdString());
    if (!doc.isObject())
        throw std::runtime_error(
            QStringLiteral(u"伺服器回覆不是 JSON 物件 (Invalid JSON reply: not an object)").toStdString());
    return doc.object();
}

// A member that is not a text (null, a number, an object) counts as missing.
QString Member(const QJsonObject& object, const QString& name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->isString())
        throw std::runtime_error(
            QStringLiteral(u"伺服器回覆缺少欄位 \"%1\" (JSON reply has no text member \"%1\")")
                .arg(name)
                .toStdString());
    return it->toString();
}

// The inverse of the toStdString() calls above, which write UTF-8; reading what() in the local
// code page would garble the Chinese text.
QString Message(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace

QByteArray RemoteVerBody()
{
    return "field1=" + EncodeUriParam(QStringLiteral("test")).toLatin1() + "&"
        + "field2=" + EncodeUriParam(QStringLiteral("test")).toLatin1();
}

QByteArray AppFilesBody(const QString& name)
{
    // The name is encoded because a raw '&' or '=' in it would read as form syntax and split the
    // field.
    return "field1=" + EncodeUriParam(QStringLiteral("test")).toLatin1() + "&"
        + "TYPE=" + EncodeUriParam(name).toLatin1();
}

RemoteVerReply DecodeRemoteVerReply(const QByteArray& utf8)
{
    const QJsonObject o = ParseObject(utf8);
    // Members are read from left to right, so the error names the first one missing. ExeName is
    // required too, although CheckRemoteVer does not pass it on.
    return {Member(o, QStringLiteral("Ver")), Member(o, QStringLiteral("ExeName")),
            Member(o, QStringLiteral("ExeUrl"))};
}

AppFilesReply DecodeAppFilesReply(const QByteArray& utf8)
{
    const QJsonObject o = ParseObject(utf8);
    return {Member(o, QStringLiteral("FilesStr")), Member(o, QStringLiteral("UrlsStr"))};
}

// Each call uses its own client, so the timeouts and the key header have to be set here before
// Post.
QByteArray PostWebApi(const TRemoteMain_df& data, const QString& path, const QByteArray& body)
{
    HttpClient client;
    ApplyTimeouts(client, data.Settings);
    client.SetHeader(WebAPIKeyHeader, data.Settings.webApiKey.toUtf8());
    return client.Post(QUrl(data.BaseURL + path), body, "application/x-www-form-urlencoded");
}

void TRemoteMain_f::CheckRemoteVer()
{
    try {
        SetStatus(2, QStringLiteral(u"檢查是否有新版本中..."));
        const QByteArray reply = PostWebApi(data_, GetRemoteVerPath, RemoteVerBody());
        ShowNotice(QString());
        const RemoteVerReply ver = DecodeRemoteVerReply(reply);
        // Equality of texts decides, so any other version, even a lower one, enters the update
        // branch. Ordering is judged by CheckProgramVersion when there is a manifest.
        if (ver.Ver == RemoteVer) {
            SetStatus(1, QStringLiteral(u"最新版本"));
            SetStatus(2, QString());
        } else {
            SetStatus(2, QStringLiteral(u"有新程式.."));
            // Stays empty when FetchManifest returns nullopt. CheckProgramVersion must run before
            // first(), since it guarantees that the map holds exactly one file.
            std::optional<ManifestFile> expected;
            if (const auto manifest = FetchManifest(data_.Settings, data_.BaseURL)) {
                CheckProgramVersion(*manifest, ver.Ver, RemoteVer);
                expected = manifest->programFiles.first();
            }
            UpdateProgram(ver.Ver, ver.ExeUrl, expected);
        }
    } catch (const ManifestError& e) {
        // A refused update is a warning to the user, not only a line in the status bar.
        SetStatus(2, QStringLiteral("CheckRemoteVer:") + e.Message());
        // ManifestError is also a std::exception, so its handler has to stand before the general
        // one or this box would never appear.
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"程式更新已拒絕"), e.Message(), QStringLiteral("001"));
    } catch (const std::exception& e) {
        SetStatus(2, QStringLiteral("CheckRemoteVer:") + Message(e));
    }
}

void TRemoteMain_f::GetAppFiles(const QString& Name, const QString& Folder)
{
    try {
        SetStatus(2, QStringLiteral(u"下載檔案中..."));
        const QByteArray reply = PostWebApi(data_, GetAppFilesPath, AppFilesBody(Name));
        ShowNotice(QString());
        const AppFilesReply files = DecodeAppFilesReply(reply);
        // An empty FilesStr means there is nothing to download: neither the manifest nor a file is
        // fetched, and the status line is just cleared.
        if (!files.FilesStr.isEmpty()) {
            std::optional<ManifestFiles> expected;
            // With a manifest, expected always holds a map, and an empty one if the manifest does
            // not name this tool. That differs from nullopt, which means there was no manifest.
            if (const auto manifest = FetchManifest(data_.Settings, data_.BaseURL))
                expected = manifest->tools.value(Name);
            // The URLs go before the file names, the reverse of their order in AppFilesReply; both
            // are QString, so the compiler would not notice a swap.
            DownloadFiles(files.UrlsStr, files.FilesStr, Folder, data_.Settings, expected);
        }
        SetStatus(2, QString());
    } catch (const std::exception& e) {
        SetStatus(2, QStringLiteral("CheckRemoteVer:") + Message(e));
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                        QStringLiteral("Error POST: ") + Message(e), QMessageBox::NoButton, this);
        box.addButton(QStringLiteral(u"確定"), QMessageBox::AcceptRole);
        box.exec();
    }
}

} // namespace kx
