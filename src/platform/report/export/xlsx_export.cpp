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

namespace kx::report {

namespace {

constexpr double kPixelsPerMm = 96.0 / 25.4;   // spreadsheet pixels at 100 %

double Inches(double mm)
{
    return mm / kMmPerInch;
}

lxw_color_t Rgb(const QColor& color)
{
    return lxw_color_t(color.isValid() ? (color.rgb() & 0xFFFFFF) : 0);
}

uint8_t BorderStyle(double widthMm)
{
    return widthMm >= 0.7 ? LXW_BORDER_THICK : widthMm >= 0.4 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
}

// Formats are shared between cells that look alike; the workbook owns them.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* For(const PreparedMemo& memo, const QString& text, const std::optional<QString>& numberFormat)
    {
        const QString key = Key(memo, text, numberFormat);
        if (auto found = formats_.constFind(key); found != formats_.constEnd())
            return *found;
        lxw_format* format = workbook_add_format(workbook_);
        const QByteArray family = memo.font.family().toUtf8();
        format_set_font_name(format, family.constData());
        format_set_font_size(format, memo.font.pointSizeF() > 0 ? memo.font.pointSizeF() : 9.0);
        if (memo.font.bold()) format_set_bold(format);
        if (memo.font.italic()) format_set_italic(format);
        if (memo.font.underline()) format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (memo.font.strikeOut()) format_set_font_strikeout(format);
        format_set_font_color(format, Rgb(memo.color));
        const Qt::Alignment a = memo.alignment;
        format_set_align(format, a & Qt::AlignRight ? LXW_ALIGN_RIGHT : a & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                 : a & Qt::AlignJustify ? LXW_ALIGN_JUSTIFY : LXW_ALIGN_LEFT);
        format_set_align(format, a & Qt::AlignBottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                 : a & Qt::AlignVCenter ? LXW_ALIGN_VERTICAL_CENTER : LXW_ALIGN_VERTICAL_TOP);
        if (memo.wordWrap || text.contains(QLatin1Char('\n')))
            format_set_text_wrap(format);
        if (memo.fill.isValid() && memo.fill.alpha() > 0) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, Rgb(memo.fill));
        }
        const FrameLines& frame = memo.frame;
        const uint8_t style = BorderStyle(frame.widthMm);
        const lxw_color_t color = Rgb(frame.color);
        if (frame.left) { format_set_left(format, style); format_set_left_color(format, color); }
        if (frame.top) { format_set_top(format, style); format_set_top_color(format, color); }
        if (frame.right) { format_set_right(format, style); format_set_right_color(format, color); }
        if (frame.bottom) { format_set_bottom(format, style); format_set_bottom_color(format, color); }
        if (numberFormat) {
            const QByteArray pattern = numberFormat->toUtf8();
            format_set_num_format(format, pattern.constData());
        }
        formats_.insert(key, format);
        return format;
    }

private:
    static QString Key(const PreparedMemo& memo, const QString& text, const std::optional<QString>& numberFormat)
    {
        const FrameLines& f = memo.frame;
        return QStringList{memo.font.toString(), memo.color.name(QColor::HexArgb), memo.fill.name(QColor::HexArgb),
                           QString::number(int(memo.alignment)),
                           QString::number(memo.wordWrap || text.contains(QLatin1Char('\n'))),
                           QStringLiteral("%1%2%3%4/%5/%6").arg(f.left).arg(f.top).arg(f.right).arg(f.bottom)
                               .arg(BorderStyle(f.widthMm)).arg(f.color.name()),
                           numberFormat.value_or(QStringLiteral("@text"))}
            .join(QLatin1Char('|'));
    }

    lxw_workbook* workbook_;
    QHash<QString, lxw_format*> formats_;
};

void Check(lxw_error error, const QString& target)
{
    if (error != LXW_NO_ERROR)
        throw ExportError(QStringLiteral(u"無法產生 Excel 檔 %1: %2")
                              .arg(QDir::toNativeSeparators(target), QString::fromUtf8(lxw_strerror(error))));
}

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

void WriteCell(lxw_worksheet* sheet, const XlsxCell& cell, FormatCache& formats, const QString& target)
{
    const PreparedMemo& memo = *cell.memo;
    // A memo that took in a neighbour's text is no longer a plain number.
    const std::optional<double> number = cell.text == memo.text ? ExportedNumber(memo) : std::nullopt;
    const std::optional<QString> numberFormat =
        number ? ExcelNumberFormat(memo.format).value_or(QStringLiteral("General")) : std::optional<QString>();
    lxw_format* format = formats.For(memo, cell.text, numberFormat);
    // A cell holds at most 32767 characters; a longer text is cut rather than failing the export.
    const QByteArray text = QString(cell.text).remove(QLatin1Char('\r')).left(32767).toUtf8();
    const auto row = lxw_row_t(cell.row);
    const auto col = lxw_col_t(cell.col);
    if (cell.lastRow > cell.row || cell.lastCol > cell.col)
        Check(worksheet_merge_range(sheet, row, col, lxw_row_t(cell.lastRow), lxw_col_t(cell.lastCol), "", format),
              target);
    if (number)
        Check(worksheet_write_number(sheet, row, col, *number, format), target);
    else if (!text.isEmpty())
        Check(worksheet_write_string(sheet, row, col, text.constData(), format), target);
    else if (cell.lastRow == cell.row && cell.lastCol == cell.col)
        Check(worksheet_write_blank(sheet, row, col, format), target);
}

void InsertPicture(lxw_worksheet* sheet, const XlsxPicture& placed, std::vector<QByteArray>& keep,
                   const QString& target)
{
    QImage image = placed.picture->image.convertToFormat(QImage::Format_ARGB32);
    // 96 dpi in the file: the library sizes pictures by their resolution.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QRectF box = placed.rect;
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
    options.x_offset = int32_t(std::lround((placed.xOffsetMm + box.left() - placed.rect.left()) * kPixelsPerMm));
    options.y_offset = int32_t(std::lround((placed.yOffsetMm + box.top() - placed.rect.top()) * kPixelsPerMm));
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
    worksheet_set_zoom(sheet, uint16_t(std::clamp(zoom, 10, 400)));
    worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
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
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> guard(workbook, [](lxw_workbook* w) { workbook_close(w); });
    const QByteArray sheetName = SheetName(report, options).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.constData());
    if (!sheet)
        throw ExportError(QStringLiteral(u"無法產生 Excel 檔 %1").arg(QDir::toNativeSeparators(target)));

    for (size_t c = 0; c < layout.columnWidthsMm.size(); ++c)
        Check(worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c),
                                          uint32_t(std::max(1L, std::lround(layout.columnWidthsMm[c] * kPixelsPerMm))),
                                          nullptr),
              target);
    for (size_t r = 0; r < layout.rowHeightsMm.size(); ++r)
        Check(worksheet_set_row(sheet, lxw_row_t(r), MmToPoints(layout.rowHeightsMm[r]), nullptr), target);

    FormatCache formats(workbook);
    for (const XlsxCell& cell : layout.cells)
        WriteCell(sheet, cell, formats, target);
    std::vector<QByteArray> pictureData;
    pictureData.reserve(layout.pictures.size());
    for (const XlsxPicture& picture : layout.pictures)
        InsertPicture(sheet, picture, pictureData, target);
    PageSettings(sheet, report.pages[size_t(pages.front())], layout, options.zoom);

    guard.release();
    Check(workbook_close(workbook), target);
    staged.Commit();
    return target;
}

} // namespace kx::report
