#pragma once
// Writes small AVI files as a clip editor does, for tests of the clip reader and its players.
#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QtEndian>

namespace kx::test {

inline QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Chunk(const QByteArray& id, const QByteArray& body)
{
    QByteArray c = id + Le32(static_cast<quint32>(body.size())) + body;
    if (body.size() & 1)
        c += '\0';
    return c;
}

inline QByteArray List(const QByteArray& type, const QByteArray& content)
{
    return Chunk("LIST", type + content);
}

// A real AVI file as a clip editor writes it: header list, one video stream, movi list.
inline QByteArray WriteAvi(int width, int height, int bits, quint32 compression, const QList<QRgb>& palette,
                           const QList<QByteArray>& frames, quint32 microSecPerFrame)
{
    QByteArray avih = Le32(microSecPerFrame) + QByteArray(12, '\0') + Le32(frames.size())
        + QByteArray(12, '\0') + Le32(width) + Le32(height) + QByteArray(16, '\0');
    QByteArray strh = QByteArray("vids") + (compression == 1 ? QByteArray("RLE ") : QByteArray(4, '\0'))
        + QByteArray(48, '\0');
    QByteArray strf = Le32(40) + Le32(width) + Le32(height) + Le16(1) + Le16(bits) + Le32(compression)
        + Le32(0) + Le32(0) + Le32(0) + Le32(palette.size()) + Le32(0);
    for (QRgb c : palette)
        strf += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + '\0';
    QByteArray movi;
    for (const QByteArray& f : frames)
        movi += Chunk(compression == 1 ? "00dc" : "00db", f);
    const QByteArray content =
        List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)))
        + List("movi", movi);
    return QByteArray("RIFF") + Le32(4 + content.size()) + "AVI " + content;
}

inline const QRgb kWhite = qRgb(255, 255, 255), kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255);

// 2 x 2 pixels, 8 bits: rows padded to 4 bytes, bottom row first.
inline QByteArray Rows8(uchar bottomLeft, uchar bottomRight, uchar topLeft, uchar topRight)
{
    const char rows[] = {char(bottomLeft), char(bottomRight), 0, 0, char(topLeft), char(topRight), 0, 0};
    return QByteArray(rows, sizeof rows);
}

} // namespace kx::test
