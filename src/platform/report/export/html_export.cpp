/*
 * Turns prepared report pages into one HTML document in which millimetre positions become inline
 * CSS. WriteReportHtml first collects the paper sizes for the print rules in the head, then emits
 * each page as one string through a callback, so the same code fills a QString or a file. PageHtml
 * walks the bands of a page and sends each object to the function for its kind. Text from the
 * report is HTML-escaped where it is inserted. ExportHtml writes through an ExportStream, and the
 * target is replaced only by the Commit at the end.
 */
#include "platform/report/export/html_export.h"

#include "platform/report/export/export_file.h"
#include "platform/report/export/page_range.h"
#include "platform/report/render/page_renderer.h"

#include <QBuffer>
#include <QMap>

#include <algorithm>

namespace kx::report {

namespace {

// Two decimals with a point as decimal sign whatever the user's locale, as CSS requires.
// PaperSizeCss builds map keys from this text, so sizes that round alike count as one paper.
QString Mm(double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); }

// Opaque colours become #rrggbb. The rgba form is needed for the rest because name() drops the
// alpha.
QString Css(const QColor& color)
{
    return color.alpha() == 255 ? color.name()
                                : QStringLiteral("rgba(%1,%2,%3,%4)")
                                      .arg(color.red())
                                      .arg(color.green())
                                      .arg(color.blue())
                                      .arg(color.alphaF(), 0, 'f', 3);
}

QString Border(bool present, const FrameLines& frame)
{
    return present ? QStringLiteral("%1 solid %2").arg(Mm(frame.widthMm), Css(frame.color))
                   : QStringLiteral("none");
}

// The generic family a browser falls back to when the face is missing: Ming and Kai faces and
// the Latin serif faces are serif, fixed-pitch faces monospace, the rest sans-serif.
QString GenericFamily(const QFont& font)
{
    // The name is lowered once, so the parts in the lists below must be lower case to match.
    const QString family = font.family().toLower();
    static const QStringList mono = {QStringLiteral("mono"), QStringLiteral("courier"),
                                     QStringLiteral("consol"), QStringLiteral("fixed")};
    static const QStringList serif = {
        QStringLiteral(u"明"),     QStringLiteral("ming"),    QStringLiteral(u"楷"),
        QStringLiteral("kai"),     QStringLiteral(u"宋"),     QStringLiteral("song"),
        QStringLiteral("serif"),   QStringLiteral("times"),   QStringLiteral("roman"),
        QStringLiteral("georgia"), QStringLiteral("garamond")};
    const auto any = [&family](const QStringList& parts) {
        return std::any_of(parts.begin(), parts.end(),
                           [&family](const QString& part) { return family.contains(part); });
    };
    // Tested first, so a fixed-pitch face is monospace even when its name also contains a serif
    // part such as "ming".
    if (font.fixedPitch() || any(mono))
        return QStringLiteral("monospace");
    // Must come before the serif list: "MS Sans Serif" contains both "sans" and "serif" and
    // belongs here.
    if (family.contains(QStringLiteral("sans")))
        return QStringLiteral("sans-serif");
    return any(serif) ? QStringLiteral("serif") : QStringLiteral("sans-serif");
}

// "210.00mm 297.00mm": a paper size as CSS writes it.
QString PaperSizeCss(const QSizeF& size) { return Mm(size.width()) + QLatin1Char(' ') + Mm(size.height()); }

// Print rules: one named page box for each paper size, without margins, since a page of the
// report carries its own margins. Returns the rules and the name of each size.
QString PageRules(const PreparedReport& report, const std::vector<int>& pages, QMap<QString, QString>& names)
{
    QString rules;
    for (int index : pages) {
        // The key has to be built just as WriteReportHtml builds it when it looks up a page's
        // name.
        const QString key = PaperSizeCss(report.pages.Paper(size_t(index)).paperSize);
        if (names.contains(key))
            continue;
        // The size is read before the insert, so names count from 1: two A4 pages and an A3 page
        // give paper1 for A4 and paper2 for A3.
        const QString name = QStringLiteral("paper%1").arg(names.size() + 1);
        names.insert(key, name);
        // The first size also becomes the unnamed page rule, which still applies in a browser that
        // ignores named pages.
        if (names.size() == 1)
            rules += QStringLiteral("@page{size:%1;margin:0}\n").arg(key);
        rules += QStringLiteral("@page %1{size:%2;margin:0}\n").arg(name, key);
    }
    return rules;
}

// Builds a flex column box with the text in one span: text-align places it horizontally and
// justify-content vertically. The style sheet's border-box sizing keeps borders and padding inside
// the memo's width and height.
QString MemoHtml(const PreparedMemo& memo)
{
    QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(Mm(memo.rect.left()), Mm(memo.rect.top()), Mm(memo.rect.width()),
                             Mm(memo.rect.height()));
    const QFont& font = memo.font;
    // The family stands in single quotes within a double-quoted attribute, so apostrophes are
    // removed and the rest is escaped. pointSizeF() is -1 for a font sized in pixels, which then
    // gets 9pt.
    style += QStringLiteral("font-family:'%1',%2;font-size:%3pt;")
                 .arg(QString(font.family()).remove(QLatin1Char('\'')).toHtmlEscaped(), GenericFamily(font))
                 .arg(font.pointSizeF() > 0 ? font.pointSizeF() : 9.0);
    if (font.bold())
        style += QStringLiteral("font-weight:bold;");
    if (font.italic())
        style += QStringLiteral("font-style:italic;");
    // Both decorations must share one declaration, since a second text-decoration would override
    // the first.
    if (font.underline() || font.strikeOut())
        style += QStringLiteral("text-decoration:%1;")
                     .arg(font.underline() && font.strikeOut() ? QStringLiteral("underline line-through")
                              : font.underline()               ? QStringLiteral("underline")
                                                               : QStringLiteral("line-through"));
    // Opaque black is the browser's default and is left out, which keeps the file smaller.
    // Translucent black compares as different and is written.
    if (memo.color.isValid() && memo.color != Qt::black)
        style += QStringLiteral("color:%1;").arg(Css(memo.color));
    // A fully transparent fill is skipped like a missing one, so whatever lies beneath the memo
    // shows through.
    if (memo.fill.isValid() && memo.fill.alpha() > 0)
        style += QStringLiteral("background:%1;").arg(Css(memo.fill));
    const FrameLines& frame = memo.frame;
    // Once one side is framed all four are written, the absent ones as "none".
    if (frame.left || frame.top || frame.right || frame.bottom)
        style += QStringLiteral("border-left:%1;border-top:%2;border-right:%3;border-bottom:%4;")
                     .arg(Border(frame.left, frame), Border(frame.top, frame), Border(frame.right, frame),
                          Border(frame.bottom, frame));
    const Qt::Alignment align = memo.alignment;
    // The flags are tested in order, and a memo with no horizontal flag is left-aligned.
    style += QStringLiteral("text-align:%1;")
                 .arg(align & Qt::AlignRight         ? QStringLiteral("right")
                          : align & Qt::AlignHCenter ? QStringLiteral("center")
                          : align & Qt::AlignJustify ? QStringLiteral("justify")
                                                     : QStringLiteral("left"));
    // In a flex column the main axis runs downwards, so justify-content does the vertical
    // alignment. The default is the top.
    style += QStringLiteral("justify-content:%1;")
                 .arg(align & Qt::AlignBottom        ? QStringLiteral("flex-end")
                          : align & Qt::AlignVCenter ? QStringLiteral("center")
                                                     : QStringLiteral("flex-start"));
    // Both values keep line breaks and repeated spaces. Only pre-wrap also breaks lines that are
    // too long for the box.
    style += memo.wordWrap ? QStringLiteral("white-space:pre-wrap;") : QStringLiteral("white-space:pre;");
    // Style and text go in through one arg() call, so a "%2" typed in the memo stays text and is
    // not taken for a placeholder.
    return QStringLiteral("<div class=\"m\" style=\"%1\"><span>%2</span></div>\n")
        .arg(style, memo.text.toHtmlEscaped());
}

// The image is encoded as PNG in memory and embedded as base64, which turns every 3 bytes into 4
// characters. A single arg() call keeps percent signs in the picture's name from being replaced.
QString PictureHtml(const PreparedPicture& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.image.save(&buffer, "PNG");
    return QStringLiteral("<img style=\"left:%1;top:%2;width:%3;height:%4;object-fit:%5\" alt=\"%6\" "
                          "src=\"data:image/png;base64,%7\">\n")
        .arg(Mm(picture.rect.left()), Mm(picture.rect.top()), Mm(picture.rect.width()),
             Mm(picture.rect.height()),
             picture.keepAspect ? QStringLiteral("contain") : QStringLiteral("fill"),
             picture.name.toHtmlEscaped(), QString::fromLatin1(png.toBase64()));
}

// Coordinates, width and dash lengths carry no unit because the SVG's viewBox makes one unit a
// millimetre: "2 1" is a 2 mm dash and a 1 mm gap. Styles other than dash and dot come out solid.
QString LineHtml(const PreparedLine& line)
{
    const QString dash = line.style == Qt::DashLine ? QStringLiteral(" stroke-dasharray=\"2 1\"")
        : line.style == Qt::DotLine                 ? QStringLiteral(" stroke-dasharray=\"0.5 0.5\"")
                                                    : QString();
    return QStringLiteral(
               "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"%7/>\n")
        .arg(line.from.x())
        .arg(line.from.y())
        .arg(line.to.x())
        .arg(line.to.y())
        .arg(Css(line.color))
        .arg(line.widthMm)
        .arg(dash);
}

// Lines are gathered apart from the other objects and appended as one SVG, so they are drawn over
// the memos and pictures whatever their order in the bands.
QString PageHtml(const PreparedPage& page, int number, const QString& pageName,
                 const HtmlExportOptions& options)
{
    QString objects, lines;
    for (const PreparedBand& band : page.bands)
        for (const PreparedObject& object : band.objects) {
            if (const auto* memo = std::get_if<PreparedMemo>(&object))
                objects += MemoHtml(*memo);
            else if (const auto* picture = std::get_if<PreparedPicture>(&object)) {
                // A null image has nothing to encode, so it is left out like pictures that are
                // switched off.
                if (options.pictures && !picture->image.isNull())
                    objects += PictureHtml(*picture);
            } else if (const auto* line = std::get_if<PreparedLine>(&object))
                lines += LineHtml(*line);
        }
    // Lines share one drawing in the page's millimetre coordinates.
    if (!lines.isEmpty())
        objects += QStringLiteral(
                       "<svg viewBox=\"0 0 %1 %2\" style=\"left:0;top:0;width:%3;height:%4\">\n%5</svg>\n")
                       .arg(page.paperSize.width())
                       .arg(page.paperSize.height())
                       .arg(Mm(page.paperSize.width()), Mm(page.paperSize.height()), lines);
    // The objects are inserted by the last arg() call. Any later call would also replace percent
    // sequences inside the memo texts.
    return QStringLiteral(
               "<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3;page:%4\">\n%5</div>\n")
        .arg(number)
        .arg(Mm(page.paperSize.width()), Mm(page.paperSize.height()), pageName, objects);
}

} // namespace

QString ReportHtml(const PreparedReport& report, const std::vector<int>& pages,
                   const HtmlExportOptions& options)
{
    QString html;
    WriteReportHtml(report, pages, options, [&html](const QString& piece) { html += piece; });
    return html;
}

// Calls write once for the head, once for each page and once for the closing tags, in that order;
// the pieces form a valid document only when all are kept.
void WriteReportHtml(const PreparedReport& report, const std::vector<int>& pages,
                     const HtmlExportOptions& options, const std::function<void(const QString&)>& write)
{
    QMap<QString, QString> pageNames;
    // Has to run before the first write: the rules belong in the head, and it fills pageNames for
    // the page loop.
    const QString pageRules = PageRules(report, pages, pageNames);
    // lang makes browsers pick Traditional Chinese glyph forms for the fallback families.
    write(QStringLiteral(
              "<!DOCTYPE html>\n<html lang=\"zh-Hant\">\n<head>\n<meta "
              "charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
              "body{background:#808080;margin:0;padding:8px}\n"
              ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 8px auto}\n"
              ".page>*{position:absolute;box-sizing:border-box;margin:0}\n"
              ".m{display:flex;flex-direction:column;overflow:hidden;padding:%2 %3;line-height:1.2}\n"
              "%4"
              "@media print{body{background:none;padding:0}.page{margin:0;break-after:page}"
              ".page:last-child{break-after:auto}}\n"
              "</style>\n</head>\n<body>\n")
              .arg((options.title.isEmpty() ? report.name : options.title).toHtmlEscaped(), Mm(kMemoGapYMm),
                   Mm(kMemoGapXMm), pageRules));
    // The id uses the page's number in the report, not its place in the export: exporting "5-6"
    // gives page5 and page6.
    for (int page : pages)
        write(PageHtml(*report.pages[size_t(page)], page + 1,
                       pageNames.value(PaperSizeCss(report.pages.Paper(size_t(page)).paperSize)), options));
    write(QStringLiteral("</body>\n</html>\n"));
}

QString ExportHtml(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                   const HtmlExportOptions& options)
{
    // The range is checked before the stream opens, so a bad one raises without creating any file.
    const std::vector<int> pages = PagesToExport(pageRange, int(report.pages.size()));
    const QString target = ExportTarget(fileName, QStringLiteral("html"));
    ExportStream out(target);
    WriteReportHtml(report, pages, options, [&out](const QString& piece) { out.Write(piece); });
    // If anything throws before this point, the stream's staged file is removed and an existing
    // target stays as it was.
    out.Commit();
    return target;
}

} // namespace kx::report
