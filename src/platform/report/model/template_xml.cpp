/*
 * Moves attributes, text and binary data between the XML streams and plain values. The reading
 * functions start on an element's start tag and normally stop on its end tag, so the caller can go
 * on with the next sibling. Unexpected content raises a PropertyError, while broken XML only ends
 * their loops and stays recorded in the stream for the caller to check.
 */
#include "platform/report/model/template_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kx::report {

std::vector<Attribute> AttributesOf(const QXmlStreamReader& xml)
{
    // The names and values are copied into strings, because the reader's own views do not outlive
    // its next step.
    std::vector<Attribute> attributes;
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        attributes.push_back({attribute.qualifiedName().toString(), attribute.value().toString()});
    return attributes;
}

void WriteAttributes(QXmlStreamWriter& xml, const PropertyExchange& x)
{
    for (const Attribute& attribute : x.Attributes())
        xml.writeAttribute(attribute.name, attribute.value);
}

void WriteExactText(QXmlStreamWriter& xml, const QString& text)
{
    // Splitting at each CR leaves the text between them: "a\r\nb" gives "a" and "\nb", written as
    // a, the reference, then the line feed and b.
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral(u"#13"));
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i]);
    }
}

void FinishEmptyElement(QXmlStreamReader& xml)
{
    const QString element = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        // Nested start tags raise an error, so the first end tag met is the element's own.
        if (xml.isEndElement())
            return;
        if (xml.isStartElement())
            throw PropertyError(QStringLiteral(u"<%1> 裡不能有 <%2>").arg(element, xml.name().toString()));
        if (xml.isCharacters() && !xml.isWhitespace())
            throw PropertyError(QStringLiteral(u"<%1> 裡不能有文字").arg(element));
    }
}

QString ReadElementText(QXmlStreamReader& xml)
{
    const QString element = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            return text;
        if (xml.isStartElement())
            throw PropertyError(QStringLiteral(u"<%1> 裡不能有 <%2>").arg(element, xml.name().toString()));
        // The reader may deliver one text in several pieces, for instance around a comment, so
        // they are joined.
        if (xml.isCharacters() || xml.isEntityReference())
            text += xml.text();
    }
    return text;
}

void WriteBase64Element(QXmlStreamWriter& xml, const QString& element, const QByteArray& bytes)
{
    const QByteArray base64 = bytes.toBase64();
    QString text;
    // 100 bytes become 136 base64 characters, written as lines of 76 and 60.
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        if (at > 0)
            text += u'\n';
        text += QString::fromLatin1(base64.mid(at, 76));
    }
    xml.writeTextElement(element, text);
}

QByteArray ReadBase64ElementText(QXmlStreamReader& xml)
{
    QByteArray base64 = ReadElementText(xml).toLatin1();
    // The line breaks must go first, since the strict decoding below stops at a character outside
    // the base64 alphabet.
    base64.removeIf([](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

} // namespace kx::report
