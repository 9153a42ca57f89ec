#pragma once
// Small prepared reports for the Excel data export tests, placed in report units (96 dpi pixels)
// as the export measures them, and the export's sheet as comparable text.
#include "framework/excel_export/fp_sheet.h"
#include "platform/report/model/report_units.h"
#include "platform/report/prepared_pages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace kx::test {

using report::UnitsToMm;

// A memo at (x, y) band-relative, w x h, all in units; desW is the design width in units.
inline report::PreparedMemo FPMemo(const QString& name, double x, double y, double w, const QString& text,
                                   Qt::Alignment align = Qt::AlignLeft, double desW = 0,
                                   report::DisplayFormat format = {})
{
    report::PreparedMemo memo;
    memo.name = name;
    memo.rect = QRectF(UnitsToMm(x), UnitsToMm(y), UnitsToMm(w), UnitsToMm(18));
    memo.text = text;
    memo.alignment = align | Qt::AlignTop;
    memo.format = format;
    memo.desWidthMm = UnitsToMm(desW);
    memo.font = QFont(QStringLiteral("Noto Sans"));
    memo.font.setPointSizeF(10);
    return memo;
}

// A band at (x, y) units whose memos are given band-relative: they are moved to page positions.
inline report::PreparedBand FPBand(double x, double y, std::vector<report::PreparedMemo> memos,
                                   report::TKXExportClass cls = report::TKXExportClass::ebcNone)
{
    report::PreparedBand band;
    band.exportClass = cls;
    band.rect = QRectF(UnitsToMm(x), UnitsToMm(y), UnitsToMm(700), UnitsToMm(40));
    for (report::PreparedMemo& memo : memos) {
        memo.rect.translate(band.rect.topLeft());
        band.objects.push_back(std::move(memo));
    }
    return band;
}

inline report::PreparedReport FPReport(std::vector<std::vector<report::PreparedBand>> pages)
{
    report::PreparedReport report;
    for (auto& bands : pages) {
        report::PreparedPage page;
        page.bands = std::move(bands);
        report.pages.push_back(std::move(page));
    }
    return report;
}

inline report::DisplayFormat NumberFormat(const QString& fmt) { return {report::FormatKind::Number, fmt}; }

// One cell as "row,col=text" ("n:value[format]" for numbers) with its look after it.
inline QString Describe(const FPCell& cell)
{
    QString text = cell.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("|"));
    QString s = QStringLiteral("%1,%2=").arg(cell.row).arg(cell.col)
        + (cell.isNumber ? QStringLiteral("n:%1[%2]").arg(cell.number).arg(cell.numberFormat) : text);
    if (cell.align == THAlign::haRight)
        s += QLatin1String(" R");
    if (cell.align == THAlign::haCenter)
        s += QLatin1String(" C");
    if (cell.wrap)
        s += QLatin1String(" wrap");
    if (cell.top)
        s += QLatin1String(" top");
    return s;
}

inline QStringList Describe(const FPSheet& sheet)
{
    QStringList cells;
    for (const FPCell& cell : sheet.cells)
        cells << Describe(cell);
    return cells;
}

// The workbook as openpyxl reads it (read_fp_xlsx.py); "error" holds the reader's complaint.
inline QJsonObject ReadWorkbook(const QString& path)
{
    const QString script = qEnvironmentVariable("KX_TEST_SOURCE_DIR")
        + QStringLiteral("/tests/framework/excel_export/read_fp_xlsx.py");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {script, path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace kx::test
