/*
 * Fills the prepared-page structures directly, without running a template, so tests know every
 * text and position in advance. SampleReport adds a page and its outline entry in the same loop
 * pass, which keeps the two lists in step. Page numbers passed to the helpers start at 1, and
 * positions are millimetres from the corner of the page, not of the band.
 */
#pragma once
// A prepared report built by hand for the preview and print tests: A4 pages with a header memo
// "Page n", rows "Row n.k", a line, and an outline with one entry per page.
#include "platform/report/prepared_pages.h"

#include <QString>

namespace kx::test {

inline report::PreparedMemo SampleMemo(const QString& name, const QString& text, const QRectF& rect)
{
    report::PreparedMemo memo;
    memo.name = name;
    memo.text = text;
    memo.rect = rect;
    memo.font = QFont(QStringLiteral("DejaVu Sans"), 10);
    return memo;
}

inline report::PreparedPage SamplePage(int pageNo, int rows = 20)
{
    using namespace report;
    PreparedPage page;
    PreparedBand header;
    header.name = QStringLiteral("PageHeader1");
    header.type = BandType::PageHeader;
    header.rect = QRectF(10, 10, 190, 15);
    header.objects.push_back(
        SampleMemo(QStringLiteral("mmTitle"), QStringLiteral("Page %1").arg(pageNo), QRectF(10, 10, 100, 8)));
    PreparedLine rule;
    rule.from = QPointF(10, 24);
    rule.to = QPointF(200, 24);
    header.objects.push_back(rule);
    page.bands.push_back(header);
    for (int k = 1; k <= rows; ++k) {
        PreparedBand row;
        row.name = QStringLiteral("MasterData1");
        row.type = BandType::MasterData;
        row.exportClass = TKXExportClass::ebcMaster;
        row.dataRow = k;
        // Rows are 12 mm apart starting at 30: row 1 spans 30 to 42 and row 20 spans 258 to 270,
        // within the 297 mm of A4. Row 23 would end at 306, below the page.
        const double top = 30 + (k - 1) * 12;
        row.rect = QRectF(10, top, 190, 12);
        row.objects.push_back(SampleMemo(QStringLiteral("mmRow"),
                                         QStringLiteral("Row %1.%2").arg(pageNo).arg(k),
                                         QRectF(10, top, 80, 10)));
        page.bands.push_back(row);
    }
    return page;
}

inline report::OutlineEntry SampleOutlineEntry(int pageNo)
{
    report::OutlineEntry entry;
    entry.text = QStringLiteral("Section %1").arg(pageNo);
    // The outline counts pages from 0, so Section 1 points to page 0.
    entry.page = pageNo - 1;
    entry.topMm = 30;
    return entry;
}

inline report::PreparedReport SampleReport(int pages, int rows = 20)
{
    report::PreparedReport report;
    report.name = QStringLiteral("sample");
    for (int p = 1; p <= pages; ++p) {
        report.pages.push_back(SamplePage(p, rows));
        report.outline.push_back(SampleOutlineEntry(p));
    }
    return report;
}

} // namespace kx::test
