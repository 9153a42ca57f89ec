// Opening a long report in the preview window against preparing it without one: the window
// shows its first page at once and must not slow the preparation down much by showing pages as
// they come.
#include "framework/reports/preview_form.h"
#include "framework/reports/report_output.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/preview/report_preview.h"
#include "platform/widgets/status_bar.h"

#include "preview_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace kx;

namespace {

constexpr int kRowsPerPage = 44; // what a page of the list holds

double PrepareBare(report::Report& rpt, int& pages)
{
    QElapsedTimer timer;
    timer.start();
    report::PreparedReport out;
    report::ReportEngine engine(rpt);
    engine.Prepare(out);
    pages = int(out.pages.size());
    return double(timer.nsecsElapsed()) / 1e6;
}

struct WindowRun {
    double firstPageMs = 0;
    double allPagesMs = 0;
    int pages = 0;
};

WindowRun PrepareInWindow(report::Report& rpt)
{
    WindowRun run;
    std::unique_ptr<TFRPreview_f> window(Form::Create<TFRPreview_f>(rpt));
    QElapsedTimer timer;
    bool first = false;
    QObject::connect(window->FPreview, &report::ReportPreview::PageChanged, window.get(), [&] {
        if (!first && window->FPreview->PageCount() > 0) {
            first = true;
            // Painted before the time is taken.
            window->FPreview->repaint();
            run.firstPageMs = double(timer.nsecsElapsed()) / 1e6;
        }
    });
    timer.start();
    window->show();
    while (!window->FormStatusBar()->Text(0).startsWith(TFMSGL.AllPages))
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    run.allPagesMs = double(timer.nsecsElapsed()) / 1e6;
    run.pages = window->FPreview->PageCount();
    window->close();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    Dataset names;
    test::LoadNames(names, pages * kRowsPerPage);
    auto rpt = test::MakeListReport(names);
    // Columns as an ERP list has them: a number with its format and a computed text beside the name.
    auto* data = rpt->Find<report::Band>(QStringLiteral("MasterData1"));
    auto* amount = data->Add<report::MemoView>(QStringLiteral("mmAmount"));
    amount->text = QStringLiteral("[<T.\"NO\"> * 12.5]");
    amount->FormatAt(0) = {report::FormatKind::Number, QStringLiteral("%2.2n"),
                           report::TfrxKXFieldKind::skMTI};
    amount->hAlign = report::HAlign::haRight;
    amount->SetRect(QRectF(125, 0, 30, 6));
    auto* code = data->Add<report::MemoView>(QStringLiteral("mmCode"));
    code->text = QStringLiteral(u"[Copy(<T.\"NAME\">, 6, 5)]");
    code->SetRect(QRectF(160, 0, 30, 6));

    // Best of five of each, alternating, so both see the same machine.
    double bare = 1e300;
    WindowRun best;
    best.allPagesMs = 1e300;
    best.firstPageMs = 1e300;
    int barePages = 0;
    for (int round = 0; round < 5; ++round) {
        bare = std::min(bare, PrepareBare(*rpt, barePages));
        const WindowRun run = PrepareInWindow(*rpt);
        best.allPagesMs = std::min(best.allPagesMs, run.allPagesMs);
        best.firstPageMs = std::min(best.firstPageMs, run.firstPageMs);
        best.pages = run.pages;
    }
    if (best.pages != barePages) {
        std::fprintf(stderr, "page counts differ: window %d, bare %d\n", best.pages, barePages);
        return 1;
    }
    std::printf("pages: %d\n", barePages);
    std::printf("prepare without window ms: %.1f\n", bare);
    std::printf("preview all pages ms: %.1f\n", best.allPagesMs);
    std::printf("preview first page ms: %.1f\n", best.firstPageMs);
    std::printf("preview overhead ratio: %.2f\n", best.allPagesMs / bare);
    return 0;
}
