#pragma once
// The support server's web API: two form-encoded POST calls answered with JSON objects.
#include <QByteArray>
#include <QString>

namespace kx {

class TRemoteMain_df;

inline const QString GetRemoteVerPath = QStringLiteral("/api/Remote/GetRemoteVer");
inline const QString GetAppFilesPath = QStringLiteral("/api/Remote/GetAppFiles");

struct RemoteVerReply {
    QString Ver;
    QString ExeName;
    QString ExeUrl;
};

struct AppFilesReply {
    QString FilesStr;
    QString UrlsStr;
};

// Request bodies: field1=test&field2=test and field1=test&TYPE=<encoded tool key>.
QByteArray RemoteVerBody();
QByteArray AppFilesBody(const QString& name);

// Parse a UTF-8 reply; every member must be there. Throw std::runtime_error otherwise.
RemoteVerReply DecodeRemoteVerReply(const QByteArray& utf8);
AppFilesReply DecodeAppFilesReply(const QByteArray& utf8);

// POSTs body to BaseURL + path with the key header; the reply as UTF-8. Throws on any failure.
QByteArray PostWebApi(const TRemoteMain_df& data, const QString& path, const QByteArray& body);

} // namespace kx
