// Opening the data grid on an open dataset of 1,000,000 rows, first paint included, against
// the same on 1,000 rows in the same run (the grid reads rows where they are, so the two should
// be close); then 100 jumps across the rows, each painted.
// Prints "grid open 1M rows ms: T", "grid open 1M/1k ratio: R" and "grid scroll 100 jumps ms: T".
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/grid/data_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>

using namespace kx;

namespace {

void Fill(Dataset& ds, int rows)
{
    int n = 0;
    ds.Load({{QStringLiteral("ID"), FieldType::Integer, 0},
             {QStringLiteral("CODE"), FieldType::WideString, 10},
             {QStringLiteral("NAME"), FieldType::WideString, 30},
             {QStringLiteral("QTY"), FieldType::Float, 0},
             {QStringLiteral("DT"), FieldType::Date, 0}},
            [&n, rows](QVariantList& row) {
                if (n >= rows)
                    return false;
                ++n;
                row = {n, QStringLiteral("C%1").arg(n % 5000), QStringLiteral(u"品名 %1").arg(n), n * 0.5,
                       QDate(2026, 1, 1).addDays(n % 365)};
                return true;
            });
}

// Counts paints of the grid's cells.
class PaintWatch : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void WaitForPaint(QWidget* viewport, PaintWatch& watch)
{
    const int before = watch.paints;
    viewport->update();
    while (watch.paints == before)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Milliseconds from a new grid on the open dataset to its first painted cells.
double OpenOnce(DataSource& source)
{
    QElapsedTimer t;
    t.start();
    DataGrid grid;
    PaintWatch watch;
    grid.viewport()->installEventFilter(&watch);
    grid.SetUseTFields(true);
    grid.SetDataSource(&source);
    grid.resize(800, 600);
    grid.show();
    while (watch.paints == 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return t.nsecsElapsed() / 1e6;
}

double Best(DataSource& source, int runs)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, OpenOnce(source));
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;

    Dataset small;
    Fill(small, 1000);
    Dataset big;
    Fill(big, rows);
    DataSource smallSource, bigSource;
    smallSource.SetDataSet(&small);
    bigSource.SetDataSet(&big);

    const double smallMs = Best(smallSource, 5);
    const double bigMs = Best(bigSource, 5);

    DataGrid grid;
    PaintWatch watch;
    grid.viewport()->installEventFilter(&watch);
    grid.SetUseTFields(true);
    grid.SetDataSource(&bigSource);
    grid.resize(800, 600);
    grid.show();
    WaitForPaint(grid.viewport(), watch);
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= 100; ++i) {
        big.SetRecNo(int(qint64(rows) * i / 100));
        WaitForPaint(grid.viewport(), watch);
    }
    const double scrollMs = t.nsecsElapsed() / 1e6;

    std::printf("rows: %d\n", rows);
    std::printf("grid open 1k rows ms: %.1f\n", smallMs);
    std::printf("grid open 1M rows ms: %.1f\n", bigMs);
    std::printf("grid open 1M/1k ratio: %.2f\n", bigMs / std::max(0.001, smallMs));
    std::printf("grid scroll 100 jumps ms: %.1f\n", scrollMs);
    return 0;
}
