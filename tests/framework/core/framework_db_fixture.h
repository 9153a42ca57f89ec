#pragma once
// What the database tests of the framework share: a fresh demo database file per test opened
// as xDB, and a way to see (and answer) the message dialog a routine shows.
#include "demo_module/db/demo_database.h"
#include "framework/core/erp_sql_functions.h"
#include "framework/core/message_lookup.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/pub_form.h"
#include "framework/core/shared_queries.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"

#include "modal_driver.h"
#include "screenshot.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace kx::test {

// How the framework connection reaches the demo database file: directly, or through the real
// SQLite ODBC driver (unixODBC), the way a production database is reached.
enum class DbVia { Direct, Odbc };

// A demo database in its own folder, opened as the framework connection.
class DemoDb {
public:
    explicit DemoDb(DbVia via = DbVia::Direct)
    {
        path_ = dir_.path() + QStringLiteral("/demo.db");
        CreateDemoDatabase(path_);
        InstallErpSqlFunctions();
        connection_ = std::make_unique<Connection>(
            via == DbVia::Odbc ? QStringLiteral("odbc:Driver=SQLite3;Database=") + path_
                               : QStringLiteral("sqlite:") + path_);
        CreateSharedQueries();
        InstallMessageLookup();
        SetFrameworkConnection(connection_.get());
        connection_->Log().Clear();
    }
    ~DemoDb()
    {
        SetFrameworkConnection(nullptr);
        connection_.reset();
    }
    DemoDb(const DemoDb&) = delete;
    DemoDb& operator=(const DemoDb&) = delete;

    Connection& db() { return *connection_; }
    const QString& path() const { return path_; }
    // Statements the framework issued since the fixture was made (or the log was cleared).
    QStringList Statements() { return connection_->Log().Texts(); }

    // A second, independent connection to the same file, to look at what really got stored.
    std::unique_ptr<Connection> OpenAgain() const
    {
        return std::make_unique<Connection>(QStringLiteral("sqlite:") + path_);
    }

    // Runs a select on its own connection and returns the first column of every row, as text.
    QStringList Column(const QString& sql) const
    {
        auto other = OpenAgain();
        Query query(other.get());
        query.SetSQL(sql);
        query.Open();
        QStringList values;
        for (query.First(); !query.Eof(); query.Next())
            values << (query.Fields(0).IsNull() ? QStringLiteral("<null>") : query.Fields(0).AsString());
        return values;
    }

    void Exec(const QString& sql) { connection_->ExecSQL(sql); }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Connection> connection_;
};

// What a message dialog showed.
struct ShownMessage {
    bool shown = false;
    QString msg1, msg2;
    QStringList solutions; // lbSol1.. in order
    QStringList buttons; // visible buttons, as bt1, bt2, bt3 in that order: "btN:caption"
};

// Captures the next message dialog and answers it with the visible button whose caption is
// answer (or Escape when answer is empty); with a screenshot name, a picture of it is saved. A
// dialog left open is closed after 4 s, so a failing test cannot hang.
inline void WhenMessageShown(ShownMessage& seen, const QString& answer = {}, const QString& screenshot = {},
                             int timeoutMs = 5000)
{
    WhenModalShown(
        [&seen, answer, screenshot](QWidget* w) {
            auto* d = qobject_cast<TMsg_f*>(w);
            if (!d) {
                w->close();
                return;
            }
            QPointer<TMsg_f> guard(d);
            QTimer::singleShot(4000, d, [guard] {
                if (guard)
                    guard->done(-99);
            });
            seen.shown = true;
            seen.msg1 = d->lbMsg1->text();
            seen.msg2 = d->lbMsg2->text();
            for (int k = 1;; ++k) {
                auto* label = d->plSol->findChild<QLabel*>(QStringLiteral("lbSol%1").arg(k));
                if (!label)
                    break;
                if (d->plSol->isVisible())
                    seen.solutions << label->text();
            }
            for (int i = 1; i <= 3; ++i) {
                QPushButton* b = d->Button(i);
                if (b->isVisible())
                    seen.buttons << QStringLiteral("bt%1:%2").arg(i).arg(b->text());
            }
            if (!screenshot.isEmpty())
                SaveScreenshot(d, screenshot);
            for (int i = 1; i <= 3; ++i) {
                QPushButton* b = d->Button(i);
                if (!answer.isEmpty() && b->isVisible() && b->text() == answer) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
            QTest::keyClick(d, Qt::Key_Escape);
        },
        timeoutMs);
}

} // namespace kx::test
