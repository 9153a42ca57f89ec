/*
 * Holds a report template's content and moves it between the live report, bytes and files.
 * Attributes pass through Exchange, while datasets, variables and script are child elements
 * handled by WriteElements and ReadElement. Loading parses into a separate Report first, and only
 * then does TakeTemplateFrom replace the live content, so a parse error changes nothing here.
 * Dataset names belong to the template; bindings are weak pointers kept apart from them, so they
 * outlive a load.
 */
#include "platform/report/model/report.h"

#include "platform/report/model/report_page.h"
#include "platform/report/model/template_io.h"
#include "platform/report/model/template_xml.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kx::report {

Report::Report() = default;
Report::~Report() = default;

std::vector<ReportObject*> Report::Pages() const
{
    std::vector<ReportObject*> pages;
    for (const auto& child : Children())
        pages.push_back(child.get());
    return pages;
}

DataPage* Report::FindDataPage() const
{
    for (const auto& child : Children())
        if (auto* page = dynamic_cast<DataPage*>(child.get()))
            return page;
    return nullptr;
}

std::vector<ReportPage*> Report::ReportPages() const
{
    std::vector<ReportPage*> pages;
    for (const auto& child : Children())
        if (auto* page = dynamic_cast<ReportPage*>(child.get()))
            pages.push_back(page);
    return pages;
}

// Index 0 puts the data page ahead of report pages added earlier. AddChild returns the very object
// it was given, which is why the static_cast holds.
DataPage* Report::AddDataPage(const QString& name)
{
    auto page = std::make_unique<DataPage>();
    page->SetName(name);
    return static_cast<DataPage*>(AddChild(std::move(page), 0));
}

ReportPage* Report::AddReportPage(const QString& name) { return Add<ReportPage>(name); }

// Goes through AddDatasetName so empty names and case variants drop out: "Orders", "", "ORDERS"
// leaves just "Orders". Bindings are not touched, even for names no longer listed.
void Report::SetDatasetNames(const QStringList& names)
{
    datasetNames_.clear();
    for (const QString& name : names)
        AddDatasetName(name);
}

void Report::AddDatasetName(const QString& name)
{
    if (!name.isEmpty() && !datasetNames_.contains(name, Qt::CaseInsensitive))
        datasetNames_ << name;
}

void Report::BindDataset(const QString& name, Dataset* dataset)
{
    // Unbinding drops the pointer but keeps the name, because the template still refers to that
    // dataset.
    if (!dataset) {
        bindings_.remove(name.toUpper());
        return;
    }
    AddDatasetName(name);
    bindings_.insert(name.toUpper(), dataset);
}

// Null means either never bound or bound to a dataset destroyed since, as QPointer clears itself.
// Keys are upper-cased here just as in BindDataset, and the two must agree.
Dataset* Report::FindDataset(const QString& name) const { return bindings_.value(name.toUpper()).data(); }

void Report::UnbindDatasets() { bindings_.clear(); }

// FindObject ignores case and also checks the report's own name. With "Memo1" and "memo3" in the
// tree, the prefix "Memo" gives "Memo2". The name is not reserved, so give it to an object before
// asking for another.
QString Report::UniqueName(const QString& prefix) const
{
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!FindObject(candidate))
            return candidate;
    }
}

void Report::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(fileName, 0, QStringLiteral(u"無法開啟：%1").arg(file.errorString()));
    LoadFromBytes(file.readAll(), fileName);
    // Reached only when parsing succeeded, so a failed load keeps the previous file name as well
    // as the previous template.
    fileName_ = fileName;
}

void Report::SaveToFile(const QString& fileName)
{
    // Serialised before the file is opened, so an exception while writing the template cannot
    // affect the target.
    const QByteArray bytes = SaveTemplate(*this);
    // Written aside and renamed, so a failed save never leaves half a template behind. Unbuffered,
    // so a short write (disk full, file size limit) shows in write() instead of being lost in a
    // flush that commit() does not report.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw TemplateError(fileName, 0, QStringLiteral(u"無法寫入：%1").arg(file.errorString()));
    fileName_ = fileName;
}

