/*
 * Turns one QImage into a complete GIF: the image is brought to 8-bit indexes, the header and
 * colour table are written, and the pixel indexes are LZW-compressed behind them. Compress hands
 * codes of growing width to BitWriter, which packs them into length-prefixed sub-blocks at the end
 * of the same output array. BitWriter holds back loose bits and an open sub-block, so its Finish
 * must come after the last code.
 */
#include "platform/report/export/gif_writer.h"

#include <unordered_map>

namespace kx::report {

namespace {

class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out) { }

    // Packs codes low bits first. At most 7 bits remain from the previous call and a code has at
    // most 12, so 32 bits are enough.
    void Write(uint32_t code, int bits)
    {
        buffer_ |= code << count_;
        count_ += bits;
        while (count_ >= 8) {
            Push(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }

    // Flushes the last bits and the open sub-block, then writes the block terminator.
    void Finish()
    {
        if (count_ > 0)
            Push(char(buffer_ & 0xFF));
        FlushBlock();
        out_.append('\0');
    }

private:
    void Push(char byte)
    {
        block_.append(byte);
        // The length in front of a sub-block is one byte, so 255 is the most it can hold.
        if (block_.size() == 255)
            FlushBlock();
    }
    void FlushBlock()
    {
        // A zero length would read as the block terminator and end the picture early.
        if (block_.isEmpty())
            return;
        out_.append(char(block_.size()));
        out_.append(block_);
        block_.clear();
    }

    QByteArray& out_;
    QByteArray block_;
    uint32_t buffer_ = 0;
    int count_ = 0;
};

void PutWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void Compress(const QImage& indexed, int minCodeSize, QByteArray& out)
{
    const uint32_t clearCode = 1u << minCodeSize;
    const uint32_t endCode = clearCode + 1;
    BitWriter writer(out);
    std::unordered_map<uint32_t, uint32_t> codes;
    codes.reserve(8192);
    int codeSize = minCodeSize + 1;
    uint32_t lastCode = endCode;
    writer.Write(clearCode, codeSize);

    int64_t current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const uint32_t pixel = line[x];
            if (current < 0) {
                current = pixel;
                continue;
            }
            // The prefix code takes the bits above the 8-bit pixel, so each pair of prefix and
            // pixel has its own key.
            const uint32_t key = (uint32_t(current) << 8) | pixel;
            if (auto found = codes.find(key); found != codes.end()) {
                current = found->second;
                continue;
            }
            writer.Write(uint32_t(current), codeSize);
            codes.emplace(key, ++lastCode);
            // Codes widen once the newest no longer fits: with 3-bit codes, adding code 8 moves to
            // 4 bits.
            if (lastCode >= (1u << codeSize))
                ++codeSize;
            // GIF codes stop at 12 bits, so the table starts over here. The clear code still goes
            // out at the old width, which is why codeSize is reset after it.
            if (lastCode == 4095) {
                writer.Write(clearCode, codeSize);
                codes.clear();
                codeSize = minCodeSize + 1;
                lastCode = endCode;
            }
            current = pixel;
        }
    }
    // The last string has no following pixel to push it out. For an image without pixels current
    // is still -1.
    if (current >= 0)
        writer.Write(uint32_t(current), codeSize);
    writer.Write(endCode, codeSize);
    writer.Finish();
}

} // namespace

QByteArray EncodeGif(const QImage& image)
{
    QImage indexed = image.format() == QImage::Format_Indexed8
        ? image
        : image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::AvoidDither);
    QList<QRgb> colors = indexed.colorTable();
    if (colors.isEmpty())
        colors << qRgb(0, 0, 0);
    // The table size is a power of two: 200 colours give 8 bits, and the 56 unused entries are
    // filled with black below.
    int bits = 1;
    while ((1 << bits) < colors.size())
        ++bits;

    QByteArray out("GIF89a");
    PutWord(out, indexed.width());
    PutWord(out, indexed.height());
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1))); // global colour table of 2^bits
    out.append('\0'); // background colour index
    out.append('\0'); // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb color = i < colors.size() ? colors[i] : qRgb(0, 0, 0);
        out.append(char(qRed(color)));
        out.append(char(qGreen(color)));
        out.append(char(qBlue(color)));
    }
    out.append(','); // image descriptor
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, indexed.width());
    PutWord(out, indexed.height());
    out.append('\0');
    const int minCodeSize = std::max(2, bits);
    out.append(char(minCodeSize));
    Compress(indexed, minCodeSize, out);
    out.append(';'); // trailer
    return out;
}

} // namespace kx::report
