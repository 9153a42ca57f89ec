/*
 * Fetches a list of files one after the other inside a modal dialog. Showing the dialog starts a
 * one-shot timer, and its slot, Timer1Timer, runs the whole list in a single loop. Each file goes
 * through DownloadOne: name and address are checked, the transfer runs with retries, and
 * CheckDownloadedFile judges the temporary file. DownloadFiles must fill the public fields before
 * exec and reads Tag after it. The first failure ends the run, and files finished before it are
 * not removed here.
 */
#include "launcher/file_download_dialog.h"

#include "framework/core/main_window.h"
#include "framework/core/msg_dialog.h"
#include "launcher/launcher_settings.h"
#include "platform/base/native_path.h"
#include "platform/net/file_download.h"
#include "platform/net/file_signature.h"
#include "platform/net/http_client.h"
#include "platform/net/uri_encoding.h"
#include "platform/os/code_signature.h"
#include "platform/os/file_system.h"
#include "platform/widgets/pixel_font.h"

#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <limits>

namespace kx {

namespace {

// Program files and tool executables need their execute bit on POSIX.
bool LooksExecutable(const QString& name)
{
    // "Setup.EXE" and a tool named "updater" qualify; "data.zip" does not.
    return name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) || !name.contains(u'.');
}

// The checks go from the manifest entry to the separate signature file and then to the code
// signature, and the first refusal ends them. The first applies only when a manifest was given,
// the second only when verifySignatures is on.
VerifyResult CheckDownloadedFile(HttpClient& client, const QUrl& url, const QString& name,
                                 const QString& tempPath, const LauncherSettings& settings,
                                 const std::optional<ManifestFiles>& expected)
{
    if (expected) {
        const auto entry = expected->find(name);
        if (entry == expected->end())
            return VerifyResult::Refused(
                QStringLiteral(u"檔案不在簽署的檔案清單中 (%1 is not in the manifest)").arg(name));
        const VerifyResult listed = CheckAgainstManifest(tempPath, *entry);
        if (!listed)
            return listed;
    }
    if (settings.verifySignatures) {
        QByteArray signature;
        QBuffer buffer(&signature);
        buffer.open(QIODevice::WriteOnly);
        // A failed fetch arrives as an exception; turning it into a refusal lets the message say
        // that the signature could not be had.
        try {
            // The suffix follows the whole encoded address, so "/CS/a.exe" asks for
            // "/CS/a.exe.sig", and a query would come before it.
            client.Get(QUrl(url.toString(QUrl::FullyEncoded) + QStringLiteral(".sig")), buffer);
        } catch (const std::exception& e) {
            return VerifyResult::Refused(QStringLiteral(u"無法取得檔案簽章 (") + QString::fromUtf8(e.what())
                                         + u')');
        }
        const VerifyResult signed_ = VerifyFileSignature(tempPath, signature,
                                                         settings.vendorPublicKey.toLatin1());
        if (!signed_)
            return VerifyResult::Refused(QStringLiteral(u"檔案簽章不符 (") + signed_.reason + u')');
    }
    if (os::IsSignableCode(name.toStdWString())) {
        const auto code = os::VerifyCodeSignature(tempPath.toStdWString());
        // Only the Invalid state refuses a file; any other state passes this step.
        if (code.state == os::CodeSignatureState::Invalid)
            return VerifyResult::Refused(QStringLiteral(u"程式碼簽章無效 (")
                                         + QString::fromStdString(code.reason) + u')');
    }
    return VerifyResult::Accepted();
}

} // namespace

QString FormatSize(qint64 Count)
{
    // Rounds to whole KB, halves to the even number in the default rounding mode: 1536 bytes and
    // 2560 bytes both give 2 KB. 1024000 bytes is still "1000 KB", while 1025024 bytes is 1001 KB
    // and shows as 0.98 MB.
    const auto kb = static_cast<qint64>(std::nearbyint(static_cast<double>(Count) / 1024.0));
    if (kb <= 1000)
        return QStringLiteral("%1 KB").arg(kb);
    // The user's decimal separator, but no thousands separators: "%.2f MB".
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return QStringLiteral("%1 MB").arg(locale.toString(static_cast<double>(kb) / 1024.0, 'f', 2));
}

