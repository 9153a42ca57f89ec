/*
 * Writes the chosen pages to a single worksheet through libxlsxwriter. LayoutSheet first maps the
 * pages to rows, columns, cells, lines and pictures; ExportXlsx then sets the grid's sizes, writes
 * the memo cells, fills in cells that carry only lines, and places the pictures. FormatCache gives
 * cells that look alike one shared format. Library errors passed to Check become ExportError, and
 * the staged file is committed only after the workbook has closed without error.
 */
#include "platform/report/export/xlsx_export.h"

#include "platform/report/export/excel_number_format.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/export_file.h"
#include "platform/report/export/page_range.h"
#include "platform/report/export/xlsx_layout.h"
#include "platform/report/render/page_renderer.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>
#include <set>

namespace kx::report {

namespace {

constexpr double kPixelsPerMm = 96.0 / 25.4; // spreadsheet pixels at 100 %

double Inches(double mm) { return mm / kMmPerInch; }

// Spreadsheet colours have no alpha, so it is masked off; an invalid colour becomes black.
lxw_color_t Rgb(const QColor& color) { return lxw_color_t(color.isValid() ? (color.rgb() & 0xFFFFFF) : 0); }

// Maps a width in millimetres to the few line styles a cell border offers. A solid line of 0.5 mm
// is medium and one of 0.7 mm thick; dashed lines know two weights, with dash-dot pens counted as
// dashed, and dotted lines one. Callers test for a width above 0 first, since a width of 0 would
// still give a thin line here.
uint8_t BorderStyle(double widthMm, Qt::PenStyle pen = Qt::SolidLine)
{
    if (pen == Qt::DashLine || pen == Qt::DashDotLine || pen == Qt::DashDotDotLine)
        return widthMm >= 0.4 ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    if (pen == Qt::DotLine)
        return LXW_BORDER_DOTTED;
    return widthMm >= 0.7 ? LXW_BORDER_THICK : widthMm >= 0.4 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
}

// The memo's own frame, with the report's lines along the cell's sides where it has none.
XlsxCellBorders CellBorders(const PreparedMemo* memo, const XlsxCellBorders& lines)
{
    // Starts from the report's lines and replaces each side on which the memo has a frame line, so
    // the frame wins even over a thicker line. Frame lines are solid.
    XlsxCellBorders borders = lines;
    if (!memo)
        return borders;
    const FrameLines& f = memo->frame;
    const XlsxBorder frame{f.widthMm, f.color, Qt::SolidLine};
    if (f.left)
        borders.left = frame;
    if (f.top)
        borders.top = frame;
    if (f.right)
        borders.right = frame;
    if (f.bottom)
        borders.bottom = frame;
    return borders;
}

// Uses the resulting style rather than the width, so lines of 0.2 and 0.3 mm, both thin, lead to
// the same format.
QString BorderKey(const XlsxBorder& b)
{
    return b.widthMm > 0 ? QStringLiteral("%1/%2").arg(BorderStyle(b.widthMm, b.style)).arg(b.color.name())
                         : QStringLiteral("-");
}

// Formats are shared between cells that look alike; the workbook owns them.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) { }

