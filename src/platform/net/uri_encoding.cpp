/*
 * Both encoders turn the text into UTF-8 and go through it byte by byte, so a non-ASCII character
 * becomes several escapes. They differ in what passes unchanged: "%20" stays as it is in EncodeUrl
 * but becomes "%2520" in EncodeUriParam.
 */
#include "platform/net/uri_encoding.h"

#include <QByteArray>

namespace kx {

namespace {

bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

bool IsReserved(char c)
{
    static constexpr QByteArrayView kReserved(":/?#[]@!$&'()*+,;=");
    return kReserved.contains(c);
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The byte is unsigned so that the shift yields an index from 0 to 15; 0xE9 gives "%E9".
void AppendEscape(QString& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += u'%';
    out += QLatin1Char(kHex[byte >> 4]);
    out += QLatin1Char(kHex[byte & 0x0F]);
}

} // namespace

QString EncodeUriParam(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QString out;
    // Three characters per byte is the worst case, so the string need not grow.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (IsUnreserved(c))
            out += QLatin1Char(c);
        else
            AppendEscape(out, static_cast<unsigned char>(c));
    }
    return out;
}

QString EncodeUrl(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // The bounds test comes before the digits are read: "100%" ends in "%25".
        const bool escape = c == '%' && i + 2 < bytes.size() && IsHex(bytes[i + 1]) && IsHex(bytes[i + 2]);
        if (IsUnreserved(c) || IsReserved(c) || escape)
            out += QLatin1Char(c);
        else
            AppendEscape(out, static_cast<unsigned char>(c));
    }
    return out;
}

} // namespace kx
