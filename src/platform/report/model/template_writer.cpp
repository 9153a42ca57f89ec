#include "platform/report/model/template_io.h"
#include "platform/report/model/template_xml.h"

#include <QXmlStreamWriter>

namespace kx::report {

namespace {

void WriteObject(QXmlStreamWriter& xml, const ReportObject& object, bool root)
{
    xml.writeStartElement(object.TypeName());
    if (root)
        xml.writeAttribute(QStringLiteral(u"version"), QString::number(kTemplateVersion));
    // Exchange only reads the object while writing.
    PropertyExchange x = PropertyExchange::ForWriting();
    const_cast<ReportObject&>(object).Exchange(x);
    WriteAttributes(xml, x);
    object.WriteElements(xml);
    for (const auto& child : object.Children())
        WriteObject(xml, *child, false);
    xml.writeEndElement();
}

} // namespace

QByteArray WriteTemplateDocument(const ReportObject& object, bool root, const QString& source)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    WriteObject(xml, object, root);
    xml.writeEndDocument();
    // The writer refuses characters XML cannot hold (control codes); saving without them
    // would quietly lose text.
    if (xml.hasError())
        throw TemplateError(source, 0, QStringLiteral(u"文字含有 XML 不允許的控制字元，無法儲存"));
    return bytes;
}

QByteArray SaveTemplate(const Report& report)
{
    return WriteTemplateDocument(report, true, report.FileName());
}

} // namespace kx::report