// Does not set the file name; LoadFromFile does that itself. sourceName is just handed on to the
// parser.
void Report::LoadFromBytes(const QByteArray& bytes, const QString& sourceName)
{
    std::unique_ptr<Report> loaded = LoadTemplate(bytes, sourceName);
    TakeTemplateFrom(*loaded);
}

QByteArray Report::SaveToBytes() const { return SaveTemplate(*this); }

// Takes over a default-built report, so the defaults live in one place. Handlers, bindings, file
// name and run state stay as they are.
void Report::Clear()
{
    Report empty;
    TakeTemplateFrom(empty);
}

// Copies the stored fields one by one and moves the pages. A new stored field needs a line here
// too, or loading will read it and then lose it with the temporary report.
void Report::TakeTemplateFrom(Report& other)
{
    SetName(other.Name());
    script = other.script;
    variables = other.variables;
    printOptions = other.printOptions;
    previewOptions = other.previewOptions;
    doublePass = other.doublePass;
    lastChange = other.lastChange;
    KXReportType = other.KXReportType;
    KXLanguage = other.KXLanguage;
    PaperSizeErr = other.PaperSizeErr;
    datasetNames_ = other.datasetNames_;
    // The old pages must go first, since TakeChildrenFrom appends. This destroys them, so page
    // pointers obtained earlier dangle afterwards.
    ClearChildren();
    TakeChildrenFrom(other);
}

void Report::Exchange(PropertyExchange& x)
{
    ReportObject::Exchange(x);
    x.Prop(u"KXReportType", KXReportType, TKXReportType::rtNone);
    x.Prop(u"KXLanguage", KXLanguage, TKXLanguage::lgNone);
    x.Prop(u"PaperSizeErr", PaperSizeErr, false);
    x.Prop(u"doublePass", doublePass, false);
    x.Prop(u"lastChange", lastChange);
    x.Prop(u"copies", printOptions.copies, 1);
    x.Prop(u"collate", printOptions.collate, true);
    x.Prop(u"pageNumbers", printOptions.pageNumbers);
    x.Prop(u"printPages", printOptions.printPages, PrintPages::All);
    x.Prop(u"reverse", printOptions.reverse, false);
    x.Prop(u"printMode", printOptions.printMode, PrintMode::Default);
    x.Prop(u"printOnPaper", printOptions.printOnPaper, 0);
    x.Prop(u"duplex", printOptions.duplex, DuplexMode::Default);
    x.Prop(u"previewZoom", previewOptions.zoom, 1.0);
    x.Prop(u"previewZoomMode", previewOptions.zoomMode, ZoomMode::Default);
    // Range checks run only on reading, after the fields were assigned: 1 copy passes and 0
    // throws, a zoom of 0.5 passes and 0 throws. The object then still holds the rejected value,
    // which is why loading works on a separate report.
    if (x.Reading() && printOptions.copies < 1)
        throw PropertyError(QStringLiteral(u"份數 copies 至少為 1"));
    if (x.Reading() && previewOptions.zoom <= 0)
        throw PropertyError(QStringLiteral(u"預覽比率 previewZoom 必須大於 0"));
}

