// Long reports prepared from a dataset and exported to PDF, against drawing the same texts and
// pictures at the same places straight onto a QPdfWriter. Prints the lines bench/report/run
// reports: a plain list and a grouped report with totals, Chinese texts, a picture and a script.
#include "platform/data/dataset.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/model/report_model.h"
#include "platform/report/render/page_renderer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kx;
using namespace kx::report;

namespace {

constexpr int kRowsPerPage = 12; // 247 mm of body, 20 mm a record
constexpr int kResolution = 1200; // what the PDF export draws at

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

constexpr int kRowsPerCustomer = 6;

void LoadRows(Dataset& rows, int count)
{
    int i = 0;
    rows.Load(std::vector<FieldDef>{{QStringLiteral("NO"), FieldType::WideString, 20},
                                    {QStringLiteral("DAT"), FieldType::DateTime},
                                    {QStringLiteral("NAME"), FieldType::WideString, 80},
                                    {QStringLiteral("AMOUNT"), FieldType::Float},
                                    {QStringLiteral("CUST"), FieldType::WideString, 10}},
              [&](QVariantList& row) {
                  if (i >= count)
                      return false;
                  ++i;
                  row = {QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')),
                         QDateTime(QDate(2024, 1, 1).addDays(i % 366), QTime(0, 0)),
                         QStringLiteral(u"客戶 customer %1 品名 item").arg(i % 997), (i % 9973) * 12.5,
                         QStringLiteral("C%1").arg((i - 1) / kRowsPerCustomer, 6, 10, QLatin1Char('0'))};
                  return true;
              });
}

MemoView* Memo(Band* band, const QString& name, const QString& text, QRectF rect)
{
    auto* memo = band->Add<MemoView>(name);
    memo->text = text;
    memo->SetRect(rect);
    return memo;
}

// Page header with 3 memos, records of 4 memos (12 a page), a page footer with "n / total".
void BuildReport(Report& report)
{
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
    data->dataset = QStringLiteral("T");
    Memo(data, QStringLiteral("mmNo"), QStringLiteral("[T.\"NO\"]"), {0, 1, 40, 6});
    MemoView* date = Memo(data, QStringLiteral("mmDat"), QStringLiteral("[T.\"DAT\"]"), {45, 1, 30, 6});
    date->formats = {{FormatKind::DateTime, QStringLiteral("yyyy/mm/dd"), TfrxKXFieldKind::skDAT}};
    Memo(data, QStringLiteral("mmName"), QStringLiteral("[T.\"NAME\"]"), {0, 9, 120, 6});
    MemoView* amount = Memo(data, QStringLiteral("mmAmount"), QStringLiteral("[T.\"AMOUNT\"]"),
                            {140, 9, 50, 6});
    amount->formats = {{FormatKind::Number, QStringLiteral("%2.2n"), TfrxKXFieldKind::skMTI}};
    amount->hAlign = HAlign::haRight;

    Band* footer = page->AddBand(BandType::PageFooter, QStringLiteral("PageFooter1"));
    footer->top = 60;
    footer->height = 10;
    MemoView* number = Memo(footer, QStringLiteral("mmPage"), QStringLiteral("[Page#] / [TotalPages#]"),
                            {70, 2, 50, 6});
    number->hAlign = HAlign::haCenter;
}

// The plain report with a company logo in the page header, groups by customer with a header
// and a footer total, a grand total, and a script event that marks large amounts bold.
void BuildGroupedReport(Report& report)
{
    BuildReport(report);
    ReportPage* page = report.ReportPages().front();
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(30, 80, 160));
    for (int x = 0; x < logo.width(); x += 8)
        for (int y = 0; y < logo.height(); ++y)
            logo.setPixel(x, y, qRgb(250, 250, 250));
    auto* picture = page->FindBand(BandType::PageHeader)->Add<PictureView>(QStringLiteral("Logo"));
    picture->SetImage(logo);
    picture->SetRect({0, 0, 30, 10});

    Band* groupHeader = page->AddBand(BandType::GroupHeader, QStringLiteral("GroupHeader1"));
    groupHeader->top = 25;
    groupHeader->height = 8;
    groupHeader->condition = QStringLiteral("<T.\"CUST\">");
    Memo(groupHeader, QStringLiteral("mmCust"), QStringLiteral(u"客戶代號：[T.\"CUST\"]　業務區域：北區"),
         {0, 1, 120, 6});

    Band* groupFooter = page->AddBand(BandType::GroupFooter, QStringLiteral("GroupFooter1"));
    groupFooter->top = 55;
    groupFooter->height = 8;
    MemoView* subtotal = Memo(groupFooter, QStringLiteral("mmSubtotal"),
                              QStringLiteral(u"小計 [SUM(<T.\"AMOUNT\">)] 共 [COUNT(MasterData1)] 筆"),
                              {100, 1, 90, 6});
    subtotal->hAlign = HAlign::haRight;

    Band* summary = page->AddBand(BandType::ReportSummary, QStringLiteral("ReportSummary1"));
    summary->top = 75;
    summary->height = 10;
    Memo(summary, QStringLiteral("mmTotal"), QStringLiteral(u"總計 [SUM(<T.\"AMOUNT\">, MasterData1)]"),
         {100, 2, 90, 6});

