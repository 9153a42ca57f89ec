/*
 * Finds the /ToUnicode streams of a finished PDF and replaces chosen ones by adding bytes at the
 * file's end. ReadToUnicodeMaps scans the raw file for the key, matches each hit to the object
 * around it and decodes the maps of those that are fonts. The object and generation numbers it
 * returns are what AppendPdfStreams needs to supersede a map. qpdf only reads here; the new
 * objects, cross-reference table and trailer are put together by hand. Both functions open the
 * file by its path, so whoever wrote it must have flushed it first.
 */
#include "platform/report/export/pdf_incremental_update.h"

// qpdf 11: use std::shared_ptr in its interfaces, no transition warnings.
#define POINTERHOLDER_TRANSITION 4

#include "platform/report/export/export_error.h"

#include <QByteArrayMatcher>
#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <exception>
#include <map>
#include <set>

namespace kx::report {

namespace {

[[noreturn]] void Fail(const QString& what)
{
    throw ExportError(QStringLiteral(u"PDF 檔處理失敗: %1").arg(what));
}

void OpenOrFail(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        throw ExportError(QStringLiteral(u"無法寫入檔案 %1: %2").arg(file.fileName(), file.errorString()));
}

// Where the word occurs in the file, read in pieces so that a file of any size costs one piece.
std::vector<qint64> FindAll(const QString& path, const QByteArray& word)
{
    QFile file(path);
    OpenOrFail(file, QIODevice::ReadOnly);
    const QByteArrayMatcher matcher(word);
    constexpr qint64 kPiece = 4 * 1024 * 1024;
    std::vector<qint64> found;
    QByteArray carry; // the end of the last piece, for a word split between two
    qint64 carryStart = 0;
    // `carryStart` is the file offset of the first byte of `piece`, so an index in the piece plus
    // `carryStart` is an offset in the file.
    while (!file.atEnd()) {
        const QByteArray piece = carry + file.read(kPiece);
        if (file.error() != QFileDevice::NoError)
            Fail(file.errorString());
        for (qsizetype at = matcher.indexIn(piece); at >= 0; at = matcher.indexIn(piece, at + 1))
            found.push_back(carryStart + at);
        // One byte less than the word is kept: enough to complete a split word, too little to hold
        // a whole one and report it twice. For the 10 bytes of "/ToUnicode" 9 are kept, so after a
        // first piece of 4194304 bytes the next one starts at offset 4194295.
        const qsizetype keep = std::min<qsizetype>(word.size() - 1, piece.size());
        carryStart += piece.size() - keep;
        carry = piece.right(keep);
    }
    return found;
}

// The offset of the last cross-reference section, from the file's last "startxref".
qint64 LastXrefOffset(const QString& path)
{
    QFile file(path);
    OpenOrFail(file, QIODevice::ReadOnly);
    // Only the last 1024 bytes are searched; a shorter file is read from its start.
    const qint64 from = std::max<qint64>(0, file.size() - 1024);
    file.seek(from);
    const QByteArray tail = file.readAll();
    // The last occurrence counts, because a file that was already updated incrementally has one
    // "startxref" per update.
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        Fail(QStringLiteral("no startxref"));
    bool ok = false;
    // Skips the 9 letters of "startxref" and takes the first line after them: "\n12345\n%%EOF"
    // gives 12345.
    const qint64 offset = tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok)
        Fail(QStringLiteral("bad startxref"));
    return offset;
}

// Compresses to the zlib format that /FlateDecode expects. `finish` has to come before the buffer
// is fetched, as it pushes out the last compressed bytes and completes the buffer.
QByteArray Deflate(const QByteArray& data)
{
    Pl_Buffer out("deflated");
    Pl_Flate flate("deflate", &out, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    flate.finish();
    const std::shared_ptr<Buffer> buffer = out.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

} // namespace

std::vector<PdfToUnicodeMap> ReadToUnicodeMaps(const QString& path)
{
    // A font names its map as "/ToUnicode n g R"; the word may also turn up by chance inside
    // compressed data, so each place is only a candidate until its object is read as a font.
    const std::vector<qint64> places = FindAll(path, QByteArrayLiteral("/ToUnicode"));
    std::vector<PdfToUnicodeMap> maps;
    if (places.empty())
        return maps;
    try {
        QPDF document;
        document.processFile(QFile::encodeName(path).constData());
        std::vector<std::pair<qint64, QPDFObjGen>> starts; // objects by where they start
        // Type 1 entries are objects that lie directly in the file and so have an offset. Objects
        // inside object streams have none and are left out.
        for (const auto& [id, entry] : document.getXRefTable())
            if (entry.getType() == 1)
                starts.emplace_back(qint64(entry.getOffset()), id);
        std::sort(starts.begin(), starts.end());
        std::set<QPDFObjGen> fonts;
        std::set<QPDFObjGen> seen;
        for (qint64 place : places) {
            // Finds the first object that starts after the hit; the one before it holds the hit.
            // With objects at 100, 500 and 900, a hit at 620 finds 900 and steps back to 500. A
            // hit before the first object belongs to none.
            const auto next = std::upper_bound(starts.begin(), starts.end(), place,
                                               [](qint64 p, const auto& start) { return p < start.first; });
            if (next == starts.begin())
                continue;
            const QPDFObjGen holder = std::prev(next)->second;
            // `fonts` takes every holder looked at, font or not, so an object with several hits is
            // examined once.
            if (!fonts.insert(holder).second)
                continue;
            QPDFObjectHandle font = document.getObject(holder);
            if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font"))
                continue;
            QPDFObjectHandle map = font.getKey("/ToUnicode");
            // Fonts may share one map; `seen` keeps it from being returned, and later appended,
            // twice.
            if (!map.isStream() || !seen.insert(map.getObjGen()).second)
                continue;
            // Decoded here, so that callers get the CMap as plain text.
            const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
            maps.push_back(
                {map.getObjectID(), map.getGeneration(),
                 QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()))});
        }
    } catch (const std::exception& error) {
        Fail(QString::fromLocal8Bit(error.what()));
    }
    return maps;
}

