/*
 * Converts prepared pages to byte records and back. Encode writes the fields in a fixed order and
 * replaces each font and picture by its index in the codec's tables; Decode reads the same order
 * and looks the indexes up. The tables are not part of the records, so a record can be decoded
 * only by the codec that encoded it, while its tables last. A new field has to be added at the
 * same place in both directions.
 */
#include "platform/report/page_codec.h"

#include "platform/format/decimal.h"

#include <QDataStream>
#include <QIODevice>

#include <stdexcept>

namespace kx::report {

namespace {

constexpr quint32 kMagic = 0x4B585047; // "KXPG"
enum class Kind : quint8 { Memo, Picture, Line };
enum class ValueTag : quint8 { Plain, Decimal, AsText };

// A leading tag tells ReadValue what follows. Decimals go as text, and so do types the stream has
// no operators for; the latter come back as plain strings. An invalid value is streamed as it is,
// so an empty memo value stays empty.
void WriteValue(QDataStream& out, const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<format::Decimal>()) {
        out << quint8(ValueTag::Decimal) << value.value<format::Decimal>().ToText();
    } else if (!value.isValid() || value.metaType().hasRegisteredDataStreamOperators()) {
        out << quint8(ValueTag::Plain) << value;
    } else {
        out << quint8(ValueTag::AsText) << value.toString();
    }
}

QVariant ReadValue(QDataStream& in)
{
    quint8 tag = 0;
    in >> tag;
    if (ValueTag(tag) == ValueTag::Plain) {
        QVariant value;
        in >> value;
        return value;
    }
    QString text;
    in >> text;
    // Text that does not parse as a decimal is returned as a string.
    if (ValueTag(tag) == ValueTag::Decimal)
        if (const auto decimal = format::Decimal::FromText(text))
            return QVariant::fromValue(*decimal);
    return text;
}

void WriteFrame(QDataStream& out, const FrameLines& f)
{
    out << f.left << f.top << f.right << f.bottom << f.widthMm << f.color;
}

FrameLines ReadFrame(QDataStream& in)
{
    FrameLines f;
    in >> f.left >> f.top >> f.right >> f.bottom >> f.widthMm >> f.color;
    return f;
}

} // namespace

// Returns the font's index in fonts_, adding the font when it is new. Entries are only appended,
// so the numbers in records already written keep their meaning.
int PageCodec::FontId(const QFont& font)
{
    auto it = fontIds_.constFind(font);
    if (it != fontIds_.constEnd())
        return *it;
    fonts_.push_back(font);
    return *fontIds_.insert(font, int(fonts_.size()) - 1);
}

int PageCodec::ImageId(const QImage& image)
{
    // The same picture on every page is one shared image; copies that differ get their own.
    auto it = imageIds_.constFind(image.cacheKey());
    if (it != imageIds_.constEnd())
        return *it;
    images_.push_back(image);
    return *imageIds_.insert(image.cacheKey(), int(images_.size()) - 1);
}

// Not const, because fonts and pictures met for the first time are added to the tables.
QByteArray PageCodec::Encode(const PreparedPage& page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Decode sets the same version, as the stream's layout of Qt types depends on it.
    out.setVersion(QDataStream::Qt_6_0);
    // Enumerations and int fields are written with explicit widths, and each list is preceded by
    // its count, which Decode needs before it can read the elements.
    out << kMagic << qint32(page.paperCode) << page.paperSize << page.landscape << page.leftMargin
        << page.topMargin << page.rightMargin << page.bottomMargin << quint32(page.bands.size());
    for (const PreparedBand& band : page.bands) {
        out << band.name << qint32(band.type) << qint32(band.exportClass) << band.rect << qint32(band.dataRow)
            << quint32(band.objects.size());
        for (const PreparedObject& object : band.objects) {
            if (const auto* m = std::get_if<PreparedMemo>(&object)) {
                // The kind byte comes first so that Decode knows which fields follow.
                out << quint8(Kind::Memo) << m->name << m->rect << m->text;
                // The value has a variable layout and marks its own type, so it can stand between
                // fixed fields.
                WriteValue(out, m->value);
                out << qint32(m->format.kind) << m->format.formatString << qint32(m->format.fieldKind)
                    << qint32(m->alignment.toInt()) << qint32(FontId(m->font)) << m->color << m->fill
                    << m->wordWrap;
                WriteFrame(out, m->frame);
                out << m->desLeftMm << m->desWidthMm;
            } else if (const auto* p = std::get_if<PreparedPicture>(&object)) {
                out << quint8(Kind::Picture) << p->name << p->rect << qint32(ImageId(p->image))
                    << p->keepAspect;
            } else if (const auto* l = std::get_if<PreparedLine>(&object)) {
                out << quint8(Kind::Line) << l->name << l->from << l->to << l->widthMm << l->color
                    << qint32(l->style);
            }
        }
    }
    return bytes;
}