    // The format of a memo's cell, or of an empty cell that only carries lines (memo null).
    lxw_format* For(const PreparedMemo* memo, const QString& text, const std::optional<QString>& numberFormat,
                    const XlsxCellBorders& lines)
    {
        // The borders are merged before the key is built, so a line drawn by the frame and the
        // same line drawn by the report share one format.
        const XlsxCellBorders borders = CellBorders(memo, lines);
        const QString key = Key(memo, text, numberFormat, borders);
        if (auto found = formats_.constFind(key); found != formats_.constEnd())
            return *found;
        lxw_format* format = workbook_add_format(workbook_);
        if (memo)
            SetMemoLook(format, *memo, text);
        SetBorders(format, borders);
        // Without a number format the cell keeps the library's default, General.
        if (numberFormat) {
            const QByteArray pattern = numberFormat->toUtf8();
            format_set_num_format(format, pattern.constData());
        }
        formats_.insert(key, format);
        return format;
    }

private:
    static void SetMemoLook(lxw_format* format, const PreparedMemo& memo, const QString& text)
    {
        const QByteArray family = memo.font.family().toUtf8();
        format_set_font_name(format, family.constData());
        // A font sized in pixels reports a point size of -1 and gets 9 pt, the same default as in
        // the Word export.
        format_set_font_size(format, memo.font.pointSizeF() > 0 ? memo.font.pointSizeF() : 9.0);
        if (memo.font.bold())
            format_set_bold(format);
        if (memo.font.italic())
            format_set_italic(format);
        if (memo.font.underline())
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (memo.font.strikeOut())
            format_set_font_strikeout(format);
        format_set_font_color(format, Rgb(memo.color));
        const Qt::Alignment a = memo.alignment;
        // The library keeps horizontal and vertical alignment apart, so the second call doesn't
        // undo the first. Memos without a vertical flag go to the top, where a spreadsheet by
        // itself would put them at the bottom.
        format_set_align(format,
                         a & Qt::AlignRight         ? LXW_ALIGN_RIGHT
                             : a & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                             : a & Qt::AlignJustify ? LXW_ALIGN_JUSTIFY
                                                    : LXW_ALIGN_LEFT);
        format_set_align(format,
                         a & Qt::AlignBottom        ? LXW_ALIGN_VERTICAL_BOTTOM
                             : a & Qt::AlignVCenter ? LXW_ALIGN_VERTICAL_CENTER
                                                    : LXW_ALIGN_VERTICAL_TOP);
        // A spreadsheet shows a line break inside a cell only when wrapping is on, so a text with
        // breaks turns it on even if the memo doesn't wrap.
        if (memo.wordWrap || text.contains(QLatin1Char('\n')))
            format_set_text_wrap(format);
        // A fully transparent fill sets no pattern. Any other alpha is ignored, and the colour is
        // written as opaque.
        if (memo.fill.isValid() && memo.fill.alpha() > 0) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, Rgb(memo.fill));
        }
    }

    static void SetBorders(lxw_format* format, const XlsxCellBorders& b)
    {
        // Pairs each side with its two setters so that one loop serves all four. A side without
        // width is left untouched and has no border.
        const struct {
            const XlsxBorder& line;
            void (*setStyle)(lxw_format*, uint8_t);
            void (*setColour)(lxw_format*, lxw_color_t);
        } sides[] = {{b.left, format_set_left, format_set_left_color},
                     {b.top, format_set_top, format_set_top_color},
                     {b.right, format_set_right, format_set_right_color},
                     {b.bottom, format_set_bottom, format_set_bottom_color}};
        for (const auto& side : sides) {
            if (side.line.widthMm > 0) {
                side.setStyle(format, BorderStyle(side.line.widthMm, side.line.style));
                side.setColour(format, Rgb(side.line.color));
            }
        }
    }

    // Everything that For applies to a format has to be represented here; a property left out
    // would let cells that differ in it share the first one's look. The text itself stays out, as
    // only its line breaks affect the format. Cells without a memo are described by their borders
    // and number format alone.
    static QString Key(const PreparedMemo* memo, const QString& text,
                       const std::optional<QString>& numberFormat, const XlsxCellBorders& b)
    {
        QStringList parts{BorderKey(b.left), BorderKey(b.top), BorderKey(b.right), BorderKey(b.bottom),
                          numberFormat.value_or(QStringLiteral("@text"))};
        if (memo)
            parts << memo->font.toString() << memo->color.name(QColor::HexArgb)
                  << memo->fill.name(QColor::HexArgb) << QString::number(int(memo->alignment))
                  << QString::number(memo->wordWrap || text.contains(QLatin1Char('\n')));
        return parts.join(QLatin1Char('|'));
    }

    lxw_workbook* workbook_;
    QHash<QString, lxw_format*> formats_;
};

