// Find all for a text that 1 % of 1,000,000 rows hold, through the grid find dialog's search
// routine on the dataset a shown grid works on, against a plain loop over the same texts held
// in a vector; both collect the record numbers and texts of their hits. Also opening the grid
// on the open dataset, first paint included.
// Prints "grid find ratio: R" (goal <= 2.0) and "grid open 1M rows ms: T".
#include "framework/dialogs/grid_find_search.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/grid/data_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kx;

namespace {

const QString kKey = QStringLiteral(u"特殊");

void Fill(Dataset& ds, int rows)
{
    int n = 0;
    ds.Load(
        {{QStringLiteral("ID"), FieldType::Integer, 0},
         {QStringLiteral("CODE"), FieldType::WideString, 10},
         {QStringLiteral("NAME"), FieldType::WideString, 40},
         {QStringLiteral("QTY"), FieldType::Float, 0},
         {QStringLiteral("DT"), FieldType::Date, 0}},
        [&n, rows](QVariantList& row) {
            if (n >= rows)
                return false;
            ++n;
            const QString name = n % 100 == 0 ? QStringLiteral(u"品名 %1 特殊規格").arg(n)
                                              : QStringLiteral(u"品名 %1 一般規格").arg(n);
            row = {n, QStringLiteral("C%1").arg(n % 5000), name, n * 0.5, QDate(2026, 1, 1).addDays(n % 365)};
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

template <typename Run>
double Best(int runs, Run run)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;

    Dataset data;
    Fill(data, rows);
    DataSource source;
    source.SetDataSet(&data);

    double openMs = 1e12;
    for (int i = 0; i < 5; ++i)
        openMs = std::min(openMs, OpenOnce(source));

    DataGrid grid;
    grid.SetUseTFields(true);
    grid.SetDataSource(&source);
    grid.resize(800, 600);
    grid.show();
    QApplication::processEvents();

    const Field& name = *data.FieldByName(QStringLiteral("NAME"));
    std::vector<QString> texts;
    texts.reserve(size_t(rows));
    for (int r = 1; r <= rows; ++r)
        texts.push_back(data.RecordValue(r, name).toString());

    GridSearch search;
    size_t searchHits = 0, loopHits = 0;
    const auto searchRun = [&] {
        const std::vector<FindHit> hits = search.FindAll(data, name, QStringLiteral("LA"), kKey,
                                                         [](int, int) {});
        searchHits = hits.size();
    };
    const auto loopRun = [&] {
        std::vector<FindHit> hits;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].contains(kKey))
                hits.push_back({int(i) + 1, texts[i]});
        }
        loopHits = hits.size();
    };
    // Taken in turns, so that a busy moment of the machine weighs on both sides alike.
    double searchMs = 1e12, loopMs = 1e12;
    for (int round = 0; round < 9; ++round) {
        searchMs = std::min(searchMs, Best(1, searchRun));
        loopMs = std::min(loopMs, Best(1, loopRun));
    }

    if (searchHits != loopHits) {
        std::fprintf(stderr, "hits differ: search %zu, loop %zu\n", searchHits, loopHits);
        return 1;
    }
    std::printf("rows: %d, hits: %zu\n", rows, searchHits);
    std::printf("grid find all ms: %.1f\n", searchMs);
    std::printf("plain loop ms: %.1f\n", loopMs);
    std::printf("grid find ratio: %.2f\n", searchMs / std::max(0.001, loopMs));
    std::printf("grid open 1M rows ms: %.1f\n", openMs);
    return 0;
}
