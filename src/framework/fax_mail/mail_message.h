#pragma once
// One outgoing mail as MIME text: UTF-8 body, base64 attachments, and headers that outside text
// cannot break (addresses with line breaks or header syntax are refused, subjects and file
// names are encoded).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kx {

// A bare address local@domain: no blanks, control characters, quotes, angle brackets, commas
// or semicolons, and no leading "-" (it would read as an option of a mail program).
bool IsPlainMailAddress(const QString& address);

// Header text as RFC 2047 encoded words when it is not plain printable ASCII; line breaks
// become blanks first, so the text stays one header.
QByteArray EncodeHeaderText(const QString& text);

struct OutgoingMail {
    QString from;
    QStringList to;
    QString subject;
    QString body;
    bool html = false;
    QStringList attachments; // paths
    QDateTime date = QDateTime::currentDateTime();
};

struct BuiltMail {
    QByteArray text; // empty when error is set
    int errorCode = 0; // the mail error code (25 bad recipient, 11 attachment missing, 12 unreadable)
    QString error;
};

// The whole message; every To address must pass IsPlainMailAddress.
BuiltMail BuildMimeMessage(const OutgoingMail& mail);

} // namespace kx
