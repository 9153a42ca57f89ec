// Times one logged edit of a large document: snapshot, 1 % of the detail rows changed, the
// comparison and the stored change document; the baseline reads the same two row sets with
// plain QSqlQuery on the same file in the same run.
#include "demo_module/db/demo_database.h"
#include "framework/change_log/db_log.h"
#include "framework/core/pub_form.h"
#include "framework/core/shared_queries.h"
#include "platform/data/connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kx;

namespace {

void Fill(Connection& db, int rows)
{
    db.StartTransaction();
    QSqlQuery insert(db.Database());
    insert.prepare(
        QStringLiteral("insert into VED (COMP_D, NO_D, NN_D, SEQ_D, NUM_D, PRO_D, QUAN_D, QUANX_D, "
                       "UNI0_D, UNIX_D, UNA_D, AM_D, LOC_D, DAT_D, REM_D) "
                       "values ('001', 'BENCH', ?, ?, 'P-1001', ?, ?, ?, 'PCS', 'PCS', '120', ?, 'W01', "
                       "'2024-03-20 00:00:00', ?)"));
    for (int i = 1; i <= rows; ++i) {
        insert.addBindValue(i);
        insert.addBindValue(i);
        insert.addBindValue(QStringLiteral("產品 %1").arg(i));
        insert.addBindValue(QString::number(i % 50 + 1));
        insert.addBindValue(QString::number(i % 50 + 1));
        insert.addBindValue(QString::number((i % 50 + 1) * 120));
        // Every third line gets a null remark, so the row sets hold nulls as well as text.
        insert.addBindValue(i % 3 ? QVariant(QStringLiteral("備註 %1").arg(i)) : QVariant());
        insert.exec();
    }
    db.ExecSQL(
        QStringLiteral("insert into HVED (COMP_DH, NO_DH, NUM_DH) values (N'001', N'BENCH', N'C001')"));
    db.Commit();
}

// Runs the same select twice to stand for the row sets before and after the edit. Executing the
// queries and fetching each value both count towards the time.
double Baseline(Connection& db)
{
    QElapsedTimer timer;
    timer.start();
    qint64 cells = 0;
    for (const char* sql : {"select * from VED where COMP_D='001' and NO_D='BENCH'",
                            "select * from VED where COMP_D='001' and NO_D='BENCH'"}) {
        QSqlQuery query(db.Database());
        // Has to be set before exec to take effect; it spares Qt from keeping rows for moving
        // backwards.
        query.setForwardOnly(true);
        query.exec(QString::fromLatin1(sql));
        const int columns = query.record().count();
        while (query.next())
            for (int c = 0; c < columns; ++c)
                cells += query.value(c).isValid();
    }
    if (cells == 0)
        std::fprintf(stderr, "the baseline read nothing\n");
    return double(timer.nsecsElapsed()) / 1e6;
}

// Returns the milliseconds spent in the log alone, as two spans added together: Init with
// RecStart, then RecUpdate. With 10000 rows the update between them touches 100 lines.
double LoggedEdit(Connection& db, int rows, int round)
{
    QElapsedTimer timer;
    timer.start();
    DBLog().Init(QStringLiteral("HVED"), 1, true);
    DBLog().RecStart(QStringLiteral("001"), 1, {QStringLiteral("001"), QStringLiteral("BENCH")});
    const qint64 startNs = timer.nsecsElapsed();
    // The first span is already saved in startNs, so the clock can be dropped here; the start
    // after the update counts from zero again.
    timer.invalidate();
    // The edit itself belongs to the form, not to the log.
    db.ExecSQL(QStringLiteral("update VED set QUAN_D = QUAN_D + %1 where NO_D = N'BENCH' and NN_D %% 100 = 0")
                   .arg(round + 1)
                   .replace(QStringLiteral("%%"), QStringLiteral("%")));
    timer.start();
    DBLog().RID = QStringLiteral("BENCH");
    DBLog().RecUpdate();
    const double ms = double(startNs + timer.nsecsElapsed()) / 1e6;
    if (qEnvironmentVariableIsSet("KX_BENCH_PHASES"))
        std::fprintf(stderr, "RecStart %.1f ms, RecUpdate %.1f ms\n", startNs / 1e6,
                     timer.nsecsElapsed() / 1e6);
    // A run that logged nothing would look fast, so it is reported on stderr; its time is still
    // returned.
    if (!DBLog().Modify)
        std::fprintf(stderr, "no change was logged\n");
    (void)rows;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The floor of 100 guarantees at least one line number that divides by 100, so the edit always
    // has a row to change. Text that is not a number gives 0 and so also ends up at 100.
    const int rows = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    // Declared before the connection and so destroyed after it: the directory is removed only once
    // db is gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    CreateDemoDatabase(path);
    Connection db(QStringLiteral("sqlite:") + path);
    CreateSharedQueries();
    SetFrameworkConnection(&db);
    Fill(db, rows);

    double best = 1e100;
    double baseline = 1e100;
    for (int round = 0; round < 5; ++round) {
        // Each side keeps its own best of five rounds, so the two figures of the ratio may come
        // from different rounds.
        baseline = std::min(baseline, Baseline(db));
        best = std::min(best, LoggedEdit(db, rows, round));
    }
    std::printf("change log rows: %d\n", rows);
    std::printf("change log ms: %.1f\n", best);
    std::printf("baseline ms: %.1f\n", baseline);
    std::printf("change log ratio: %.2f\n", best / baseline);
    // db is a local of main, so the framework's pointer to it is cleared before it goes away.
    SetFrameworkConnection(nullptr);
    return 0;
}
