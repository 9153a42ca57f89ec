#include "platform/report/export/csv_export.h"

#include "platform/report/export/export_file.h"
#include "platform/report/export/page_range.h"
#include "platform/report/export/text_rows.h"

#include <QRegularExpression>

#include <algorithm>

namespace kx::report {

namespace {

// The columns: left edges of memos closer than the tolerance are one column.
std::vector<double> ColumnEdges(std::vector<double> lefts, double tolerance)
{
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> edges;
    for (double left : lefts)
        if (edges.empty() || left - edges.back() > tolerance)
            edges.push_back(left);
    return edges;
}

size_t ColumnOf(const std::vector<double>& edges, double left, double tolerance)
{
    const auto it = std::upper_bound(edges.begin(), edges.end(), left + tolerance);
    return it == edges.begin() ? 0 : size_t(it - edges.begin() - 1);
}

// A number as the report shows it: sign, digits with optional thousands commas, decimals,
// exponent or percent. Such texts stay as they are even when they start with a sign.
bool LooksLikeNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d{1,3}(,\d{3})+|\d+)?(\.\d+)?([eE][+-]?\d+)?%?$)"));
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    return hasDigit && number.match(text).hasMatch();
}

} // namespace

QString NeutraliseFormula(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    const bool formulaStart = first == QLatin1Char('=') || first == QLatin1Char('+')
        || first == QLatin1Char('-') || first == QLatin1Char('@') || first == QLatin1Char('\t')
        || first == QLatin1Char('\r');
    if (!formulaStart || LooksLikeNumber(text))
        return text;
    return QLatin1Char('\'') + text;
}

QString CsvField(const QString& rawText, QChar separator)
{
    // Spreadsheets run a text starting with these as a formula; a leading apostrophe keeps it text.
    const QString text = NeutraliseFormula(rawText);
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ExportCsv(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                  const CsvExportOptions& options)
{
    const std::vector<int> pages = PagesToExport(pageRange, int(report.pages.size()));
    const QString target = ExportTarget(fileName, QStringLiteral("csv"));
    // Two passes: the columns come from every page, then the pages are written one by one. The
    // rows point into their page, so each pass holds the page while it reads its rows.
    std::vector<double> lefts;
    for (int page : pages) {
        const PageRef held = report.pages[size_t(page)];
        for (const TextRow& row : TextRowsOf(*held))
            for (const PreparedMemo* memo : row.memos)
                lefts.push_back(memo->rect.left());
    }
    const std::vector<double> edges = ColumnEdges(std::move(lefts), options.columnToleranceMm);

    ExportStream out(target);
    if (options.byteOrderMark)
        out.Write(QByteArray("\xEF\xBB\xBF"));
    for (int page : pages) {
        const PageRef held = report.pages[size_t(page)];
        QString csv;
        for (const TextRow& row : TextRowsOf(*held)) {
            // A memo of several lines spreads over as many records, line by line, as on paper.
            std::vector<std::vector<QString>> records;
            for (const PreparedMemo* memo : row.memos) {
                const size_t column = ColumnOf(edges, memo->rect.left(), options.columnToleranceMm);
                const QStringList memoLines =
                    QString(memo->text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
                if (records.size() < size_t(memoLines.size()))
                    records.resize(size_t(memoLines.size()));
                for (qsizetype i = 0; i < memoLines.size(); ++i) {
                    std::vector<QString>& fields = records[size_t(i)];
                    if (fields.size() <= column)
                        fields.resize(column + 1);
                    // Two memos in one column (overlapping on the page) share the field.
                    QString& field = fields[column];
                    field += (field.isEmpty() || memoLines[i].isEmpty() ? QString() : QStringLiteral(" "))
                        + memoLines[i];
                }
            }
            for (const std::vector<QString>& fields : records) {
                QStringList line;
                for (const QString& field : fields)
                    line << CsvField(field, options.separator);
                csv += line.join(options.separator) + options.lineEnd;
            }
        }
        out.Write(csv);
    }
    out.Commit();
    return target;
}

} // namespace kx::report
