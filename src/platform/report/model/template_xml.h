#pragma once
// Small XML steps shared by the template reader, the writer and the objects that store elements
// of their own. Errors are PropertyErrors; the reader adds the line.
#include "platform/report/model/property_exchange.h"

#include <QString>
#include <memory>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace kx::report {

class ReportObject;

std::vector<Attribute> AttributesOf(const QXmlStreamReader& xml);
void WriteAttributes(QXmlStreamWriter& xml, const PropertyExchange& x);

// Element text keeps its carriage returns (XML would fold CR LF into LF): each CR is written
// as a character reference, so the text reads back exactly.
void WriteExactText(QXmlStreamWriter& xml, const QString& text);

// Reads to the end of the current element, which may hold neither elements nor text.
void FinishEmptyElement(QXmlStreamReader& xml);
// The text of the current element, which may hold no elements; reads through its end.
QString ReadElementText(QXmlStreamReader& xml);

// Binary content as an element holding base64 in lines of 76 characters, so that a template
// stays readable in a text editor. Reading takes any white space between the characters and
// returns empty bytes for text that is not base64.
void WriteBase64Element(QXmlStreamWriter& xml, const QString& element, const QByteArray& bytes);
QByteArray ReadBase64ElementText(QXmlStreamReader& xml);

// A whole document holding one object; root adds the template version (a report file).
QByteArray WriteTemplateDocument(const ReportObject& object, bool root, const QString& source);
// Reads a document written by WriteTemplateDocument without root: one object of any type.
std::unique_ptr<ReportObject> ReadObjectDocument(const QByteArray& bytes);

// Reads the current element's attributes into a fresh value through exchange(x).
template <class Exchange>
void ReadAttributesInto(QXmlStreamReader& xml, Exchange&& exchange)
{
    PropertyExchange x = PropertyExchange::ForReading(AttributesOf(xml));
    exchange(x);
    x.CheckAllRead();
}

} // namespace kx::report
