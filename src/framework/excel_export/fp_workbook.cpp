/*
 * Writes the sheet to an xlsx file with libxlsxwriter. WriteWorkbook fills a staged file, asks
 * Formats for the shared format of each cell, closes the book and commits the staged file only if
 * no step reported an error. Library errors are carried in a variable until the book is closed,
 * because closing also frees it; then they become one exception.
 */
#include "framework/excel_export/fp_workbook.h"

#include "platform/report/export/export_error.h"
#include "platform/report/export/export_file.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

namespace kx {

namespace {

// The look of a cell; one workbook format serves every cell of the same look.
struct Look {
    QString numberFormat;
    THAlign align;
    bool wrap;
    bool top;
    double fontSize;
    QString fontName;
    bool operator==(const Look&) const = default;
};

// The defaulted equality picks up a new field by itself, but For and Find must be extended by
// hand, or the field would never reach the workbook.
size_t qHash(const Look& look, size_t seed = 0)
{
    return qHashMulti(seed, look.numberFormat, int(look.align), look.wrap, look.top, look.fontSize,
                      look.fontName);
}

class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) { }

    lxw_format* For(const FPCell& cell)
    {
        // Text cells get no number format, so they share a look with general numbers that match
        // otherwise.
        Look look{cell.isNumber ? cell.numberFormat : QString(),
                  cell.align,
                  cell.wrap,
                  cell.top,
                  cell.fontSize,
                  cell.fontName};
        // Neighbouring cells mostly look alike: compare with the last before hashing.
        if (last_ && look == lastLook_)
            return last_;
        // The local look is empty after the move, so the search uses the member.
        lastLook_ = std::move(look);
        last_ = Find(lastLook_);
        return last_;
    }

private:
    lxw_format* Find(const Look& look)
    {
        if (auto found = formats_.constFind(look); found != formats_.constEnd())
            return *found;
        // Properties left unset below keep the library's defaults.
        lxw_format* format = workbook_add_format(book_);
        if (!look.numberFormat.isEmpty())
            format_set_num_format(format, look.numberFormat.toUtf8().constData());
        if (look.align == THAlign::haRight)
            format_set_align(format, LXW_ALIGN_RIGHT);
        else if (look.align == THAlign::haCenter)
            format_set_align(format, LXW_ALIGN_CENTER);
        // Horizontal and vertical alignment are separate properties in the library, so this call
        // does not undo the one above.
        if (look.top)
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        if (look.wrap)
            format_set_text_wrap(format);
        if (look.fontSize > 0)
            format_set_font_size(format, look.fontSize);
        if (!look.fontName.isEmpty())
            format_set_font_name(format, look.fontName.toUtf8().constData());
        formats_.insert(look, format);
        return format;
    }

    // Borrowed; the book also owns the formats, so the pointers kept here end with workbook_close.
    lxw_workbook* book_;
    Look lastLook_{};
    lxw_format* last_ = nullptr;
    QHash<Look, lxw_format*> formats_;
};

// Reports the path the user chose, not the staged one, with the library's message on a second
// line.
[[noreturn]] void Fail(const QString& target, lxw_error error)
{
    throw report::ExportError(
        QStringLiteral(u"無法寫入檔案: %1\n%2")
            .arg(QDir::toNativeSeparators(target), QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

void WriteWorkbook(const FPSheet& sheet, const QString& path)
{
    report::StagedFile staged(path);
    const QByteArray stagedName = QFile::encodeName(staged.Path());
    // Rows go out in ascending order, so the sheet never needs to be held in memory.
    lxw_workbook_options options{LXW_TRUE, nullptr, LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(stagedName.constData(), &options);
    if (!book)
        Fail(path, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    // Without a worksheet the error is set at once, which skips both loops and leads straight to
    // closing.
    lxw_error error = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // The library takes widths in characters: 9200 becomes 35.9375.
    for (size_t c = 0; c < sheet.columnWidths.size() && !error; ++c)
        if (sheet.columnWidths[c] > 0)
            error = worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.columnWidths[c] / 256.0,
                                         nullptr);
    Formats formats(book);
    // Constant-memory mode flushes a row when a later one begins, so cells must arrive in
    // ascending rows, as SheetOf lists them.
    for (const FPCell& cell : sheet.cells) {
        if (error)
            break;
        lxw_format* format = formats.For(cell);
        if (cell.isNumber)
            error = worksheet_write_number(ws, lxw_row_t(cell.row), lxw_col_t(cell.col), cell.number, format);
        else
            error = worksheet_write_string(ws, lxw_row_t(cell.row), lxw_col_t(cell.col),
                                           cell.text.toUtf8().constData(), format);
    }
    // Called after an error too, to free the book. Closing also assembles the file, so its own
    // result counts; an earlier error takes precedence in the message.
    const lxw_error closed = workbook_close(book);
    if (error || closed)
        Fail(path, error ? error : closed);
    // Reached only without errors, since Fail throws.
    staged.Commit();
}

} // namespace kx
