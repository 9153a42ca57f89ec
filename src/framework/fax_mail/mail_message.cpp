/*
 * Builds the raw text of a multipart/mixed mail in memory, with one base64 part for the body and
 * one for each attachment. BuildMimeMessage first checks the recipients and reads the files,
 * returning an error code at the first failure, and only then writes the headers, so a failed
 * result has no text. IsPlainMailAddress and EncodeHeaderText stand between outside strings and
 * the header lines.
 */
#include "framework/fax_mail/mail_message.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstdlib>

namespace kx {

namespace {

// Cuts the base64 text into lines of 76 characters, the MIME limit, each ended by CRLF: 60 bytes
// give 80 characters, so one line of 76 and one of 4. Empty data gives no line.
QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

bool IsPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// The underscore is not in the base64 alphabet, so no encoded part can contain this marker.
QByteArray Boundary() { return "=_kx_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36); }

} // namespace

bool IsPlainMailAddress(const QString& address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^\\s\"<>(),;:\\\\\\[\\]@-][^\\s\"<>(),;:\\\\\\[\\]@]*"
                       "@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)*$"));
    // Needed besides the pattern, whose $ also matches before a final line feed.
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return pattern.match(address).hasMatch();
}

QByteArray EncodeHeaderText(const QString& text)
{
    QString flat = text;
    flat.replace(QRegularExpression(QStringLiteral("[\\r\\n\\t]+")), QStringLiteral(" "));
    // Plain text holding =? is encoded too, or a mail reader could take it for an encoded word.
    if (IsPlainAscii(flat) && !flat.contains(QStringLiteral("=?")))
        return flat.toLatin1();
    // Encoded words of at most 75 characters, split between characters.
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < flat.size(); ++i) {
        // A surrogate pair moves as one piece, as half of it has no UTF-8 form.
        qsizetype len = flat.at(i).isHighSurrogate() && i + 1 < flat.size() ? 2 : 1;
        const QByteArray piece = flat.mid(i, len).toUtf8();
        // The wrapping takes 12 characters and the base64 at most 60, which is 45 bytes: fifteen
        // 3-byte characters fit, while a sixteenth would need 64 and starts a new word.
        if ((chunk.size() + piece.size() + 2) / 3 * 4 > 60)
            flush();
        chunk += piece;
        i += len - 1;
    }
    flush();
    return out;
}

BuiltMail BuildMimeMessage(const OutgoingMail& mail)
{
    BuiltMail built;
    QByteArrayList to;
    for (const QString& address : mail.to) {
        if (!IsPlainMailAddress(address)) {
            built.errorCode = 25;
            built.error =
                QStringLiteral("invalid recipient address: %1").arg(address.toHtmlEscaped().simplified());
            return built;
        }
        to << address.toLatin1();
    }
    QByteArrayList parts;
    const QByteArray bodyType = mail.html ? "text/html" : "text/plain";
    parts << "Content-Type: " + bodyType + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
            + Base64Lines(mail.body.toUtf8());
    for (const QString& path : mail.attachments) {
        QFile file(path);
        if (!file.exists()) {
            built.errorCode = 11;
            built.error = QStringLiteral("attachment not found: %1").arg(path);
            return built;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            built.errorCode = 12;
            built.error = QStringLiteral("attachment cannot be read: %1 (%2)").arg(path, file.errorString());
            return built;
        }
        // A double quote in the name would end the quoted parameter.
        const QByteArray name = EncodeHeaderText(QFileInfo(path).fileName()).replace('"', "'");
        parts << "Content-Type: application/octet-stream; name=\"" + name
                + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\""
                + name + "\"\r\n\r\n" + Base64Lines(file.readAll());
    }
    const QByteArray boundary = Boundary();
    QByteArray& m = built.text;
    if (IsPlainMailAddress(mail.from))
        m += "From: " + mail.from.toLatin1() + "\r\n";
    m += "To: " + to.join(", ") + "\r\n";
    m += "Subject: " + EncodeHeaderText(mail.subject) + "\r\n";
    // Minutes from UTC, split below into hours and minutes: 480 gives +0800 and -210 gives -0330.
    // abs keeps the sign out of both numbers.
    const int offset = mail.date.offsetFromUtc() / 60;
    // The C locale keeps day and month names English, as the mail format requires, whatever the
    // user's language.
    m += "Date: " + QLocale::c().toString(mail.date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + QStringLiteral("%1%2%3")
              .arg(offset < 0 ? u'-' : u'+')
              .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
              .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
              .toLatin1()
        + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    for (const QByteArray& part : parts)
        m += "--" + boundary + "\r\n" + part;
    m += "--" + boundary + "--\r\n";
    return built;
}

} // namespace kx
