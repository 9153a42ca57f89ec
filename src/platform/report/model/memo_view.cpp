/*
 * Stores a memo's text, look and display formats, and answers layout questions about them. Simple
 * properties travel as attributes through Exchange, which serves reading and writing alike; each
 * display format becomes a child element of its own through WriteElements and ReadElement. Formats
 * are matched to expressions by position, so their order must survive a save and a load.
 */
#include "platform/report/model/memo_view.h"

#include "platform/report/model/template_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kx::report {

namespace {

void ExchangeFormat(PropertyExchange& x, DisplayFormat& format)
{
    x.Prop(u"kind", format.kind, FormatKind::Text);
    x.Prop(u"formatString", format.formatString);
    x.Prop(u"KXFieldKind", format.fieldKind, TfrxKXFieldKind::skNone);
}

void ExchangeFont(PropertyExchange& x, QFont& font)
{
    // Built once and used in both directions: a memo still in Arial 10 with no style writes none
    // of the three font attributes.
    static const QFont defaults = MemoView::DefaultFont();
    // Locals are exchanged because QFont offers getters and setters, not references. A font of 16
    // pixels has no point size and is taken as 16 * 0.75 = 12 points.
    QString family = font.family();
    // A font sized in pixels is stored in points, at the 96 dpi of report units.
    double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    bool bold = font.bold(), italic = font.italic(), underline = font.underline(),
         strikeOut = font.strikeOut();
    x.Prop(u"fontName", family, defaults.family());
    x.Prop(u"fontSize", size, defaults.pointSizeF());
    x.Flags(u"fontStyle",
            {{u"bold", &bold}, {u"italic", &italic}, {u"underline", &underline}, {u"strikeOut", &strikeOut}});
    // Writing stops here. Rebuilding the font would turn a pixel size into points and drop traits
    // that are not stored.
    if (!x.Reading())
        return;
    // Tested before the font is replaced, so a rejected size leaves the old font in place.
    if (size <= 0)
        throw PropertyError(QStringLiteral(u"字型大小必須大於 0"));
    font = QFont(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
}

} // namespace

MemoView::MemoView() : font(DefaultFont()) { }

QFont MemoView::DefaultFont()
{
    QFont font(QStringLiteral(u"Arial"));
    font.setPointSizeF(10);
    return font;
}

DisplayFormat MemoView::FirstFormat() const { return formats.empty() ? DisplayFormat{} : formats.front(); }

DisplayFormat& MemoView::FormatAt(int index)
{
    // The index must not be negative. Index 3 on a memo with one format grows the list to four.
    // The returned reference holds until the list next reallocates.
    if (index >= int(formats.size()))
        formats.resize(size_t(index) + 1);
    return formats[size_t(index)];
}

Qt::Alignment MemoView::Alignment() const
{
    Qt::Alignment alignment;
    switch (hAlign) {
    case HAlign::haLeft:
        alignment = Qt::AlignLeft;
        break;
    case HAlign::haRight:
        alignment = Qt::AlignRight;
        break;
    case HAlign::haCenter:
        alignment = Qt::AlignHCenter;
        break;
    case HAlign::haBlock:
        alignment = Qt::AlignJustify;
        break;
    }
    // Combined with |= so that the horizontal flag chosen above is kept.
    switch (vAlign) {
    case VAlign::vaTop:
        alignment |= Qt::AlignTop;
        break;
    case VAlign::vaBottom:
        alignment |= Qt::AlignBottom;
        break;
    case VAlign::vaCenter:
        alignment |= Qt::AlignVCenter;
        break;
    }
    return alignment;
}

void MemoView::RecordDesignBounds(double left, double width)
{
    // A separate flag marks the first call, since 0 is also a valid left edge.
    if (desRecorded_)
        return;
    desLeft_ = left;
    desWidth_ = width;
    desRecorded_ = true;
}

void MemoView::Exchange(PropertyExchange& x)
{
    View::Exchange(x);
    x.Prop(u"text", text);
    x.Prop(u"hAlign", hAlign, HAlign::haLeft);
    x.Prop(u"vAlign", vAlign, VAlign::vaTop);
    ExchangeFont(x, font);
    x.Prop(u"color", color, QColor(Qt::black));
    x.Prop(u"fill", fill, QColor());
    x.Flags(
        u"frame",
        {{u"left", &frame.left}, {u"top", &frame.top}, {u"right", &frame.right}, {u"bottom", &frame.bottom}});
    // The defaults come from a fresh FrameLines, so they follow that struct when it changes.
    x.Prop(u"frameWidth", frame.widthMm, FrameLines{}.widthMm);
    x.Prop(u"frameColor", frame.color, FrameLines{}.color);
    x.Prop(u"wordWrap", wordWrap, true);
    x.Prop(u"autoWidth", autoWidth, false);
    x.Prop(u"stretch", stretch, false);
    x.Prop(u"suppressRepeated", suppressRepeated, false);
    x.Prop(u"allowExpressions", allowExpressions, true);
    x.Prop(u"KXLGAuto", KXLGAuto, TKXLGAuto::laNone);
    x.Prop(u"KXLGType", KXLGType, TKXLGType::ltAuto);
    x.Prop(u"KXLinkStyle", KXLinkStyle, TKXLinkStyle::lsNone);
    x.Prop(u"KXExportType", KXExportType, TKXExportType::etNone);
    x.Prop(u"KXExport", KXExport, true);
}

void MemoView::WriteElements(QXmlStreamWriter& xml) const
{
    // Each format is copied because ExchangeFormat needs a reference it may change, while this
    // method is const.
    for (DisplayFormat format : formats) {
        PropertyExchange x = PropertyExchange::ForWriting();
        ExchangeFormat(x, format);
        // Written even when the format has only defaults and so no attributes: leaving it out
        // would shift the later formats to other expressions.
        xml.writeStartElement(QStringLiteral(u"format"));
        WriteAttributes(xml, x);
        xml.writeEndElement();
    }
}

bool MemoView::ReadElement(QXmlStreamReader& xml)
{
    if (xml.name() != u"format")
        return false;
    // Filled locally and appended last, so an error thrown on the way adds no half-read format.
    DisplayFormat format;
    ReadAttributesInto(xml, [&format](PropertyExchange& x) { ExchangeFormat(x, format); });
    FinishEmptyElement(xml);
    formats.push_back(format);
    return true;
}

} // namespace kx::report
