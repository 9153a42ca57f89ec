/*
 * Builds the report definitions and the made-up records that the benchmarks run on. Each record is
 * computed from its number alone, so every run works on the same data. The grouped report is the
 * plain one with further bands, a logo and a script added to its page, so a change to the plain
 * layout reaches both. The definitions know their data only under the name T, and the caller must
 * bind a loaded dataset to that name before preparing. Band names, field names and record height
 * are tied to one another through expressions and the rows-per-page constant.
 */
#pragma once
// The reports the report benchmarks prepare: a plain sales list and a grouped report with
// totals, Chinese texts, a picture on every page and a script event on every record.
#include "platform/data/dataset.h"
#include "platform/report/model/report_model.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <vector>

namespace kx::report::bench {

// 247 / 20 is 12.35, so twelve whole records fit and 7 mm stay empty. Change this together with
// the data band's height, because callers size their data by it and compare the resulting page
// count.
inline constexpr int kRowsPerPage = 12; // 247 mm of body, 20 mm a record

inline constexpr int kRowsPerCustomer = 6;

inline void LoadRows(Dataset& rows, int count)
{
    int i = 0;
    rows.Load(std::vector<FieldDef>{{QStringLiteral("NO"), FieldType::WideString, 20},
                                    {QStringLiteral("DAT"), FieldType::DateTime},
                                    {QStringLiteral("NAME"), FieldType::WideString, 80},
                                    {QStringLiteral("AMOUNT"), FieldType::Float},
                                    {QStringLiteral("CUST"), FieldType::WideString, 10}},
              [&](QVariantList& row) {
                  // Tested before the counter moves, so exactly count records are delivered, and
                  // none for a count of 0.
                  if (i >= count)
                      return false;
                  ++i;
                  // The values stand in the order of the field list above. Record 1 becomes
                  // S0000001, dated 2 January 2024, with amount 12.5 and customer C000000. 2024
                  // has 366 days, so the dates wrap around within that year. Records 1 to 6 share
                  // a customer and record 7 starts C000001. Equal customers are therefore
                  // adjacent, which the grouping needs.
                  row = {QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')),
                         QDateTime(QDate(2024, 1, 1).addDays(i % 366), QTime(0, 0)),
                         QStringLiteral(u"客戶 customer %1 品名 item").arg(i % 997), (i % 9973) * 12.5,
                         QStringLiteral("C%1").arg((i - 1) / kRowsPerCustomer, 6, 10, QLatin1Char('0'))};
                  return true;
              });
}

inline MemoView* Memo(Band* band, const QString& name, const QString& text, QRectF rect)
{
    // The rectangle is in millimetres and its top counts from the band, not the page: the record
    // memos start at 1 although their band's top is 30. The memo is returned so that callers can
    // set its font, format or alignment.
    auto* memo = band->Add<MemoView>(name);
    memo->text = text;
    memo->SetRect(rect);
    return memo;
}

// Page header with 3 memos, records of 4 memos (12 a page), a page footer with "n / total".
inline void BuildReport(Report& report)
{
    // A full page of this report carries 3 header memos, 12 times 4 record memos and 1 footer
    // memo, 52 in all.
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    Band* header = page->AddBand(BandType::PageHeader, QStringLiteral("PageHeader1"));
    header->height = 20;
    MemoView* title = Memo(header, QStringLiteral("mmTitle"), QStringLiteral(u"銷貨明細表 Sales list"),
                           {40, 0, 110, 10});
    title->font.setPointSizeF(16);
    title->hAlign = HAlign::haCenter;
    Memo(header, QStringLiteral("mmDate"), QStringLiteral(u"列印日期：2024/05/17"), {140, 12, 50, 6});
    Memo(header, QStringLiteral("mmCompany"), QStringLiteral("KX Demo Company"), {0, 12, 80, 6});

    Band* data = page->AddBand(BandType::MasterData, QStringLiteral("MasterData1"));
    data->top = 30;
    data->height = 20;
    // Must match both the name the caller binds and the prefix in the memo expressions below.
    data->dataset = QStringLiteral("T");
    Memo(data, QStringLiteral("mmNo"), QStringLiteral("[T.\"NO\"]"), {0, 1, 40, 6});
    MemoView* date = Memo(data, QStringLiteral("mmDat"), QStringLiteral("[T.\"DAT\"]"), {45, 1, 30, 6});
    // The stored value is a date with a midnight time, and this format prints only the date.
    date->formats = {{FormatKind::DateTime, QStringLiteral("yyyy/mm/dd"), TfrxKXFieldKind::skDAT}};
    Memo(data, QStringLiteral("mmName"), QStringLiteral("[T.\"NAME\"]"), {0, 9, 120, 6});
    MemoView* amount = Memo(data, QStringLiteral("mmAmount"), QStringLiteral("[T.\"AMOUNT\"]"),
                            {140, 9, 50, 6});
    amount->formats = {{FormatKind::Number, QStringLiteral("%2.2n"), TfrxKXFieldKind::skMTI}};
    amount->hAlign = HAlign::haRight;

    Band* footer = page->AddBand(BandType::PageFooter, QStringLiteral("PageFooter1"));
    footer->top = 60;
    footer->height = 10;
    // The total is known only when the last page has been laid out, so this text cannot be final
    // while earlier pages are being prepared.
    MemoView* number = Memo(footer, QStringLiteral("mmPage"), QStringLiteral("[Page#] / [TotalPages#]"),
                            {70, 2, 50, 6});
    number->hAlign = HAlign::haCenter;
}

// The plain report with a company logo in the page header, groups by customer with a header
// and a footer total, a grand total, and a script event that marks large amounts bold.
inline void BuildGroupedReport(Report& report)
{
    // Must come first: the lines below take the page, its header band and MasterData1 from what
    // this call creates.
    BuildReport(report);
    ReportPage* page = report.ReportPages().front();
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(30, 80, 160));
    // Every eighth column is made nearly white, which gives 15 stripes across 120 pixels. The
    // picture needs no file on disk.
    for (int x = 0; x < logo.width(); x += 8)
        for (int y = 0; y < logo.height(); ++y)
            logo.setPixel(x, y, qRgb(250, 250, 250));
    auto* picture = page->FindBand(BandType::PageHeader)->Add<PictureView>(QStringLiteral("Logo"));
    picture->SetImage(logo);
    // Fits the free room left of the title, which starts at 40, and above the company name, which
    // starts at 12.
    picture->SetRect({0, 0, 30, 10});