// Rebuilds a page from one record. A QDataStream keeps its first error and lets later reads fail
// quietly, so most fields are read without a check and the status is tested at the end.
PreparedPage PageCodec::Decode(const QByteArray& bytes) const
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    const auto bad = [] { throw std::runtime_error("page cache record is damaged"); };
    quint32 magic = 0;
    qint32 i32 = 0;
    quint32 count = 0;
    PreparedPage page;
    in >> magic;
    // Tested before anything else is used, so bytes that do not start a record are refused at
    // once.
    if (magic != kMagic)
        bad();
    in >> i32 >> page.paperSize >> page.landscape >> page.leftMargin >> page.topMargin >> page.rightMargin
        >> page.bottomMargin >> count;
    page.paperCode = i32;
    page.bands.resize(count);
    for (PreparedBand& band : page.bands) {
        qint32 type = 0, exportClass = 0, dataRow = 0;
        quint32 objects = 0;
        in >> band.name >> type >> exportClass >> band.rect >> dataRow >> objects;
        band.type = BandType(type);
        band.exportClass = TKXExportClass(exportClass);
        band.dataRow = dataRow;
        band.objects.reserve(objects);
        // The status is part of the condition, so a record that breaks off ends the loop instead
        // of running through the remaining count.
        for (quint32 k = 0; k < objects && in.status() == QDataStream::Ok; ++k) {
            quint8 kind = 0;
            in >> kind;
            if (Kind(kind) == Kind::Memo) {
                PreparedMemo m;
                qint32 formatKind = 0, fieldKind = 0, alignment = 0, font = 0;
                in >> m.name >> m.rect >> m.text;
                m.value = ReadValue(in);
                in >> formatKind >> m.format.formatString >> fieldKind >> alignment >> font >> m.color
                    >> m.fill >> m.wordWrap;
                m.frame = ReadFrame(in);
                in >> m.desLeftMm >> m.desWidthMm;
                // The number indexes the font table directly and must lie inside it: with 3 fonts,
                // 0 to 2 pass and 3 is refused.
                if (font < 0 || size_t(font) >= fonts_.size())
                    bad();
                m.format.kind = FormatKind(formatKind);
                m.format.fieldKind = TfrxKXFieldKind(fieldKind);
                m.alignment = Qt::Alignment::fromInt(alignment);
                m.font = fonts_[size_t(font)];
                // The object is moved into the band, whose list keeps the order in which the
                // objects were encoded.
                band.objects.emplace_back(std::move(m));
            } else if (Kind(kind) == Kind::Picture) {
                PreparedPicture p;
                qint32 image = 0;
                in >> p.name >> p.rect >> image >> p.keepAspect;
                // The same range rule as for fonts, against the picture table.
                if (image < 0 || size_t(image) >= images_.size())
                    bad();
                p.image = images_[size_t(image)];
                band.objects.emplace_back(std::move(p));
            } else if (Kind(kind) == Kind::Line) {
                PreparedLine l;
                qint32 style = 0;
                in >> l.name >> l.from >> l.to >> l.widthMm >> l.color >> style;
                l.style = Qt::PenStyle(style);
                band.objects.emplace_back(std::move(l));
            } else {
                // A kind byte that Encode does not write gives no way to tell how many bytes to
                // skip, so decoding cannot go on.
                bad();
            }
        }
    }
    // Catches a record that ended early anywhere above, before the partly filled page gets out.
    if (in.status() != QDataStream::Ok)
        bad();
    return page;
}

qint64 ApproxPageBytes(const PreparedPage& page)
{
    // Object sizes plus their texts; fonts and pictures are shared between pages and not counted.
    qint64 bytes = sizeof(PreparedPage);
    for (const PreparedBand& band : page.bands) {
        // QString holds two bytes per character, hence the doubled sizes here and below.
        bytes += sizeof(PreparedBand) + band.name.size() * 2 + 32;
        for (const PreparedObject& object : band.objects) {
            // The object is a variant, so its size covers the largest alternative whichever it
            // holds. A memo with a 5-character name, 20 characters of text and no format string
            // adds 210 bytes to that size: 64, then 50 for the characters, then 96.
            bytes += sizeof(PreparedObject) + 64;
            if (const auto* m = std::get_if<PreparedMemo>(&object))
                bytes += (m->name.size() + m->text.size() + m->format.formatString.size()) * 2 + 96;
            else if (const auto* p = std::get_if<PreparedPicture>(&object))
                bytes += p->name.size() * 2;
            else if (const auto* l = std::get_if<PreparedLine>(&object))
                bytes += l->name.size() * 2;
        }
    }
    return bytes;
}

} // namespace kx::report
