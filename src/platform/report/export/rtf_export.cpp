/*
 * Writes chosen report pages as one RTF document, each page in a section of its own. Depending on
 * the encoding option, a page becomes frames fixed at paper coordinates (PositionalPage) or
 * ordinary paragraphs with tab stops and spacing that imitate the paper (FlowingPage). Both enter
 * their fonts and colours in a shared RtfTables while they build the page, so WriteReportRtf makes
 * all pages first, then writes the header with the tables, then copies the pages behind it. One
 * shape counter runs through all pages, so drawn lines keep distinct ids.
 */
#include "platform/report/export/rtf_export.h"

#include "platform/report/export/export_error.h"
#include "platform/report/export/export_file.h"
#include "platform/report/export/page_range.h"
#include "platform/report/export/rtf_text.h"
#include "platform/report/export/text_rows.h"
#include "platform/report/render/page_renderer.h"

#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace kx::report {

namespace {

QByteArray N(int value) { return QByteArray::number(value); }

// Paper size and margins are set per section, so pages of different formats can share a document.
// The first section has no "\sect", which would end an empty section before it. Lengths go from
// millimetres to twips (1/1440 inch): 210 mm is about 11906.
QByteArray SectionStart(const PreparedPage& page, bool first)
{
    QByteArray section = first ? QByteArray("\\sectd") : QByteArray("\\sect\\sectd");
    section += "\\sbkpage\\pgwsxn" + N(Twips(page.paperSize.width())) + "\\pghsxn"
        + N(Twips(page.paperSize.height())) + "\\marglsxn" + N(Twips(page.leftMargin)) + "\\margrsxn"
        + N(Twips(page.rightMargin)) + "\\margtsxn" + N(Twips(page.topMargin)) + "\\margbsxn"
        + N(Twips(page.bottomMargin));
    if (page.landscape)
        section += "\\lndscpsxn";
    return section + '\n';
}

// Right is tested before centre and centre before justify. Without a horizontal flag the text is
// left-aligned; vertical flags are handled by SpaceBefore.
QByteArray Alignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return "\\qr";
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

// A line as a drawn shape placed on the page (page-relative, in front of the text).
QByteArray LineShape(const PreparedLine& line, int id)
{
    // A line may have been drawn in either direction, but a shape's box needs left <= right and
    // top <= bottom. The direction survives only as `rising`: from (10, 50) to (40, 20) the
    // product is 30 * -30, negative, so the shape is flipped.
    const double left = std::min(line.from.x(), line.to.x()), right = std::max(line.from.x(), line.to.x());
    const double top = std::min(line.from.y(), line.to.y()), bottom = std::max(line.from.y(), line.to.y());
    // The shape runs from its box's top-left to bottom-right unless flipped.
    const bool rising = (line.to.x() - line.from.x()) * (line.to.y() - line.from.y()) < 0;
    const QColor color = line.color.isValid() ? line.color : QColor(Qt::black);
    // Styles not listed, such as DashDotDotLine, come out as solid.
    const int dashing = line.style == Qt::DashLine ? 1
        : line.style == Qt::DotLine                ? 2
        : line.style == Qt::DashDotLine            ? 3
                                                   : 0;
    auto property = [](const char* name, const QByteArray& value) {
        return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
    };
    // Shape type 20 is a straight line. The colour is packed with red in the lowest byte, so pure
    // red is 255 and pure blue 16711680. The width is in EMU, 12700 to the point: half a point
    // gives 6350.
    return "{\\shp{\\*\\shpinst\\shpleft" + N(Twips(left)) + "\\shptop" + N(Twips(top)) + "\\shpright"
        + N(Twips(right)) + "\\shpbottom" + N(Twips(bottom))
        + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz"
        + N(id) + "\\shplid" + N(1025 + id) + property("shapeType", "20")
        + property("fFlipV", rising ? "1" : "0")
        + property("lineColor", N(color.red() | (color.green() << 8) | (color.blue() << 16)))
        + property("lineWidth", N(int(std::lround(MmToPoints(line.widthMm) * 12700))))
        + property("lineDashing", N(dashing)) + property("fLine", "1") + "}}\n";
}

// Space above the text that puts it at the memo's vertical alignment.
int SpaceBefore(const PreparedMemo& memo)
{
    // Top alignment, or none, needs no extra space.
    if (!(memo.alignment & (Qt::AlignVCenter | Qt::AlignBottom)))
        return 0;
    // pointSizeF is not positive for a font sized in pixels; 9 points stand in for it.
    const double points = memo.font.pointSizeF() > 0 ? memo.font.pointSizeF() : 9.0;
    const double textMm = PointsToMm(points * 1.2) * (memo.text.count(QLatin1Char('\n')) + 1);
    // What the memo's height leaves after both gaps and the text, with 1.2 times the font size per
    // line. With 4 mm left, bottom alignment puts 4 mm above the text and centring 2 mm. Text
    // taller than the memo gives 0, not a negative space.
    const double free = std::max(0.0, memo.rect.height() - 2 * kMemoGapYMm - textMm);
    return Twips(memo.alignment & Qt::AlignBottom ? free : free / 2);
}

QByteArray FrameBorders(const FrameLines& frame, RtfTables& tables)
{
    QByteArray borders;
    // The width is kept between 1 and 75 twips, so a hairline does not round to nothing and a
    // thick line stays within what \brdrw takes. The colour is entered in the table even when no
    // side is drawn.
    const QByteArray line = "\\brdrs\\brdrw" + N(std::clamp(Twips(frame.widthMm), 1, 75)) + "\\brdrcf"
        + N(tables.Color(frame.color)) + "\\brsp0";
    if (frame.top)
        borders += "\\brdrt" + line;
    if (frame.left)
        borders += "\\brdrl" + line;
    if (frame.bottom)
        borders += "\\brdrb" + line;
    if (frame.right)
        borders += "\\brdrr" + line;
    return borders;
}

// Position and size of a paragraph frame, measured from the paper's edge and not from the margins.
// Width and height are at least 1 twip, because 0 would mean automatic size.
QByteArray FramePosition(const QRectF& rect)
{
    // Negative height: exactly this tall, as the memo is on paper.
    return "\\pvpg\\phpg\\posx" + N(Twips(rect.left())) + "\\posy" + N(Twips(rect.top())) + "\\absw"
        + N(std::max(1, Twips(rect.width()))) + "\\absh-" + N(std::max(1, Twips(rect.height())))
        + "\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
}

QByteArray MemoFrame(const PreparedMemo& memo, RtfTables& tables)
{
    const bool framed = memo.frame.left || memo.frame.top || memo.frame.right || memo.frame.bottom;
    const bool filled = memo.fill.isValid() && memo.fill.alpha() > 0;
    // A memo with nothing to see gives no frame at all. A fully transparent fill counts as no
    // fill.
    if (memo.text.isEmpty() && !framed && !filled)
        return {};
    // The space before the text joins the vertical alignment and the top gap, since the frame
    // itself stays at the memo's full rectangle. The outer braces keep the paragraph's settings
    // from reaching the next one.
    QByteArray paragraph = "{\\pard\\plain" + FramePosition(memo.rect) + "\\li" + N(Twips(kMemoGapXMm))
        + "\\ri" + N(Twips(kMemoGapXMm)) + "\\sb" + N(SpaceBefore(memo) + Twips(kMemoGapYMm)) + "\\sa0"
        + Alignment(memo.alignment) + FrameBorders(memo.frame, tables);
    if (filled)
        paragraph += "\\cbpat" + N(tables.Color(memo.fill));
    return paragraph + '{' + RtfCharFormat(memo.font, memo.color, tables) + RtfText(memo.text) + "}\\par}\n";
}

// The rectangle a picture really covers: with keepAspect, the largest one of its proportions,
// centred in the memo's place. An image of 200 x 100 pixels in a 50 x 50 mm rectangle becomes 50 x
// 25 mm, 12.5 mm below the top.
QRectF PictureBox(const PreparedPicture& picture)
{
    if (!picture.keepAspect || picture.image.isNull())
        return picture.rect;
    const QSizeF fitted = QSizeF(picture.image.size()).scaled(picture.rect.size(), Qt::KeepAspectRatio);
    return QRectF(picture.rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

// "\sl0" leaves the line height automatic, so the line grows to the picture. The caller has to
// leave out null images.
QByteArray PictureFrame(const PreparedPicture& picture)
{
    const QRectF box = PictureBox(picture);
    return "{\\pard\\plain" + FramePosition(box) + "\\sb0\\sa0\\sl0 " + RtfPicture(picture.image, box.size())
        + "\\par}\n";
}

// Collects one kind of object in band order. The pointers lead into `page`, so they are valid only
// as long as the page is.
template <typename T>
std::vector<const T*> ObjectsOf(const PreparedPage& page)
{
    std::vector<const T*> objects;
    for (const PreparedBand& band : page.bands)
        for (const PreparedObject& object : band.objects)
            if (const auto* typed = std::get_if<T>(&object))
                objects.push_back(typed);
    return objects;
}

// An ordinary paragraph of next to no height (kAnchorTwips). Word processors anchor positioned
// frames to the paragraph that follows them; without one in the page's own section a page's
// frames move on to the next page.
constexpr char kAnchorParagraph[] = "{\\pard\\plain\\fs2\\sl-20\\slmult0 \\par}\n";
// Must equal the "\sl-20" of the anchor paragraphs, an exact height of 20 twips: FlowingPage
// subtracts it from the room on the page.
constexpr int kAnchorTwips = 20;

// Lines of a page, anchored to one small paragraph at the page's start.
QByteArray LineShapes(const PreparedPage& page, int& shapeId)
{
    // The id is raised before use and carried on by the caller, so numbers go on from page to
    // page. A page without lines gives an empty result, which FlowingPage takes to mean that no
    // anchor paragraph uses up space.
    QByteArray shapes;
    for (const PreparedLine* line : ObjectsOf<PreparedLine>(page))
        shapes += LineShape(*line, ++shapeId);
    return shapes.isEmpty() ? shapes : "{\\pard\\plain\\fs2\\sl-20\\slmult0 " + shapes + "\\par}\n";
}

// Lines come first, then memos and pictures in band order. The options for lines and pictures play
// no part in this layout.
QByteArray PositionalPage(const PreparedPage& page, int& shapeId, RtfTables& tables)
{
    QByteArray body = LineShapes(page, shapeId);
    for (const PreparedBand& band : page.bands)
        for (const PreparedObject& object : band.objects) {
            if (const auto* memo = std::get_if<PreparedMemo>(&object))
                body += MemoFrame(*memo, tables);
            else if (const auto* picture = std::get_if<PreparedPicture>(&object)) {
                if (!picture->image.isNull())
                    body += PictureFrame(*picture);
            }
        }
    return body + kAnchorParagraph;
}

// One paragraph for a line of text: a tab stop per memo, the memo's lines under each other.
QByteArray RowParagraph(const TextRow& row, const PreparedPage& page, int spaceBefore, int roomTwips,
                        int& heightTwips, RtfTables& tables)
{
    // The map keeps the stops in ascending order, as they are written, and holds one stop per
    // position: when two memos fall on the same twip, the first one's kind stays. `memoStops` runs
    // parallel to `row.memos` and tells the second half which stop each memo uses.
    std::map<int, QByteArray> stops; // position -> kind
    std::vector<int> memoStops;
    for (const PreparedMemo* memo : row.memos) {
        const double left = memo->rect.left() - page.leftMargin;
        int position = Twips(left);
        QByteArray kind;
        // The stop lies where the text is aligned: a right-aligned memo's right edge less the gap,
        // or a centred memo's middle. A left-aligned memo uses its left edge.
        if (memo->alignment & Qt::AlignRight) {
            position = Twips(memo->rect.right() - page.leftMargin - kMemoGapXMm);
            kind = "\\tqr";
        } else if (memo->alignment & Qt::AlignHCenter) {
            position = Twips(memo->rect.center().x() - page.leftMargin);
            kind = "\\tqc";
        }
        // Tab stops count from the left margin, so a memo that begins to the left of it is moved
        // to the margin.
        position = std::max(0, position);
        memoStops.push_back(position);
        // Left-aligned text at the margin needs no stop, as the paragraph starts there. With a 10
        // mm margin, a memo at 10 mm gets none and one at 35 mm gets a stop at about 1417 twips.
        if (position > 0 || !kind.isEmpty())
            stops.emplace(position, kind);
    }
    qsizetype lineCount = 1;
    double largestPoints = 1;
    for (const PreparedMemo* memo : row.memos) {
        lineCount = std::max(lineCount, memo->text.count(QLatin1Char('\n')) + 1);
        largestPoints = std::max(largestPoints, memo->font.pointSizeF() > 0 ? memo->font.pointSizeF() : 9.0);
    }
    // Exact line heights keep the rows where they were on paper, unless the text needs more; a
    // row never reaches past the page's printable bottom (`roomTwips` from its top), or the word
    // processor would start another page for it.
    const int textLine = Twips(PointsToMm(largestPoints * 1.2));
    // The row's height is shared among its lines, but never below what the largest font needs. A
    // 12 mm row with two lines gives 340 twips per line, above the 240 of a 10 point font. With
    // only 600 twips of room this falls to 300; with 400 it stops at 240, and the row is then
    // taller than its room.
    int lineTwips = std::max(Twips((row.bottom - row.top) / double(lineCount)), textLine);
    if (lineTwips * lineCount > roomTwips)
        lineTwips = std::max(textLine, roomTwips / int(lineCount));
    // The height given back leaves out `spaceBefore`, which the caller adds itself.
    heightTwips = lineTwips * int(lineCount);
    QByteArray paragraph = "\\pard\\plain\\ql\\sb" + N(spaceBefore) + "\\sa0\\sl-" + N(lineTwips)
        + "\\slmult0";
    for (const auto& [position, kind] : stops)
        paragraph += kind + "\\tx" + N(position);
    paragraph += ' ';

    // The memos are set side by side, so the text goes line by line across all of them: the first
    // line of each memo, a line break, then the second of each.
    for (qsizetype line = 0; line < lineCount; ++line) {
        if (line > 0)
            paragraph += "\\line ";
        for (size_t i = 0; i < row.memos.size(); ++i) {
            const PreparedMemo& memo = *row.memos[i];
            // The tab is written even when this memo has no text on this line; otherwise the memos
            // to its right would slip to an earlier stop.
            if (stops.count(memoStops[i]))
                paragraph += "\\tab ";
            const QString text =
                QString(memo.text).remove(QLatin1Char('\r')).section(QLatin1Char('\n'), int(line), int(line));
            if (!text.isEmpty())
                paragraph += '{' + RtfCharFormat(memo.font, memo.color, tables) + RtfText(text) + '}';
        }
    }
    return paragraph + "\\par\n";
}

QByteArray FlowingPage(const PreparedPage& page, const RtfExportOptions& options, int& shapeId,
                       RtfTables& tables)
{
    QByteArray body = options.lines ? LineShapes(page, shapeId) : QByteArray();
    // Rows and pictures in reading order, each after the space that separates it on paper.
    struct Item {
        double top;
        const TextRow* row;
        const PreparedPicture* picture;
    };
    const std::vector<TextRow> rows = TextRowsOf(page);
    std::vector<Item> items;
    for (const TextRow& row : rows)
        items.push_back({row.top, &row, nullptr});
    if (options.pictures)
        for (const PreparedPicture* picture : ObjectsOf<PreparedPicture>(page))
            if (!picture->image.isNull())
                items.push_back({PictureBox(*picture).top(), nullptr, picture});
    // Stable, so a row and a picture with the same top keep the order they were added in, the row
    // first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.top < b.top; });

    // Positions are kept in whole twips from the paper's top, so that rounding never adds up to
    // more than the page holds.
    int cursor = Twips(page.topMargin) + (body.isEmpty() ? 0 : kAnchorTwips);
    const int bottom = Twips(page.paperSize.height() - page.bottomMargin);
    for (const Item& item : items) {
        // Items that overlap on paper cannot do so in running text: one that starts above the
        // cursor follows directly, without space.
        int spaceBefore = std::max(0, Twips(item.top) - cursor);
        if (item.row) {
            int height = 0;
            QByteArray paragraph = RowParagraph(*item.row, page, spaceBefore, bottom - cursor - spaceBefore,
                                                height, tables);
            // A row that would pass the bottom gives up space above it and is built again with the
            // room gained. With bottom 16000, cursor 15500, space 300 and height 240 the row would
            // end at 16040; the space becomes 260 and it ends at 16000.
            if (cursor + spaceBefore + height > bottom && spaceBefore > 0) {
                spaceBefore = std::max(0, bottom - cursor - height);
                paragraph = RowParagraph(*item.row, page, spaceBefore, bottom - cursor - spaceBefore, height,
                                         tables);
            }
            body += paragraph;
            cursor += spaceBefore + height;
        } else {
            const QRectF box = PictureBox(*item.picture);
            // The line's height is limited to the room left on the page, but stays at least 1
            // twip: 0 would mean automatic height.
            const int height = std::min(Twips(box.height()), std::max(1, bottom - cursor - spaceBefore));
            body += "\\pard\\plain\\ql\\li" + N(std::max(0, Twips(box.left() - page.leftMargin))) + "\\sb"
                + N(spaceBefore) + "\\sa0\\sl-" + N(height) + "\\slmult0 "
                + RtfPicture(item.picture->image, box.size()) + "\\par\n";
            cursor += spaceBefore + height;
        }
    }
    return body;
}

} // namespace

// `pages` must not be empty, since the document's default paper comes from its first entry. The
// function writes to `out` but leaves the commit to its caller.
void WriteReportRtf(const PreparedReport& report, const std::vector<int>& pages,
                    const RtfExportOptions& options, ExportStream& out)
{
    // The font and colour tables come first in the file but are known only after the last page:
    // the pages wait in a private temporary file, not in memory.
    QTemporaryFile body;
    // Built at the moment of failure, so the message carries the temporary file's current error.
    const auto failed = [&body] {
        return ExportError(QStringLiteral(u"無法寫入暫存檔 %1: %2").arg(body.fileName(), body.errorString()));
    };
    if (!body.open())
        throw failed();
    RtfTables tables;
    tables.Color(Qt::black);
    int shapeId = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        // `page` and the pointers taken from it refer to what `held` gives access to, so `held`
        // has to last for the whole pass.
        const PageRef held = report.pages[size_t(pages[i])];
        const PreparedPage& page = *held;
        const QByteArray piece = SectionStart(page, i == 0)
            + (options.encoding == RtfEncoding::PositionalAccuracy
                   ? PositionalPage(page, shapeId, tables)
                   : FlowingPage(page, options, shapeId, tables));
        if (body.write(piece) != piece.size())
            throw failed();
    }
    const PreparedPage& first = report.pages.Paper(size_t(pages.front()));
    QByteArray document = "{\\rtf1\\ansi\\ansicpg950\\deff0\\uc1\n" + tables.FontTable() + '\n'
        + tables.ColorTable() + '\n';
    if (!report.name.isEmpty())
        document += "{\\info{\\title " + RtfText(report.name) + "}}\n";
    // Document-wide defaults from the first exported page; each section then sets its own values.
    document += "\\paperw" + N(Twips(first.paperSize.width())) + "\\paperh"
        + N(Twips(first.paperSize.height())) + "\\margl" + N(Twips(first.leftMargin)) + "\\margr"
        + N(Twips(first.rightMargin)) + "\\margt" + N(Twips(first.topMargin)) + "\\margb"
        + N(Twips(first.bottomMargin)) + (first.landscape ? "\\landscape" : "") + "\\viewkind1\n";
    out.Write(document);
    // Buffered output has to reach the file before it is read again from the start.
    if (!body.flush() || !body.seek(0))
        throw failed();
    // Copied in pieces of at most 1 MiB, so memory use does not grow with the report. An empty
    // piece before the end is a read error and would otherwise loop forever.
    while (!body.atEnd()) {
        const QByteArray piece = body.read(1024 * 1024);
        if (piece.isEmpty())
            throw failed();
        out.Write(piece);
    }
    // Closes the group that "{\rtf1" opened in the header.
    out.Write(QByteArray("}\n"));
}

// The page range and target name are settled before the output is opened. Commit comes last, so an
// exception on the way leaves the output uncommitted.
QString ExportRtf(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                  const RtfExportOptions& options)
{
    const std::vector<int> pages = PagesToExport(pageRange, int(report.pages.size()));
    const QString target = ExportTarget(fileName, QStringLiteral("rtf"));
    ExportStream out(target);
    WriteReportRtf(report, pages, options, out);
    out.Commit();
    return target;
}

} // namespace kx::report
