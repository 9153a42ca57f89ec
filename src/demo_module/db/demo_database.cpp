/*
 * Builds a new SQLite file from SQL scripts held as Qt resources. The scripts run in one
 * transaction against a neighbouring .part file, which takes the target's name only after the
 * connection has closed. Failures reach the caller as exceptions, after the .part file has been
 * removed.
 */
#include "demo_module/db/demo_database.h"

#include "platform/data/connection.h"
#include "platform/data/database_error.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace kx {

namespace {

QString ResourceText(const QString& name)
{
    QFile file(QStringLiteral(":/kx/db/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("demo database resource missing: " + name).toStdString());
    return QString::fromUtf8(file.readAll());
}

[[noreturn]] void FileError(const QString& text) { throw std::runtime_error(text.toUtf8().toStdString()); }

} // namespace

QString DemoSchemaSql() { return ResourceText(QStringLiteral("schema.sql")); }
QString DemoDataSql() { return ResourceText(QStringLiteral("demo_data.sql")); }
QString DemoOrdersSql() { return ResourceText(QStringLiteral("demo_orders.sql")); }

void CreateDemoDatabase(const QString& path, bool replace, DemoRows rows)
{
    if (QFileInfo::exists(path) && !replace)
        FileError(QStringLiteral(u"檔案已存在：%1").arg(path));

    // Built beside the target and moved in at the end, so a failure leaves no half database.
    const QString part = path + QStringLiteral(".part");
    // A .part file left by an interrupted run is cleared first, so the scripts start from an empty
    // file.
    if (QFileInfo::exists(part) && !QFile::remove(part))
        FileError(QStringLiteral(u"無法刪除暫存檔：%1").arg(part));
    try {
        Connection db(QStringLiteral("sqlite:") + part, Connection::OpenMode::CreateFile);
        db.StartTransaction();
        db.ExecSQL(DemoSchemaSql());
        db.ExecSQL(DemoDataSql());
        if (rows == DemoRows::WithSampleOrders)
            db.ExecSQL(DemoOrdersSql());
        db.Commit();
        // Closed before the rename, since Windows can refuse to move a file that is still open.
        db.Close();
    } catch (...) {
        // db has already been destroyed by stack unwinding here, so its connection no longer holds
        // the file.
        QFile::remove(part);
        throw;
    }
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        FileError(QStringLiteral(u"無法取代檔案：%1").arg(path));
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        FileError(QStringLiteral(u"無法建立檔案：%1").arg(path));
    }
}

} // namespace kx