    Band* groupHeader = page->AddBand(BandType::GroupHeader, QStringLiteral("GroupHeader1"));
    groupHeader->top = 25;
    groupHeader->height = 8;
    // A new value starts a new group, so customers must arrive in sequence. 8000 records give 1334
    // groups, the last with only 2 records.
    groupHeader->condition = QStringLiteral("<T.\"CUST\">");
    Memo(groupHeader, QStringLiteral("mmCust"), QStringLiteral(u"客戶代號：[T.\"CUST\"]　業務區域：北區"),
         {0, 1, 120, 6});

    Band* groupFooter = page->AddBand(BandType::GroupFooter, QStringLiteral("GroupFooter1"));
    groupFooter->top = 55;
    groupFooter->height = 8;
    // For the first customer the amounts 12.5 to 75 add up to 262.5 over 6 records. The count
    // names the data band, so renaming MasterData1 means changing this text and the grand total
    // too.
    MemoView* subtotal = Memo(groupFooter, QStringLiteral("mmSubtotal"),
                              QStringLiteral(u"小計 [SUM(<T.\"AMOUNT\">)] 共 [COUNT(MasterData1)] 筆"),
                              {100, 1, 90, 6});
    subtotal->hAlign = HAlign::haRight;

    Band* summary = page->AddBand(BandType::ReportSummary, QStringLiteral("ReportSummary1"));
    summary->top = 75;
    summary->height = 10;
    Memo(summary, QStringLiteral("mmTotal"), QStringLiteral(u"總計 [SUM(<T.\"AMOUNT\">, MasterData1)]"),
         {100, 2, 90, 6});

    // The function is tied to the memo by name, so renaming mmAmount means renaming it here. It
    // assigns the comparison's result instead of only switching bold on, so a small amount after a
    // large one is plain again. Record 80 has exactly 1000 and stays plain, record 81 has 1012.5
    // and is bold.
    report.script = QStringLiteral(
        "function mmAmountOnBeforePrint(Sender) { Sender.FontBold = Calc('<T.\"AMOUNT\">') > 1000; }\n");
}

} // namespace kx::report::bench