namespace {

void WriteVariable(QXmlStreamWriter& xml, const ReportVariables::Entry& entry)
{
    xml.writeStartElement(QStringLiteral(u"variable"));
    xml.writeAttribute(QStringLiteral(u"name"), entry.name);
    if (!entry.value.isEmpty())
        xml.writeAttribute(QStringLiteral(u"value"), entry.value);
    xml.writeEndElement();
}

// name="..." (required) and, for variables, value="...".
QString ReadNamed(QXmlStreamReader& xml, QString* value)
{
    const QString element = xml.name().toString();
    QString name;
    ReadAttributesInto(xml, [&](PropertyExchange& x) {
        x.Prop(u"name", name);
        // Categories and datasets pass null, so only variables ask for a value attribute.
        if (value)
            x.Prop(u"value", *value);
    });
    // A name of blanks alone is refused, but a valid one is returned untrimmed.
    if (name.trimmed().isEmpty())
        throw PropertyError(QStringLiteral(u"<%1> 缺少名稱 name").arg(element));
    return name;
}

// Call it while the reader still stands on the offending start tag, because the message takes the
// element name from there.
[[noreturn]] void Misplaced(const QXmlStreamReader& xml, const QString& parent)
{
    throw PropertyError(QStringLiteral(u"<%1> 不能放在 <%2> 裡").arg(xml.name().toString(), parent));
}

void ReadVariables(QXmlStreamReader& xml, ReportVariables& variables)
{
    ReadAttributesInto(xml, [](PropertyExchange&) {});
    // readNextStartElement returns false at the end of the enclosing element, so each branch must
    // consume its own element completely or the nesting goes wrong.
    while (xml.readNextStartElement()) {
        QString value;
        if (xml.name() == u"variable") {
            const QString name = ReadNamed(xml, &value);
            FinishEmptyElement(xml);
            // The three-argument Set takes the name literally; the two-argument form would turn a
            // name with a leading space into a category.
            variables.Set(QString(), name, value);
        } else if (xml.name() == u"category") {
            const QString category = ReadNamed(xml, nullptr);
            // Added before its variables are read, so a category without any survives a save and
            // load.
            variables.AddCategory(category);
            while (xml.readNextStartElement()) {
                if (xml.name() != u"variable")
                    Misplaced(xml, QStringLiteral(u"category"));
                const QString name = ReadNamed(xml, &value);
                FinishEmptyElement(xml);
                // A name already present elsewhere gets the new value where it stands and does not
                // move into this category.
                variables.Set(category, name, value);
            }
        } else {
            Misplaced(xml, QStringLiteral(u"variables"));
        }
    }
}

} // namespace

void Report::WriteElements(QXmlStreamWriter& xml) const
{
    if (!datasetNames_.isEmpty()) {
        xml.writeStartElement(QStringLiteral(u"datasets"));
        for (const QString& name : datasetNames_) {
            xml.writeStartElement(QStringLiteral(u"dataset"));
            xml.writeAttribute(QStringLiteral(u"name"), name);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    if (!variables.IsEmpty()) {
        xml.writeStartElement(QStringLiteral(u"variables"));
        // The entries are a flat list, so nesting is rebuilt on the way: x, category A, y,
        // category B, z becomes x directly under variables, then A holding y and B holding z. Each
        // category closes the one before it.
        bool inCategory = false;
        for (const ReportVariables::Entry& entry : variables.Entries()) {
            if (entry.category) {
                if (inCategory)
                    xml.writeEndElement();
                xml.writeStartElement(QStringLiteral(u"category"));
                xml.writeAttribute(QStringLiteral(u"name"), entry.name);
                inCategory = true;
            } else {
                WriteVariable(xml, entry);
            }
        }
        // No later category closes the last one, so it is closed here before the variables element
        // itself.
        if (inCategory)
            xml.writeEndElement();
        xml.writeEndElement();
    }
    if (!script.isEmpty()) {
        xml.writeStartElement(QStringLiteral(u"script"));
        WriteExactText(xml, script);
        xml.writeEndElement();
    }
}

bool Report::ReadElement(QXmlStreamReader& xml)
{
    if (xml.name() == u"datasets") {
        ReadAttributesInto(xml, [](PropertyExchange&) {});
        while (xml.readNextStartElement()) {
            if (xml.name() != u"dataset")
                Misplaced(xml, QStringLiteral(u"datasets"));
            // Repeated datasets elements add up, and AddDatasetName skips repeated names.
            AddDatasetName(ReadNamed(xml, nullptr));
            FinishEmptyElement(xml);
        }
        return true;
    }
    if (xml.name() == u"variables") {
        ReadVariables(xml, variables);
        return true;
    }
    if (xml.name() == u"script") {
        ReadAttributesInto(xml, [](PropertyExchange&) {});
        // Assigns rather than appends, so a second script element replaces the first.
        script = ReadElementText(xml);
        return true;
    }
    // The reader has not moved, so the caller can still treat the element as something else.
    return false;
}

} // namespace kx::report