void AppendPdfStreams(const QString& path, const std::vector<PdfStreamUpdate>& updates)
{
    if (updates.empty())
        return;
    // Must be read before anything is appended: the new trailer's /Prev points to this older
    // section, through which readers find all the objects that did not change.
    const qint64 previous = LastXrefOffset(path);
    QByteArray trailer;
    int size = 0;
    try {
        QPDF document;
        document.processFile(QFile::encodeName(path).constData());
        QPDFObjectHandle old = document.getTrailer();
        size = old.getKey("/Size").isInteger() ? old.getKey("/Size").getIntValueAsInt() : 0;
        // The newest trailer is the one readers start from, so it has to repeat these entries.
        // References are copied in their "n g R" form.
        for (const char* key : {"/Root", "/Info", "/ID"})
            if (old.hasKey(key))
                trailer += QByteArray(key) + ' ' + QByteArray::fromStdString(old.getKey(key).unparse()) + ' ';
    } catch (const std::exception& error) {
        Fail(QString::fromLocal8Bit(error.what()));
    }

    QFile file(path);
    // ReadWrite keeps the existing content; WriteOnly alone would truncate the file.
    OpenOrFail(file, QIODevice::ReadWrite);
    qint64 at = file.size();
    file.seek(at);
    // Sorted by object number, which the grouping into runs below relies on. If an object is given
    // twice, the later offset wins.
    std::map<int, std::pair<qint64, int>> written; // object -> where, generation
    // The line break parts the first new object from the file's last byte. It is part of `out`, so
    // the offsets computed as `at + out.size()` include it.
    QByteArray out = "\n";
    for (const PdfStreamUpdate& update : updates) {
        const QByteArray data = Deflate(update.data);
        written[update.object] = {at + out.size(), update.generation};
        out += QByteArray::number(update.object) + ' ' + QByteArray::number(update.generation)
            + " obj\n<< /Length " + QByteArray::number(data.size()) + " /Filter /FlateDecode >>\nstream\n"
            + data + "\nendstream\nendobj\n";
        // /Size is one more than the highest object number in the file.
        size = std::max(size, update.object + 1);
    }
    const qint64 xref = at + out.size();
    out += "xref\n";
    // Consecutive object numbers share one subsection: objects 5, 6 and 9 give the headers "5 2"
    // and "9 1".
    for (auto run = written.begin(); run != written.end();) {
        auto end = run;
        int count = 0;
        while (end != written.end() && end->first == run->first + count) {
            ++end;
            ++count;
        }
        out += QByteArray::number(run->first) + ' ' + QByteArray::number(count) + '\n';
        // Readers compute an entry's place, so each must be exactly 20 bytes: 10 digits, a space,
        // 5 digits and the four characters " n \n".
        for (; run != end; ++run)
            out += QByteArray::number(run->second.first).rightJustified(10, '0') + ' '
                + QByteArray::number(run->second.second).rightJustified(5, '0') + " n \n";
    }
    out += "trailer\n<< /Size " + QByteArray::number(size) + ' ' + trailer + "/Prev "
        + QByteArray::number(previous) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    if (file.write(out) != out.size() || !file.flush())
        throw ExportError(QStringLiteral(u"無法寫入檔案 %1: %2").arg(path, file.errorString()));
}

} // namespace kx::report