QStringList DownloadListLines(const QString& text)
{
    // The two-character break must come first; otherwise each Windows line end would count twice,
    // and the empty lines would be taken for entries.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    // Only one empty line is dropped, at the end; those in between stay and keep addresses and
    // names paired by position. Empty text becomes an empty list, for which the run succeeds
    // without fetching anything.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QUrl DownloadAddress(const QString& address, const QString& name)
{
    // DownloadOne appends the name to the target folder as it stands, so a name with a folder part
    // has to be stopped here, before any request.
    if (!IsPlainFileName(name))
        throw DownloadError(QStringLiteral(u"檔名不可含路徑 (") + name + u')');
    const QUrl url(EncodeUrl(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        throw DownloadError(QStringLiteral(u"下載位址無效 (") + address + u')');
    return url;
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    // A null character would cut the path short in system calls that take C strings.
    return !name.contains(QChar(0));
}

TFileDL_f::TFileDL_f(const LauncherSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings)
{
    setObjectName(QStringLiteral("FileDL_f"));
    setWindowTitle(QStringLiteral(u"檔案下載"));
    setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    setFixedSize(374, 128);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 24, 358, 21);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    lbMsg = new QLabel(this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setFont(PixelFont(QStringLiteral("Tahoma"), 16));
    lbMsg->setGeometry(8, 59, 358, 19);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFileDL_f::Timer1Timer);
}

void TFileDL_f::FormActivate() { Timer1->start(); }

void TFileDL_f::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOverMainWindow(this);
    // Without a window manager the dialog may never be activated: its showing counts.
    FormActivate();
}

void TFileDL_f::IdHTTP1WorkBegin(qint64 maximum)
{
    scale_ = 1;
    // The bar counts in int. A file of 3221225472 bytes is above 2147483647, so scale_ becomes
    // 1024 and the range ends at 3145728. A total of zero or less gives the range 0 to 0, which Qt
    // shows as a busy bar.
    while (maximum / scale_ > std::numeric_limits<int>::max())
        scale_ *= 1024;
    ProgressBar1->setRange(0, maximum > 0 ? static_cast<int>(maximum / scale_) : 0);
    TotalText = FormatSize(qMax<qint64>(maximum, 0));
    repaint();
}

void TFileDL_f::IdHTTP1Work(qint64 count)
{
    lbMsg->setText(FormatSize(count) + QStringLiteral(" / ") + TotalText + QStringLiteral("(") + CurName
                   + QStringLiteral(")"));
    // Skipped for a busy bar, which has no maximum. The cap keeps the value in range if more bytes
    // arrive than were announced.
    if (ProgressBar1->maximum() > 0)
        ProgressBar1->setValue(static_cast<int>(qMin<qint64>(count / scale_, ProgressBar1->maximum())));
    // Draws at once instead of waiting for the event loop, as the download loop is running inside
    // a timer slot.
    repaint();
}

void TFileDL_f::ShowRetry(const RetryNotice& notice)
{
    const QString what = notice.resuming ? QStringLiteral(u"連線中斷，第 %1 次續傳…")
                                         : QStringLiteral(u"連線中斷，第 %1 次重新下載…");
    QString text = what.arg(notice.attempt);
    if (notice.resuming)
        text += QStringLiteral(u"(已收 ") + FormatSize(notice.kept) + u')';
    lbMsg->setText(text);
    // The line is narrow: the whole reason stays readable in its tip.
    lbMsg->setToolTip(text + u'\n' + notice.reason);
    repaint();
}

void TFileDL_f::DownloadOne(HttpClient& client, const QString& address, const QString& name)
{
    const QUrl url = DownloadAddress(address, name);
    const QString target = Prefix + name;
    TransferCallbacks callbacks;
    callbacks.onBegin = [this](qint64 total) { IdHTTP1WorkBegin(total); };
    callbacks.onProgress = [this](qint64 received) { IdHTTP1Work(received); };
    RetryPolicy retry;
    retry.retries = settings_.downloadRetries;
    retry.firstWait = std::chrono::milliseconds(settings_.retryWaitMs);
    retry.onRetry = [this](const RetryNotice& notice) { ShowRetry(notice); };
    // The check borrows url, name and client by reference, which holds because the transfer is
    // over when this call returns. Failures leave as exceptions, and Timer1Timer shows them.
    DownloadToFile(
        client, url, target, callbacks,
        [&](const QString& tempPath) {
            return CheckDownloadedFile(client, url, name, tempPath, settings_, Expected);
        },
        retry);
    // Has to follow the download, since target exists under its final name only then.
    if (LooksExecutable(name))
        os::MakeExecutable(NativePath(target));
}

void TFileDL_f::Timer1Timer()
{
    Timer1->stop();
    // One client for the whole run, as one browser session: cookies set by the server for one
    // file go with the next.
    HttpClient client;
    client.SetHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    client.SetHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    for (int i = 0; i < Urls.size(); ++i) {
        // A list of names shorter than Urls gives an empty name here, which DownloadAddress
        // refuses, so the mismatch ends the run with a message.
        CurName = Names.value(i);
        try {
            // Set up once for the shared client, but inside the try, so that an unreadable CA file
            // is reported like a failed download.
            if (i == 0)
                ApplyTimeouts(client, settings_);
            // Without the vendor's key no file could pass: refuse before fetching anything.
            if (settings_.verifySignatures && settings_.vendorPublicKey.trimmed().isEmpty())
                throw DownloadError(
                    QStringLiteral(u"未設定廠商公鑰，無法檢查檔案簽章 "
                                   u"(Download/VendorPublicKey or KXREMOTE_PUBLIC_KEY is not set)"));
            DownloadOne(client, Urls.at(i), CurName);
        } catch (const std::exception& e) {
            ShowMsg(QStringLiteral("E"), QStringLiteral(u"檔案下載錯誤:") + CurName,
                    QString::fromUtf8(e.what()), QStringLiteral("001"));
            reject();
            return;
        }
    }
    Tag = 1;
    accept();
}

bool DownloadFiles(const QString& Urls, const QString& Names, const QString& Folder,
                   const LauncherSettings& settings, const std::optional<ManifestFiles>& expected)
{
    TFileDL_f dialog(settings, AppMainWindow());
    dialog.Expected = expected;
    dialog.Prefix = Folder + QDir::separator();
    dialog.Urls = DownloadListLines(Urls);
    dialog.Names = DownloadListLines(Names);
    dialog.lbMsg->clear();
    dialog.Tag = 0;
    dialog.exec();
    // Closing the dialog before the timer fires leaves Tag at 0, so that counts as failure too.
    return dialog.Tag == 1;
}

} // namespace kx