// Throws on any library error and names the target the user chose, not the staged path.
void Check(lxw_error error, const QString& target)
{
    if (error != LXW_NO_ERROR)
        throw ExportError(QStringLiteral(u"無法產生 Excel 檔 %1: %2")
                              .arg(QDir::toNativeSeparators(target), QString::fromUtf8(lxw_strerror(error))));
}

// Excel refuses the characters in this pattern, names over 31 characters, and an apostrophe at
// either end. "2024/05" becomes "202405". The apostrophe test follows the cut, because cutting can
// leave one at the end; a match removes every apostrophe in the name. If nothing remains, the
// sheet is called Sheet1.
QString SheetName(const PreparedReport& report, const XlsxExportOptions& options)
{
    QString name = options.sheetName.isEmpty() ? report.name : options.sheetName;
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    name.remove(forbidden);
    name = name.trimmed().left(31);
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name.remove(QLatin1Char('\''));
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// The report's lines along the outer sides of a cell range.
XlsxCellBorders LinesAround(const XlsxLayout& layout, const XlsxCell& cell)
{
    // A merged range gets one style per side, while the layout stores lines cell by cell. Each
    // side therefore takes the widest line found along it: pieces of 0.2 and 0.5 mm give 0.5 for
    // the whole side. On equal widths the first one found stays. Lines between cells inside the
    // range are not looked at.
    XlsxCellBorders lines;
    const auto take = [](XlsxBorder& into, const XlsxBorder& from) {
        if (from.widthMm > into.widthMm)
            into = from;
    };
    for (int c = cell.col; c <= cell.lastCol; ++c) {
        if (auto it = layout.borders.find({cell.row, c}); it != layout.borders.end())
            take(lines.top, it->second.top);
        if (auto it = layout.borders.find({cell.lastRow, c}); it != layout.borders.end())
            take(lines.bottom, it->second.bottom);
    }
    for (int r = cell.row; r <= cell.lastRow; ++r) {
        if (auto it = layout.borders.find({r, cell.col}); it != layout.borders.end())
            take(lines.left, it->second.left);
        if (auto it = layout.borders.find({r, cell.lastCol}); it != layout.borders.end())
            take(lines.right, it->second.right);
    }
    return lines;
}

void WriteCell(lxw_worksheet* sheet, const XlsxCell& cell, const XlsxCellBorders& lines, FormatCache& formats,
               const QString& target)
{
    const PreparedMemo& memo = *cell.memo;
    // A memo that took in a neighbour's text is no longer a plain number or date.
    const bool alone = cell.text == memo.text;
    // The value is tried as a number first, then as a date, and otherwise written as text. A
    // number whose format has no Excel counterpart is still written as a number, shown as General.
    const std::optional<double> number = alone ? ExportedNumber(memo) : std::nullopt;
    const std::optional<ExportedDate> date = alone && !number ? ExportedDateTime(memo) : std::nullopt;
    const std::optional<QString> numberFormat = number
        ? ExcelNumberFormat(memo.format).value_or(QStringLiteral("General"))
        : date ? std::optional<QString>(date->excelFormat)
               : std::optional<QString>();
    lxw_format* format = formats.For(&memo, cell.text, numberFormat, lines);
    // A cell holds at most 32767 characters; a longer text is cut rather than failing the export.
    const QByteArray text = QString(cell.text).remove(QLatin1Char('\r')).left(32767).toUtf8();
    const auto row = lxw_row_t(cell.row);
    const auto col = lxw_col_t(cell.col);
    // Merging has to come first: it writes an empty text into the top left cell, which the value
    // then replaces. In the other order the value would be lost. The test is needed because the
    // library refuses to merge a single cell.
    if (cell.lastRow > cell.row || cell.lastCol > cell.col)
        Check(worksheet_merge_range(sheet, row, col, lxw_row_t(cell.lastRow), lxw_col_t(cell.lastCol), "",
                                    format),
              target);
    if (number) {
        Check(worksheet_write_number(sheet, row, col, *number, format), target);
    } else if (date) {
        const QDate d = date->value.date();
        const QTime t = date->value.time();
        // Milliseconds become a fraction of the seconds: 30 s and 250 ms give 30.25.
        lxw_datetime when{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        Check(worksheet_write_datetime(sheet, row, col, &when, format), target);
    } else if (!text.isEmpty()) {
        // An empty text in a merged range needs no further write, as merging has already formatted
        // its cells. A single cell has to be written as a blank, or its fill and borders would be
        // missing.
        Check(worksheet_write_string(sheet, row, col, text.constData(), format), target);
    } else if (cell.lastRow == cell.row && cell.lastCol == cell.col) {
        Check(worksheet_write_blank(sheet, row, col, format), target);
    }
}

// Cells that no memo covers but a report line runs along: empty cells with those borders.
void WriteLineCells(lxw_worksheet* sheet, const XlsxLayout& layout, FormatCache& formats,
                    const QString& target)
{
    // Every cell of a merged range is entered, not just its first. A blank written inside a range
    // would replace the format set by the merge; the lines along such a range are already handled
    // by LinesAround.
    std::set<std::pair<int, int>> covered;
    for (const XlsxCell& cell : layout.cells)
        for (int r = cell.row; r <= cell.lastRow; ++r)
            for (int c = cell.col; c <= cell.lastCol; ++c)
                covered.insert({r, c});
    for (const auto& [at, lines] : layout.borders)
        if (!covered.count(at))
            Check(worksheet_write_blank(sheet, lxw_row_t(at.first), lxw_col_t(at.second),
                                        formats.For(nullptr, QString(), std::nullopt, lines)),
                  target);
}

void InsertPicture(lxw_worksheet* sheet, const XlsxPicture& placed, std::vector<QByteArray>& keep,
                   const QString& target)
{
    QImage image = placed.picture->image.convertToFormat(QImage::Format_ARGB32);
    // 96 dpi in the file: the library sizes pictures by their resolution.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QRectF box = placed.rect;
    // The picture is fitted into its box and centred: a square image in a box of 40 by 20 mm
    // becomes 20 by 20, and its left edge moves 10 mm to the right.
    if (placed.picture->keepAspect) {
        const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        box = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    keep.push_back(png); // the library reads the buffer when the workbook is closed

    lxw_image_options options{};
    // Offsets run from the corner of the anchor cell. The layout's offset covers the placed box,
    // and the difference of the left edges adds the shift from centring.
    options.x_offset = int32_t(
        std::lround((placed.xOffsetMm + box.left() - placed.rect.left()) * kPixelsPerMm));
    options.y_offset = int32_t(
        std::lround((placed.yOffsetMm + box.top() - placed.rect.top()) * kPixelsPerMm));
    // The scale is the wanted size over the image's own size at 96 dpi: an image 200 pixels wide
    // shown at 25.4 mm needs 96 pixels, a scale of 0.48.
    options.x_scale = box.width() * kPixelsPerMm / image.width();
    options.y_scale = box.height() * kPixelsPerMm / image.height();
    options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    Check(worksheet_insert_image_buffer_opt(sheet, lxw_row_t(placed.row), lxw_col_t(placed.col),
                                            reinterpret_cast<const unsigned char*>(keep.back().constData()),
                                            size_t(keep.back().size()), &options),
          target);
}

void PageSettings(lxw_worksheet* sheet, const PreparedPage& page, const XlsxLayout& layout, int zoom)
{
    // Paper codes 1 to 18 are the same in both worlds; other papers stay the printer's default.
    if (page.paperCode >= 1 && page.paperCode <= 18)
        worksheet_set_paper(sheet, uint8_t(page.paperCode));
    if (page.landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    worksheet_set_margins(sheet, Inches(page.leftMargin), Inches(page.rightMargin), Inches(page.topMargin),
                          Inches(page.bottomMargin));
    // Excel accepts zoom values from 10 to 400 percent, so others are brought to the nearest end.
    worksheet_set_zoom(sheet, uint16_t(std::clamp(zoom, 10, 400)));
    worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
    // One page wide, as many pages tall as it takes: the columns add up to the printable width,
    // but a spreadsheet's own column rounding must not push the last column onto extra sheets.
    worksheet_fit_to_pages(sheet, 1, 0);
    // The library takes a list ended by 0, so a first row of 0 is skipped: it would cut the list
    // short. First rows 0, 40 and 85 give 40, 85, 0. Excel allows 1023 breaks per sheet, and page
    // starts beyond that are left out.
    std::vector<lxw_row_t> breaks;
    for (size_t i = 1; i < layout.pageFirstRows.size() && breaks.size() < 1023; ++i)
        if (layout.pageFirstRows[i] > 0)
            breaks.push_back(lxw_row_t(layout.pageFirstRows[i]));
    if (!breaks.empty()) {
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    }
}

} // namespace

// The range and the layout are worked out before the workbook is created. The page list must not
// be empty, since its first entry supplies the paper, orientation and margins for the whole sheet.
QString ExportXlsx(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                   const XlsxExportOptions& options)
{
    const std::vector<int> pages = PagesToExport(pageRange, int(report.pages.size()));
    const QString target = ExportTarget(fileName, QStringLiteral("xlsx"));
    XlsxLayoutOptions layoutOptions;
    layoutOptions.pictures = options.pictures;
    const XlsxLayout layout = LayoutSheet(report, pages, layoutOptions);

    StagedFile staged(target);
    const QByteArray path = QFile::encodeName(staged.Path());
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw ExportError(QStringLiteral(u"無法產生 Excel 檔 %1").arg(QDir::toNativeSeparators(target)));
    // Closing is also what frees the workbook, so the guard does it when an exception leaves
    // early. It is declared after the staged file and so runs before that object is destroyed.
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> guard(workbook,
                                                                 [](lxw_workbook* w) { workbook_close(w); });
    const QByteArray sheetName = SheetName(report, options).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.constData());
    if (!sheet)
        throw ExportError(QStringLiteral(u"無法產生 Excel 檔 %1").arg(QDir::toNativeSeparators(target)));

    // A narrow column is kept at 1 pixel at least, because a width of 0 would hide it.
    for (size_t c = 0; c < layout.columnWidthsMm.size(); ++c)
        Check(worksheet_set_column_pixels(
                  sheet, lxw_col_t(c), lxw_col_t(c),
                  uint32_t(std::max(1L, std::lround(layout.columnWidthsMm[c] * kPixelsPerMm))), nullptr),
              target);
    for (size_t r = 0; r < layout.rowHeightsMm.size(); ++r)
        Check(worksheet_set_row(sheet, lxw_row_t(r), MmToPoints(layout.rowHeightsMm[r]), nullptr), target);

    FormatCache formats(workbook);
    // Memo cells and line cells draw on the same cache, so equal looks are shared across the whole
    // sheet.
    for (const XlsxCell& cell : layout.cells)
        WriteCell(sheet, cell, LinesAround(layout, cell), formats, target);
    WriteLineCells(sheet, layout, formats, target);
    std::vector<QByteArray> pictureData;
    pictureData.reserve(layout.pictures.size());
    for (const XlsxPicture& picture : layout.pictures)
        InsertPicture(sheet, picture, pictureData, target);
    PageSettings(sheet, report.pages.Paper(size_t(pages.front())), layout, options.zoom);

    // The guard lets go first, or the workbook would be closed twice. The library assembles the
    // file during this close, so errors in writing it appear only here, and Check keeps a failed
    // file from being committed.
    guard.release();
    Check(workbook_close(workbook), target);
    staged.Commit();
    return target;
}

} // namespace kx::report
