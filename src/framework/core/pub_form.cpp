#include "framework/core/pub_form.h"

#include "framework/core/error_report.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/core/shared_queries.h"
#include "platform/base/silent_abort.h"
#include "platform/data/connection.h"

#include <QCoreApplication>
#include <QPointer>
#include <exception>

namespace kx {

namespace {

QPointer<TPub_f> g_pubForm;

// The connection the clean-up is attached to, and the handler's id there.
Connection* g_attachedTo = nullptr;
int g_handlerId = 0;

// Runs one clean-up statement on the first shared query against the closing connection; the
// query's own connection is put back afterwards.
void RunIgnoringErrors(Connection& connection, const QString& sql)
{
    Query& query = SharedQuery(1);
    Connection* const before = query.GetConnection();
    query.SetConnection(&connection);
    try {
        query.SetSQL(sql);
        query.ExecSQL();
    } catch (const std::exception&) {
        // a session row that cannot be removed is swept out later by the server's own list
    }
    query.SetConnection(before);
}

} // namespace

TPub_f::TPub_f(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("Pub_f")); }

void TPub_f::db1BeforeConnect()
{
    ShowMsg(QStringLiteral("E"),
            QStringLiteral(u"Pub_f.db1 只供設計期使用\r\nShare程式需加上 qy.Connection := xDB "), QString(),
            QStringLiteral("001"));
    Abort();
}

void TPub_f::xDB_BeforeDisconnecFW(Connection& connection)
{
    if (DevelopmentMode && !PrgId.isEmpty())
        RunIgnoringErrors(connection, QStringLiteral("delete from WHORUN where SPIDX_W=@@spid"));
    RunIgnoringErrors(connection,
                      QStringLiteral("DELETE WKVAR WHERE SPID_WR = @@spid or  SPID_WR NOT IN "
                                     "(SELECT  spid FROM master..sysprocesses ) "));
}

TPub_f* Pub_f() { return g_pubForm.data(); }

void CreatePub_f()
{
    if (!g_pubForm)
        g_pubForm = new TPub_f(QCoreApplication::instance());
    SetFrameworkConnectionCloser(CloseFrameworkConnection);
}

void SetFrameworkConnection(Connection* connection)
{
    // A connection that was destroyed cleared xDB on its way out; only one that is still xDB
    // is known to be alive, so only that one is touched.
    if (g_attachedTo != nullptr && g_attachedTo == xDB)
        g_attachedTo->RemoveBeforeDisconnect(g_handlerId);
    g_attachedTo = nullptr;
    xDB = connection;
    if (connection == nullptr)
        return;
    g_handlerId = connection->AddBeforeDisconnect([](Connection& closing) {
        if (TPub_f* form = Pub_f())
            form->xDB_BeforeDisconnecFW(closing);
        else
            TPub_f().xDB_BeforeDisconnecFW(closing);
    });
    g_attachedTo = connection;
}

void CloseFrameworkConnection()
{
    if (xDB != nullptr)
        xDB->Close();
}

} // namespace kx
