/*
 * Turns AVI bytes into a list of ARGB32 frames, or into nothing when a part it depends on is
 * malformed or unsupported. ReadAviClip checks the file header, Walk recurses through the chunk
 * tree and gathers format, frame interval and raw frame data, and the decoders then paint the
 * frames in file order onto one shared image. The order matters for RLE8, whose frames build on
 * the one before. Transparency is applied last, over the finished frames.
 */
#include "platform/widgets/avi_clip.h"

#include <QFile>
#include <QVector>
#include <QtEndian>

namespace kx {

namespace {

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
// Bounds the image allocation: at 4096 by 4096 an ARGB32 frame already takes 64 MiB.
constexpr int kMaxSide = 4096;

// No bounds check here or in U16; callers make sure the bytes exist first.
quint32 U32(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }

quint16 U16(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }

struct VideoFormat {
    int width = 0;
    int height = 0; // rows stored bottom-up when the header's height is positive
    bool bottomUp = true;
    int bits = 0;
    quint32 compression = 0;
    QVector<QRgb> palette;
};

// What the walk over the RIFF tree collects.
struct Collected {
    quint32 microSecPerFrame = 0;
    bool haveVideo = false;
    VideoFormat format;
    QList<QByteArray> frameChunks;
    // An strf chunk does not say what type of stream it describes; this carries the answer over
    // from the strh before it.
    bool lastHeaderWasVideo = false;
};

bool ReadFormat(const QByteArray& d, qsizetype at, quint32 size, VideoFormat& f)
{
    // Guarantees the fixed fields read below, the last of which ends at offset 36.
    if (size < 40)
        return false;
    const qint32 width = static_cast<qint32>(U32(d, at + 4));
    const qint32 height = static_cast<qint32>(U32(d, at + 8));
    f.bits = U16(d, at + 14);
    f.compression = U32(d, at + 16);
    if (width <= 0 || width > kMaxSide || height == 0 || qAbs(height) > kMaxSide)
        return false;
    f.width = width;
    f.height = qAbs(height);
    f.bottomUp = height > 0;
    if (f.bits == 8) {
        const quint32 headerSize = U32(d, at);
        quint32 colours = U32(d, at + 32);
        if (colours == 0 || colours > 256)
            colours = 256;
        const qsizetype table = at + headerSize;
        for (quint32 i = 0; i < colours && table + 4 * i + 4 <= at + size; ++i) {
            const auto* q = reinterpret_cast<const uchar*>(d.constData() + table + 4 * i);
            f.palette.append(qRgb(q[2], q[1], q[0]));
        }
        // Pads a short table with black so that any byte from 0 to 255 is a valid index for the
        // decoders.
        f.palette.resize(256, qRgb(0, 0, 0));
    }
    const bool rgb = f.compression == kBiRgb && (f.bits == 8 || f.bits == 24 || f.bits == 32);
    return rgb || (f.compression == kBiRle8 && f.bits == 8);
}

// False rejects the whole clip, not just the chunk, for example when a chunk is longer than its
// parent, the nesting is too deep or ReadFormat refuses the format. Chunks with other ids are
// skipped.
bool Walk(const QByteArray& d, qsizetype from, qsizetype to, Collected& c, int depth)
{
    if (depth > 8)
        return false;
    qsizetype at = from;
    while (at + 8 <= to) {
        const QByteArray id = d.mid(at, 4);
        const quint32 size = U32(d, at + 4);
        const qsizetype body = at + 8;
        if (size > static_cast<quint64>(to - body))
            return false;
        if (id == "LIST" || id == "RIFF") {
            if (size < 4 || !Walk(d, body + 4, body + size, c, depth + 1))
                return false;
        } else if (id == "avih" && size >= 4) {
            c.microSecPerFrame = U32(d, body);
        } else if (id == "strh" && size >= 8) {
            c.lastHeaderWasVideo = d.mid(body, 4) == "vids";
        } else if (id == "strf" && c.lastHeaderWasVideo && !c.haveVideo) {
            if (!ReadFormat(d, body, size, c.format))
                return false;
            c.haveVideo = true;
        } else if (id == "00db" || id == "00dc") {
            c.frameChunks.append(d.mid(body, size));
        }
        // Chunks start on even offsets: a body at 100 with size 5 is followed by a chunk at 106.
        at = body + size + (size & 1);
    }
    return true;
}

// Pixel rows as stored: row 0 of the bitmap is the bottom line unless the clip says otherwise.
int ImageRow(const VideoFormat& f, int storedRow)
{
    return f.bottomUp ? f.height - 1 - storedRow : storedRow;
}

bool DecodeUncompressed(const QByteArray& data, const VideoFormat& f, QImage& image)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
    const qsizetype stride = ((static_cast<qsizetype>(f.width) * f.bits + 31) / 32) * 4;
    if (data.size() < stride * f.height)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (int row = 0; row < f.height; ++row) {
        const uchar* src = bytes + row * stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(ImageRow(f, row)));
        for (int x = 0; x < f.width; ++x) {
            if (f.bits == 8)
                dst[x] = f.palette.at(src[x]);
            else if (f.bits == 24)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            else
                dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
        }
    }
    return true;
}

