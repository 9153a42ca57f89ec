#pragma once
// A launcher against the real support server: a catalogue in a temporary folder, signed files,
// and the launcher's settings and tool folder pointed at them through the environment.
#include "launcher/remote_main_data.h"
#include "launcher/remote_main_window.h"
#include "server_process.h"
#include "support_server/file_signing.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kx::test {

class LauncherFixture {
public:
    QTemporaryDir root;
    ServerProcess server;
    std::string privateKeyPem = GeneratePrivateKeyPem();
    QProcessEnvironment serverEnvironment = ServerProcess::DefaultEnvironment();
    bool signFiles = true; // false: a server without a key, so without signatures and manifest

    QString Catalogue() const { return root.filePath(QStringLiteral("catalogue")); }
    QString ProgramFilesDir() const { return root.filePath(QStringLiteral("programs")); }
    QString ToolFolder() const { return ProgramFilesDir() + QStringLiteral("/KX/KXRemote"); }
    QString Marker() const { return root.filePath(QStringLiteral("started.txt")); }
    QString BaseUrl() const { return QString::fromStdString(server.origin()) + QStringLiteral("/CS"); }

    // A tool "executable" that records its start in Marker() and ends.
    void AddTool(const QString& key, const QStringList& extraFiles = {})
    {
        const QString dir = Catalogue() + QStringLiteral("/tools/") + key;
        QDir().mkpath(dir);
        Write(dir + u'/' + key + QStringLiteral(".exe"),
              QStringLiteral("#!/bin/sh\necho %1 >> \"%2\"\n").arg(key, Marker()).toUtf8());
        for (const QString& extra : extraFiles)
            Write(dir + u'/' + extra, QByteArray("content of ") + extra.toUtf8() + QByteArray(4096, 'x'));
    }

    void SetReply(const QString& route, const QByteArray& json)
    {
        QDir().mkpath(Catalogue() + QStringLiteral("/test-replies"));
        Write(Catalogue() + QStringLiteral("/test-replies/") + route, json);
    }

    bool Start(const QString& version = QStringLiteral("1.4"))
    {
        QDir().mkpath(Catalogue() + QStringLiteral("/program"));
        Write(Catalogue() + QStringLiteral("/version.txt"), version.toUtf8());
        if (QDir(Catalogue() + QStringLiteral("/program")).isEmpty())
            Write(Catalogue() + QStringLiteral("/program/KXRemote"), "#!/bin/sh\n");
        const QString key = root.filePath(QStringLiteral("signing.pem"));
        Write(key, QByteArray::fromStdString(privateKeyPem));
        QStringList args{QStringLiteral("--catalogue"),
                         Catalogue(),
                         QStringLiteral("--port"),
                         QStringLiteral("0"),
                         QStringLiteral("--test-hooks"),
                         QStringLiteral("--log"),
                         root.filePath(QStringLiteral("server.log"))};
        if (signFiles)
            args << QStringLiteral("--signing-key") << key;
        if (!server.Start(args, serverEnvironment))
            return false;
        // The launcher keeps the last manifest's time in its settings file: one of this test's own.
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
        Write(root.filePath(QStringLiteral("registry.ini")),
              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\nProgramFilesDir="
                  + ProgramFilesDir().toUtf8() + "\n");
        qputenv("KX_REGISTRY_FILE", root.filePath(QStringLiteral("registry.ini")).toUtf8());
        qputenv("KXREMOTE_BASE_URL", BaseUrl().toUtf8());
        qputenv("KXREMOTE_PUBLIC_KEY", QByteArray::fromStdString(PublicKeyBase64(privateKeyPem)));
        qunsetenv("KXREMOTE_WEBAPI_KEY");
        qunsetenv("KXREMOTE_VERIFY_SIGNATURES");
        return true;
    }

    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file));
        f.write(bytes);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                         | QFileDevice::ExeOther);
    }

    static QByteArray Read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A fresh data module in the given run mode ("X" is one whose timer tick does nothing) and its
// main window, starting tools at once and without elevation.
inline std::unique_ptr<TRemoteMain_f> MakeLauncherWindow(TRemoteMain_df& data,
                                                         const QString& runMode = QStringLiteral("X"))
{
    data = TRemoteMain_df();
    data.DataModuleCreate({runMode});
    auto window = std::make_unique<TRemoteMain_f>(data);
    window->StartDelayMs = 0;
    window->ckRunAdmin->setChecked(false);
    return window;
}

} // namespace kx::test
