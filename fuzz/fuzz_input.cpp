/*
 * Gives fuzz targets their input as text or as a file, plus an application and a way to stop. The
 * folder and the application are made on first use and kept for later calls.
 */
#include "fuzz_input.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kx::fuzz {

QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

QStringList Fields(const QString& text, QChar separator) { return text.split(separator); }

QString ScratchDir()
{
    // Never destroyed: the clean-up at exit runs after static destructors.
    static const QString* dir = [] {
        // The process id keeps parallel runs out of each other's folder.
        auto* path = new QString(QDir::tempPath() + QStringLiteral("/kx_fuzz_%1").arg(getpid()));
        QDir().mkpath(*path);
        std::atexit([] { QDir(ScratchDir()).removeRecursively(); });
        return path;
    }();
    return *dir;
}

QString ScratchFile(const uint8_t* data, size_t size)
{
    const QString path = ScratchDir() + QStringLiteral("/input");
    QFile file(path);
    // Every call reuses one path, so truncating keeps a longer earlier input from leaving its
    // tail.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail("cannot write the scratch file");
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Must be set before the constructor, which reads it to choose the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps referring to argc and argv.
    static int argc = 1;
    static char name[] = "kx_fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

} // namespace kx::fuzz
