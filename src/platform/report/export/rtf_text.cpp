/*
 * Turns text, fonts, colours and images into the fragments an RTF document is assembled from.
 * RtfCharFormat registers a run's font and colour in the RtfTables passed to it and writes their
 * indexes into the run's format, so the tables grow while the body is produced. FontTable and
 * ColorTable therefore have to be called after the last run has been formatted, although RTF
 * places both tables ahead of the text that refers to them.
 */
#include "platform/report/export/rtf_text.h"

#include <QBuffer>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace kx::report {

// An inch is 1440 twips, so 25.4 mm gives 1440 and 10 mm gives 566.93, rounded to 567.
int Twips(double mm) { return int(std::lround(mm * 1440.0 / 25.4)); }

QByteArray RtfText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        case u'\n':
            out += "\\line ";
            break;
        case u'\r':
            break;
        default:
            // Control characters not handled above are dropped. From 0x80 up the unit is written
            // as a signed 16-bit number: U+4E2D gives 20013, while U+FF08 (65288) gives -248. A
            // character beyond U+FFFF comes out as two escapes, one per surrogate.
            if (unit >= 0x20 && unit < 0x80)
                out += char(unit);
            else if (unit >= 0x80)
                out += "\\u" + QByteArray::number(int(int16_t(unit))) + "\\'3f";
        }
    }
    return out;
}

int RtfTables::Font(const QString& family)
{
    const QString name = family.isEmpty() ? QStringLiteral(u"新細明體") : family;
    // New names go at the end and nothing is reordered, so an index already written into the text
    // stays valid.
    qsizetype index = fonts_.indexOf(name);
    if (index < 0) {
        fonts_ << name;
        index = fonts_.size() - 1;
    }
    return int(index);
}

int RtfTables::Color(const QColor& color)
{
    const QRgb rgb = color.isValid() ? color.rgb() : qRgb(0, 0, 0);
    qsizetype index = colors_.indexOf(rgb);
    if (index < 0) {
        colors_ << rgb;
        index = colors_.size() - 1;
    }
    return int(index) + 1;
}

namespace {

// A face name in the font table. Readers take names in the font's own code page, not as \u
// escapes: a Chinese name goes in Big5 bytes (\'hh), as the character set 136 says.
QByteArray FontName(const QString& name, bool chinese)
{
    if (chinese) {
        // When Qt has no Big5 codec, or the name holds a character Big5 lacks, control falls
        // through to the escapes of RtfText.
        QStringEncoder big5("Big5");
        if (big5.isValid()) {
            const QByteArray bytes = big5.encode(name);
            if (!big5.hasError()) {
                QByteArray out;
                for (char byte : bytes) {
                    const auto b = uchar(byte);
                    // The second byte of a Big5 character can equal an ASCII sign: 功 is A5 5C, and
                    // a bare 5C is a backslash that would start a control word.
                    if (b >= 0x80 || b == '\\' || b == '{' || b == '}' || b == ';')
                        out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
                    else
                        out += char(b);
                }
                return out;
            }
        }
    }
    return RtfText(name);
}

} // namespace

QByteArray RtfTables::FontTable() const
{
    QByteArray table = "{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        // Chinese faces carry the Big5 character set so that Word picks them for Chinese text.
        const bool chinese = std::any_of(fonts_[i].begin(), fonts_[i].end(),
                                         [](QChar c) { return c.unicode() >= 0x2E80; });
        table += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (chinese ? "136" : "0") + ' '
            + FontName(fonts_[i], chinese) + ";}";
    }
    if (fonts_.isEmpty())
        table += "{\\f0\\fnil\\fcharset0 Arial;}";
    return table + '}';
}

QByteArray RtfTables::ColorTable() const
{
    QByteArray table = "{\\colortbl;";
    for (QRgb rgb : colors_)
        table += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
            + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    return table + '}';
}

QByteArray RtfCharFormat(const QFont& font, const QColor& color, RtfTables& tables)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    // The size is in half points: 10.5 pt gives 21. A font sized in pixels reports -1 points and
    // gets the 9 pt default, hence 18.
    QByteArray format = "\\f" + QByteArray::number(tables.Font(font.family())) + "\\fs"
        + QByteArray::number(int(std::lround(points * 2))) + "\\cf" + QByteArray::number(tables.Color(color));
    if (font.bold())
        format += "\\b";
    if (font.italic())
        format += "\\i";
    if (font.underline())
        format += "\\ul";
    if (font.strikeOut())
        format += "\\strike";
    // The space ends the last control word; without it, letters at the start of the text would be
    // read as part of that word.
    return format + ' ';
}

QByteArray RtfPicture(const QImage& image, QSizeF sizeMm)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Each inserted break shifts the rest by one, hence the step of 129: breaks at 128 and 257
    // leave lines of 128 digits.
    QByteArray hex = png.toHex();
    // Line breaks keep the file readable for tools that dislike endless lines.
    for (qsizetype at = 128; at < hex.size(); at += 129)
        hex.insert(at, '\n');
    return "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
        + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(Twips(sizeMm.width()))
        + "\\pichgoal" + QByteArray::number(Twips(sizeMm.height())) + '\n' + hex + '}';
}

} // namespace kx::report
