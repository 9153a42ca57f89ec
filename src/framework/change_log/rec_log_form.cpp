/*
 * Keeps one shared TRecLog_f alive behind a guarded pointer: RecLog_f creates it on demand, and
 * Bind points its queries at a connection.
 */
#include "framework/change_log/rec_log_form.h"

#include "framework/core/session.h"
#include "platform/widgets/color_value.h"

#include <QPointer>

namespace kx {

namespace {
// Becomes null when the form is destroyed, so RecLog_f then builds a new one.
QPointer<TRecLog_f> g_form;
}

TRecLog_f::TRecLog_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("RecLog_f"));
    setWindowTitle(QStringLiteral("EditLog"));
    SetColor(ColorToValue(DlgColor));
    Bind(xDB);
}

void TRecLog_f::Bind(Connection* connection)
{
    connection_ = connection;
    // Closed first, so no result from the previous connection stays open.
    for (Query* query : {&qyTmp1, &qyE1, &qyE2, &qyRD}) {
        query->Close();
        query->SetConnection(connection);
    }
    qyRF.Close();
}

TRecLog_f& RecLog_f()
{
    if (!g_form)
        g_form = Form::Create<TRecLog_f>();
    return *g_form;
}

bool RecLogFormExists() { return !g_form.isNull(); }

} // namespace kx
