#pragma once
// The download dialog: fetches a list of files into one folder, one after the other, with a
// progress bar and a size line. Every file is checked before it takes its final name.
#include "launcher/update_manifest.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

class QLabel;
class QProgressBar;
class QTimer;

namespace kx {

class HttpClient;
struct LauncherSettings;
struct RetryNotice;

// A byte count as the progress line shows it: KB up to 1000 KB, else MB with two decimals.
QString FormatSize(qint64 Count);

// True for a plain file name: no folder part, no "..", no drive, not absolute.
bool IsPlainFileName(const QString& name);

// The lines of a download list (addresses or names, one a line); a trailing break ends the
// last line and starts no empty one.
QStringList DownloadListLines(const QString& text);

// The address one entry of the list is fetched from. Throws DownloadError when the name has a
// folder part or the address is no absolute URL.
QUrl DownloadAddress(const QString& address, const QString& name);

class TFileDL_f : public QDialog {
    Q_OBJECT
public:
    TFileDL_f(const LauncherSettings& settings, QWidget* parent = nullptr);

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lbMsg = nullptr;
    QTimer* Timer1 = nullptr;

    QStringList Urls;
    QStringList Names;
    QString Prefix; // target folder + separator
    QString CurName;
    QString TotalText;
    int Tag = 0; // 1 once the whole list has arrived
    // From the signed manifest: every file must be listed and match before its signature is
    // checked. Unset when the server publishes no manifest.
    std::optional<ManifestFiles> Expected;

    void Timer1Timer();
    void IdHTTP1WorkBegin(qint64 maximum);
    void IdHTTP1Work(qint64 count);
    // The progress line while a broken transfer waits for its next try.
    void ShowRetry(const RetryNotice& notice);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void DownloadOne(HttpClient& client, const QString& address, const QString& name);

    const LauncherSettings& settings_;
    qint64 scale_ = 1; // progress bar units per byte divisor, for files beyond 2 GB
};

// Fetches Urls (one address per line) into Folder under Names (one name per line). True when
// every file arrived and passed its checks.
bool DownloadFiles(const QString& Urls, const QString& Names, const QString& Folder,
                   const LauncherSettings& settings,
                   const std::optional<ManifestFiles>& expected = std::nullopt);

} // namespace kx
