#include "platform/report/model/template_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kx::report {

std::vector<Attribute> AttributesOf(const QXmlStreamReader& xml)
{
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
        if (xml.isCharacters() || xml.isEntityReference())
            text += xml.text();
    }
    return text;
}

} // namespace kx::report
