// One size of the grouped sales report: prepared and exported to PDF, then (with --jump) opened
// in the preview widget and moved to its last page. Prints "pages: N", "seconds: S",
// "jump ms: T" and "peak rss mb: M" for bench/report_scale/run to combine.
#include "bench/report/sales_reports.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/preview/report_preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

using namespace kx;
using namespace kx::report;
using namespace kx::report::bench;

namespace {

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

double PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // KB on Linux
}

// What the process holds now, for the share of the data rows.
double CurrentRssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(getpagesize()) / 1048576.0 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pages = args.size() > 1 ? std::max(1, args[1].toInt()) : 5000;
    const bool jump = args.contains(QStringLiteral("--jump"));
    const qsizetype keepArg = args.indexOf(QStringLiteral("--keep")); // --keep FILE: the PDF stays
    QTemporaryDir dir;
    if (!dir.isValid())
        Fail(QStringLiteral("no temporary folder"));

    // With its group headers and footers the report holds about 10.5 records a page.
    Dataset rows;
    LoadRows(rows, pages * 21 / 2);
    const double rowsRss = CurrentRssMb();
    Report report;
    BuildGroupedReport(report);
    report.BindDataset(QStringLiteral("T"), &rows);

    QElapsedTimer timer;
    timer.start();
    PreparedReport prepared;
    ReportEngine engine(report);
    if (!engine.Prepare(prepared))
        Fail(QStringLiteral("the report did not prepare"));
    const double preparedRss = PeakRssMb();
    const QString pdf = keepArg > 0 && keepArg + 1 < args.size() ? args[keepArg + 1]
                                                                 : dir.filePath(QStringLiteral("report.pdf"));
    ExportPdf(prepared, QString(), pdf);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("pages: %zu\nseconds: %.3f\ncached pages: %d\nrss mb with the rows: %.0f\n"
                "peak rss mb prepared: %.0f\n",
                prepared.pages.size(), seconds, prepared.pages.CachedPages(), rowsRss, preparedRss);

    if (jump) {
        ReportPreview preview;
        preview.resize(1000, 800);
        preview.SetReport(&prepared);
        preview.show();
        app.processEvents();
        preview.grab();
        timer.restart();
        preview.LastPage();
        app.processEvents();
        preview.grab(); // the last page drawn
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (preview.CurrentPage() != int(prepared.pages.size()))
            Fail(QStringLiteral("the preview is on page %1, not the last").arg(preview.CurrentPage()));
        std::printf("jump ms: %.1f\n", ms);
    }
    std::printf("peak rss mb: %.0f\n", PeakRssMb());
    return 0;
}
