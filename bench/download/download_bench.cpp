// One download the way the launcher's download dialog does it: a shown window, the transfer
// started from a timer inside the running event loop, and a repaint on every progress event.
// Prints the seconds taken and how far the process's peak memory grew during the download.
//
// usage: kx_download_bench URL TARGET [--read-buffer BYTES] [--retries N]
// With --retries a broken transfer is resumed (no wait between tries), and the tries and body
// bytes received are printed too.
#include "platform/net/file_download.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <exception>

namespace {

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: kx_download_bench URL TARGET [--read-buffer BYTES] [--retries N]\n");
        return 2;
    }
    const QUrl url(args[1]);
    const QString target = args[2];
    kx::HttpClient client;
    const qsizetype bufferArg = args.indexOf(QStringLiteral("--read-buffer"));
    if (bufferArg > 0 && bufferArg + 1 < args.size())
        client.SetReadBufferSize(args[bufferArg + 1].toLongLong());
    kx::RetryPolicy retry;
    retry.firstWait = std::chrono::milliseconds(0);
    const qsizetype retriesArg = args.indexOf(QStringLiteral("--retries"));
    if (retriesArg > 0 && retriesArg + 1 < args.size())
        retry.retries = args[retriesArg + 1].toInt();

    QWidget window;
    auto* bar = new QProgressBar(&window);
    auto* line = new QLabel(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    layout->addWidget(line);
    window.resize(374, 128);
    window.show();

    int exitCode = 0;
    QTimer::singleShot(0, &window, [&] {
        const long rssBefore = PeakRssKb();
        QElapsedTimer clock;
        clock.start();
        kx::TransferCallbacks callbacks;
        qint64 total = 0;
        long events = 0;
        callbacks.onBegin = [&](qint64 size) {
            total = size;
            bar->setMaximum(int(size / 1024));
            window.repaint();
        };
        callbacks.onProgress = [&](qint64 received) {
            ++events;
            bar->setValue(int(received / 1024));
            line->setText(QStringLiteral("%1 KB / %2 KB").arg(received / 1024).arg(total / 1024));
            window.repaint();
        };
        try {
            const kx::DownloadResult result = kx::DownloadToFile(client, url, target, callbacks, {}, retry);
            std::printf("seconds: %.4f\n", clock.nsecsElapsed() / 1e9);
            std::printf("tries: %d\n", result.tries);
            std::printf("bytes received: %lld\n", static_cast<long long>(result.bytesReceived));
            std::printf("rss growth kb: %ld\n", PeakRssKb() - rssBefore);
            std::printf("progress events: %ld\n", events);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "download failed: %s\n", e.what());
            exitCode = 1;
        }
        app.quit();
    });
    app.exec();
    return exitCode;
}