    report.script = QStringLiteral(
        "function mmAmountOnBeforePrint(Sender) { Sender.FontBold = Calc('<T.\"AMOUNT\">') > 1000; }\n");
}

// The baseline: every memo's text and every picture drawn where the prepared page has it,
// nothing else.
void DrawDirect(const PreparedReport& report, const QString& fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double scale = kResolution / 25.4;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const PreparedBand& band : report.pages[p].bands)
            for (const PreparedObject& object : band.objects) {
                if (const auto* memo = std::get_if<PreparedMemo>(&object)) {
                    painter.setFont(memo->font);
                    const QRectF r(memo->rect.left() * scale, memo->rect.top() * scale,
                                   memo->rect.width() * scale, memo->rect.height() * scale);
                    painter.drawText(r, int(memo->alignment) | Qt::TextWordWrap, memo->text);
                } else if (const auto* picture = std::get_if<PreparedPicture>(&object)) {
                    const QRectF r(picture->rect.left() * scale, picture->rect.top() * scale,
                                   picture->rect.width() * scale, picture->rect.height() * scale);
                    painter.drawImage(r, picture->image);
                }
            }
    }
}

double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

struct Figures {
    int pages = 0, memos = 0;
    double prepare = 1e30, report = 1e30, direct = 1e30;
    qint64 reportBytes = 0, directBytes = 0;
};

// Best of three runs of preparing and exporting the report, and of drawing its pages directly.
Figures Measure(Report& report, const QTemporaryDir& dir, int expectedPages)
{
    Figures f;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        PreparedReport prepared;
        ReportEngine engine(report);
        if (!engine.Prepare(prepared))
            Fail(QStringLiteral("the report did not prepare"));
        const double prepare = Seconds(timer);
        const QString pdf = ExportPdf(prepared, QString(), dir.filePath(QStringLiteral("report.pdf")));
        const double total = Seconds(timer);
        if (expectedPages > 0 && int(prepared.pages.size()) != expectedPages)
            Fail(QStringLiteral("expected %1 pages, got %2").arg(expectedPages).arg(prepared.pages.size()));
        f.pages = int(prepared.pages.size());
        f.prepare = std::min(f.prepare, prepare);
        f.report = std::min(f.report, total);
        f.reportBytes = QFileInfo(pdf).size();

        f.memos = 0;
        for (const PreparedPage& page : prepared.pages)
            f.memos += int(MemosOf(page).size());
        timer.restart();
        const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
        DrawDirect(prepared, direct);
        f.direct = std::min(f.direct, Seconds(timer));
        f.directBytes = QFileInfo(direct).size();
    }
    return f;
}

// The grouped report must show what it claims: group totals, the picture and the script's work.
void CheckGrouped(Report& report)
{
    PreparedReport prepared;
    ReportEngine engine(report);
    if (!engine.Prepare(prepared))
        Fail(QStringLiteral("the grouped report did not prepare"));
    int footers = 0, pictures = 0, bold = 0;
    for (const PreparedPage& page : prepared.pages)
        for (const PreparedBand& band : page.bands) {
            footers += band.type == BandType::GroupFooter;
            for (const PreparedObject& object : band.objects) {
                pictures += std::holds_alternative<PreparedPicture>(object);
                if (const auto* memo = std::get_if<PreparedMemo>(&object))
                    bold += memo->name == QLatin1String("mmAmount") && memo->font.bold();
            }
        }
    if (footers == 0 || pictures != int(prepared.pages.size()) || bold == 0)
        Fail(QStringLiteral("grouped report: %1 group footers, %2 pictures on %3 pages, %4 bold amounts")
                 .arg(footers)
                 .arg(pictures)
                 .arg(prepared.pages.size())
                 .arg(bold));
}

void Print(const char* label, const Figures& f)
{
    std::printf("%s pages: %d, memos: %d (%.1f a page)\n", label, f.pages, f.memos,
                double(f.memos) / f.pages);
    std::printf("%s prepare s: %.3f, prepare + pdf export s: %.3f, direct drawing s: %.3f\n", label,
                f.prepare, f.report, f.direct);
    std::printf("%s pdf bytes: report %lld, direct %lld\n", label, f.reportBytes, f.directBytes);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    QTemporaryDir dir;
    if (!dir.isValid())
        Fail(QStringLiteral("no temporary folder"));

    Dataset rows;
    LoadRows(rows, pages * kRowsPerPage);
    Report plain;
    BuildReport(plain);
    plain.BindDataset(QStringLiteral("T"), &rows);
    const Figures list = Measure(plain, dir, pages);

    // Groups take room of their own: fewer records give about as many pages.
    Dataset groupedRows;
    LoadRows(groupedRows, pages * kRowsPerPage * 2 / 3);
    Report grouped;
    BuildGroupedReport(grouped);
    grouped.BindDataset(QStringLiteral("T"), &groupedRows);
    CheckGrouped(grouped);
    const Figures groups = Measure(grouped, dir, 0);

    Print("plain", list);
    Print("grouped", groups);
    std::printf("report pdf ratio: %.2f\n", list.report / list.direct);
    std::printf("report pdf ratio (grouped): %.2f\n", groups.report / groups.direct);
    std::printf("report pages per second: %.0f\n", list.pages / list.report);
    return 0;
}
