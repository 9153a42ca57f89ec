#pragma once
// The desktop's handler for documents (xdg-open) replaced, while the object lives, by a script
// of ours that writes down what it was asked to open.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kx::test {

class FakeDesktopOpener {
public:
    FakeDesktopOpener() : oldPath_(qgetenv("PATH"))
    {
        const QString bin = dir_.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile script(bin + QStringLiteral("/xdg-open"));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(SeenFile()).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath_);
        valid_ = true;
    }
    ~FakeDesktopOpener() { qputenv("PATH", oldPath_); }
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    bool IsValid() const { return valid_; }
    // What the handler was last asked to open. It runs on its own: poll (QTRY_COMPARE).
    QString Opened() const
    {
        QFile file(SeenFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    QString SeenFile() const { return dir_.filePath(QStringLiteral("seen.txt")); }

    QTemporaryDir dir_;
    QByteArray oldPath_;
    bool valid_ = false;
};

} // namespace kx::test