// RLE8 frames paint over the previous frame; pixels they skip keep their colour.
bool DecodeRle8(const QByteArray& data, const VideoFormat& f, QImage& image)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    qsizetype i = 0;
    int x = 0, row = 0;
    // Drops pixels outside the image but still advances x, so an overlong run does not spill into
    // the next row.
    const auto put = [&](uchar index) {
        if (x < f.width && row < f.height)
            reinterpret_cast<QRgb*>(image.scanLine(ImageRow(f, row)))[x] = f.palette.at(index);
        ++x;
    };
    while (i + 1 < n) {
        const uchar count = p[i], value = p[i + 1];
        i += 2;
        // A non-zero count repeats one colour: bytes 3, 7 paint three pixels with palette entry 7.
        // A zero count makes the second byte a command or the length of a literal run.
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(value);
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (i + 1 >= n)
                return false;
            x += p[i];
            row += p[i + 1];
            i += 2;
        } else {
            if (i + value > n)
                return false;
            for (int k = 0; k < value; ++k)
                put(p[i + k]);
            // Literal runs are padded to an even length: value 3 moves on by 4 bytes.
            i += value + (value & 1);
        }
    }
    return true;
}

// Takes the key colour from the top-left pixel of the first frame and clears it in every frame, so
// frames must not be empty.
void MakeTransparent(QList<QImage>& frames)
{
    const QRgb key = frames.front().pixel(0, 0);
    for (QImage& frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                if (line[x] == key)
                    line[x] = 0;
            }
        }
    }
}

} // namespace

std::optional<AviClip> ReadAviClip(const QByteArray& data)
{
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "AVI ")
        return std::nullopt;
    Collected c;
    // Stops at the size the header declares or at the end of the data, whichever comes first, so
    // bytes after the RIFF chunk are ignored.
    const qsizetype end = qMin<qsizetype>(data.size(), 8 + static_cast<qsizetype>(U32(data, 4)));
    if (!Walk(data, 12, end, c, 0) || !c.haveVideo)
        return std::nullopt;

    AviClip clip;
    // Whole milliseconds, rounded down: 66667 gives 66. Below 1000 the quotient would be 0, so the
    // default interval stays.
    if (c.microSecPerFrame >= 1000)
        clip.frameIntervalMs = static_cast<int>(c.microSecPerFrame / 1000);
    QImage current(c.format.width, c.format.height, QImage::Format_ARGB32);
    // Starts opaque black, because an RLE8 frame may leave pixels unpainted.
    current.fill(qRgb(0, 0, 0));
    for (const QByteArray& chunk : c.frameChunks) {
        // An empty chunk repeats the previous frame.
        if (!chunk.isEmpty()) {
            const bool ok = c.format.compression == kBiRle8 ? DecodeRle8(chunk, c.format, current)
                                                            : DecodeUncompressed(chunk, c.format, current);
            if (!ok)
                return std::nullopt;
        }
        clip.frames.append(current.copy());
    }
    if (clip.frames.isEmpty())
        return std::nullopt;
    MakeTransparent(clip.frames);
    return clip;
}

std::optional<AviClip> LoadAviClip(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadAviClip(file.readAll());
}

} // namespace kx
