/*
 * Downloads one address into a file through HttpClient, looping over tries until one succeeds or
 * the failure is final. The last full answer leaves its validators and length in known, and the
 * file itself holds the bytes got so far; together they decide whether the next try asks for the
 * rest or empties the file and starts over. Each answer is judged in onReply, before its body is
 * written, because only there can the stored part still be kept or dropped.
 */
#include "platform/net/resumable_transfer.h"

#include "platform/net/busy_loop.h"

#include <QFileDevice>

#include <limits>

namespace kx {

namespace {

// What the server told about the file on the last full answer.
struct Validators {
    QByteArray etag;
    QByteArray lastModified;
    qint64 total = -1;
    bool ranges = false;

    // The length must be known, since a 206 answer is accepted only if its range ends at total -
    // 1.
    bool CanResume() const { return ranges && total > 0 && (!etag.isEmpty() || !lastModified.isEmpty()); }
    // If-Range takes one validator; the strong ETag is exact, a date only to the second.
    QByteArray IfRange() const { return etag.isEmpty() ? lastModified : etag; }
};

qint64 ContentLength(const ReplyHead& head)
{
    bool ok = false;
    const qint64 length = head.Header("Content-Length").trimmed().toLongLong(&ok);
    // An absent or malformed header gives -1, which rules out resuming.
    return ok && length >= 0 ? length : -1;
}

Validators ValidatorsOf(const ReplyHead& head)
{
    Validators v;
    v.total = ContentLength(head);
    v.ranges = head.Header("Accept-Ranges").trimmed().toLower() == "bytes";
    // A weak ETag cannot stand in If-Range.
    const QByteArray etag = head.Header("ETag").trimmed();
    if (etag.startsWith('"'))
        v.etag = etag;
    v.lastModified = head.Header("Last-Modified").trimmed();
    return v;
}

// The server's answer to a range request does not continue the stored part.
struct RangeMismatch {
    QString why;
};

void Empty(QFileDevice& file)
{
    if (!file.resize(0) || !file.seek(0))
        throw DownloadError(
            QStringLiteral(u"無法清空暫存檔 (cannot empty %1: %2)").arg(file.fileName(), file.errorString()));
}

qint64 StoredSize(QFileDevice& file)
{
    // Flushing first makes a failed write raise here, before the size serves as a resume offset.
    if (!file.flush())
        throw DownloadError(
            QStringLiteral(u"無法寫入檔案 (cannot write %1: %2)").arg(file.fileName(), file.errorString()));
    return file.size();
}

} // namespace

std::optional<ContentRange> ParseContentRange(const QByteArray& value)
{
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes "))
        return std::nullopt;
    const QByteArray bytes = v.mid(6).trimmed();
    const qsizetype dash = bytes.indexOf('-');
    const qsizetype slash = bytes.indexOf('/');
    if (dash <= 0 || slash <= dash)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    // For "100-199/1000" the dash is at 3 and the slash at 7, giving 100, 199 and 1000; a total of
    // "*" fails the number conversion.
    ContentRange r{bytes.left(dash).toLongLong(&ok1), bytes.mid(dash + 1, slash - dash - 1).toLongLong(&ok2),
                   bytes.mid(slash + 1).toLongLong(&ok3)};
    // last is a zero-based, inclusive position, so 1000 bytes end at 999 at the latest.
    if (!ok1 || !ok2 || !ok3 || r.first < 0 || r.last < r.first || r.total <= r.last)
        return std::nullopt;
    return r;
}

DownloadResult FetchResumable(HttpClient& client, const QUrl& url, QFileDevice& file,
                              const TransferCallbacks& callbacks, const RetryPolicy& retry)
{
    Empty(file);
    DownloadResult result;
    result.tries = 0;
    Validators known;
    qint64 stored = 0;
    auto wait = retry.firstWait;
    for (;;) {
        ++result.tries;
        const bool resuming = stored > 0 && known.CanResume();
        if (!resuming && stored > 0) {
            Empty(file);
            stored = 0;
        }
        GetOptions options;
        if (resuming)
            options.headers = {{"Range", "bytes=" + QByteArray::number(stored) + '-'},
                               {"If-Range", known.IfRange()}};
        // Captured by reference: onReply resets it to 0 when a whole answer replaces the stored
        // part. With 400 bytes stored, 100 received are reported as 500 after a 206, but as 100
        // after a whole answer.
        qint64 start = stored; // where this answer's body goes in the file

        TransferCallbacks forward;
        forward.onReply = [&](const ReplyHead& head) {
            if (resuming && head.status == 206) {
                const auto range = ParseContentRange(head.Header("Content-Range"));
                // With 400 of 1000 bytes stored, only "bytes 400-999/1000" passes; anything else
                // would leave a gap, an overlap or a short file.
                if (!range || range->first != stored || range->last != known.total - 1
                    || range->total != known.total)
                    throw RangeMismatch{QStringLiteral("asked for bytes %1- of %2, got \"%3\"")
                                            .arg(stored)
                                            .arg(known.total)
                                            .arg(QString::fromLatin1(head.Header("Content-Range")))};
                // onBegin is not called again here, as progress goes on against the same total.
                result.resumed = true;
                return;
            }
            // A whole answer, also to a range request: the file changed (or the server ignores
            // ranges), so its body replaces what is stored.
            if (stored > 0) {
                Empty(file);
                stored = 0;
                start = 0;
            }
            known = ValidatorsOf(head);
            if (callbacks.onBegin)
                callbacks.onBegin(known.total);
        };
        forward.onProgress = [&](qint64 received) {
            if (callbacks.onProgress)
                callbacks.onProgress(start + received);
        };

        QString failure;
        try {
            client.Get(url, file, forward, options);
            result.bytesReceived += StoredSize(file) - start;
            return result;
        } catch (const RangeMismatch& mismatch) {
            // Nothing of the answer was stored; the next try starts over.
            failure = QStringLiteral(u"續傳回應不符 (") + mismatch.why + u')';
            // Without validators CanResume() is false, so the next pass empties the file and sends
            // no Range header.
            known = {};
        } catch (const HttpError& e) {
            if (!e.Transient())
                throw;
            failure = e.Message();
        }
        // Measured from the file, because the progress count may lag behind what was written.
        stored = StoredSize(file);
        result.bytesReceived += qMax<qint64>(0, stored - start);
        // With retries at 3, the fourth failed try ends the loop.
        if (result.tries > retry.retries)
            throw HttpError(
                retry.retries == 0
                    ? failure
                    : QStringLiteral(u"下載失敗，已重試 %1 次 (%2)").arg(retry.retries).arg(failure),
                0, true);
        const RetryNotice notice{result.tries, stored > 0 && known.CanResume(), stored, failure};
        if (retry.onRetry)
            retry.onRetry(notice);
        // The wait is capped before narrowing to int, then doubled: 1, 2, 4 times firstWait.
        BusyWait(static_cast<int>(qMin<qint64>(wait.count(), std::numeric_limits<int>::max())));
        wait *= 2;
    }
}

} // namespace kx
