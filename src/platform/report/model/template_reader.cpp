/*
 * Turns template XML back into report objects in a single forward pass. LoadTemplate and
 * ReadObjectDocument each make a TemplateReader for one document, which finds the root, creates
 * its object and lets ReadBody recurse through the child elements. All methods share the one
 * stream reader, so each must leave it where the next expects it. A failure becomes a
 * TemplateError with the reader's current line. CopyObject uses the same path, saving an object
 * and reading it back.
 */
#include "platform/report/model/object_registry.h"
#include "platform/report/model/template_io.h"
#include "platform/report/model/template_xml.h"

#include <QSet>
#include <QXmlStreamReader>

namespace kx::report {

namespace {

class TemplateReader {
public:
    TemplateReader(const QByteArray& bytes, const QString& source) : xml_(bytes), source_(source) { }

    std::unique_ptr<Report> ReadReport()
    {
        auto report = std::make_unique<Report>();
        Guarded([&] {
            StartRoot();
            if (xml_.name() != u"report")
                Fail(QStringLiteral(u"根元素必須是 <report>，不是 <%1>").arg(xml_.name()));
            // The version is taken out of the list before ReadBody, which hands the rest to the
            // report as properties.
            std::vector<Attribute> attributes = AttributesOf(xml_);
            CheckVersion(attributes);
            ReadBody(*report, std::move(attributes));
            Finish();
        });
        return report;
    }

    std::unique_ptr<ReportObject> ReadObject()
    {
        std::unique_ptr<ReportObject> object;
        Guarded([&] {
            StartRoot();
            object = Create(xml_.name().toString());
            ReadBody(*object, AttributesOf(xml_));
            Finish();
        });
        return object;
    }

private:
    // Property errors are raised deep down without a position; here they get the line the
    // reader stands on.
    template <class Step>
    void Guarded(Step&& step)
    {
        try {
            // A TemplateError raised by Fail already has its line and passes through unchanged.
            step();
        } catch (const PropertyError& error) {
            Fail(error.Message());
        }
    }

    [[noreturn]] void Fail(const QString& reason) { throw TemplateError(source_, xml_.lineNumber(), reason); }

    void CheckXml()
    {
        if (xml_.hasError())
            Fail(QStringLiteral(u"XML 格式錯誤：%1").arg(xml_.errorString()));
    }

    void StartRoot()
    {
        if (!xml_.readNextStartElement()) {
            // Input that simply ends, such as an empty file, is reported as holding no template
            // instead of as an XML error.
            if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                CheckXml();
            Fail(QStringLiteral(u"檔案裡沒有報表範本"));
        }
    }

    // Reads past the root's end, so that anything broken after it is reported too.
    void Finish()
    {
        while (!xml_.atEnd())
            xml_.readNext();
        CheckXml();
    }

    void CheckVersion(std::vector<Attribute>& attributes)
    {
        for (auto it = attributes.begin(); it != attributes.end(); ++it) {
            if (it->name != u"version")
                continue;
            bool ok = false;
            const int version = it->value.toInt(&ok);
            if (!ok || version < 1)
                Fail(QStringLiteral(u"版本 version \"%1\" 無效").arg(it->value));
            if (version > kTemplateVersion)
                Fail(QStringLiteral(u"範本版本 %1 比本程式能讀的版本 %2 新")
                         .arg(version)
                         .arg(kTemplateVersion));
            // Erasing invalidates the iterator, so the loop must end here.
            attributes.erase(it);
            return;
        }
        Fail(QStringLiteral(u"<report> 缺少版本 version"));
    }

    std::unique_ptr<ReportObject> Create(const QString& typeName)
    {
        std::unique_ptr<ReportObject> object = ReportObjectTypes().Create(typeName);
        if (!object)
            Fail(QStringLiteral(u"未知的物件類型 <%1>").arg(typeName));
        return object;
    }

    // Reads one object, with the reader standing on its start element, and returns at its end. The
    // attributes come as a parameter because the root report's list has lost its version by then.
    void ReadBody(ReportObject& object, std::vector<Attribute> attributes)
    {
        PropertyExchange x = PropertyExchange::ForReading(std::move(attributes));
        object.Exchange(x);
        x.CheckAllRead();
        CheckUniqueName(object);
        while (xml_.readNextStartElement()) {
            // The object gets the first look at a child element. When it returns true it must have
            // read that element through its end, or the loop would take its content for children
            // of this object.
            if (object.ReadElement(xml_))
                continue;
            std::unique_ptr<ReportObject> child = Create(xml_.name().toString());
            // The kind is checked before the child is attached. AddChild then takes ownership, and
            // the child's properties are read while it is already in its parent.
            if (!object.CanContain(child->Kind()))
                Fail(QStringLiteral(u"<%1> 不能放在 <%2> 裡").arg(child->TypeName(), object.TypeName()));
            ReportObject* added = object.AddChild(std::move(child));
            ReadBody(*added, AttributesOf(xml_));
        }
        // readNextStartElement returns false at the element's end and on broken XML alike; this
        // tells the two apart.
        CheckXml();
    }

    // Objects are found by name (scripts, the framework's named memos), so a name may appear
    // only once.
    void CheckUniqueName(const ReportObject& object)
    {
        // The report's own name and empty names take no part in the check.
        if (object.Kind() == ObjectKind::Report || object.Name().isEmpty())
            return;
        // Names that differ only in case collide: Memo1 and MEMO1 share one key.
        const QString key = object.Name().toUpper();
        if (names_.contains(key))
            Fail(QStringLiteral(u"物件名稱 %1 重複").arg(object.Name()));
        names_.insert(key);
    }

    QXmlStreamReader xml_;
    QString source_;
    QSet<QString> names_;
};

} // namespace

std::unique_ptr<Report> LoadTemplate(const QByteArray& bytes, const QString& sourceName)
{
    return TemplateReader(bytes, sourceName).ReadReport();
}

std::unique_ptr<ReportObject> ReadObjectDocument(const QByteArray& bytes)
{
    return TemplateReader(bytes, QString()).ReadObject();
}

std::unique_ptr<ReportObject> CopyObject(const ReportObject& object)
{
    // A report is copied as a full template, with its version; other objects go through a document
    // without one, which ReadObject expects.
    if (const auto* report = dynamic_cast<const Report*>(&object))
        return LoadTemplate(SaveTemplate(*report));
    return ReadObjectDocument(WriteTemplateDocument(object, false, object.Name()));
}

} // namespace kx::report
