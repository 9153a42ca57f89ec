/*
 * Connects script procedures to the window that shows the report and to the module starter. Each
 * lambda converts its arguments by position and forwards them to the ReportFunctionHost passed
 * with the call, or to RunExe2Hook. They return an invalid QVariant because procedures have no
 * result.
 */
#include "framework/reports/report_host_functions.h"

#include "framework/reports/report_function_host.h"
#include "framework/reports/report_functions.h"
#include "platform/report/engine/script_error.h"

namespace kx {

void AddHostFunctions(ReportFunctionMap& map)
{
    AddReportFunction(map, QStringLiteral("FaxItemAdd"), [](ReportFunctionHost& host, const QVariantList& a) {
        // Page numbers that are missing or not numeric reach the host as 0, and a missing password
        // as an empty text.
        host.FaxItemAdd(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2), ArgText(a, 3), ArgInt(a, 4),
                        ArgInt(a, 5), ArgText(a, 6));
        return QVariant();
    });
    AddReportFunction(map, QStringLiteral("FaxItemClear"), [](ReportFunctionHost& host, const QVariantList&) {
        host.FaxItemClear();
        return QVariant();
    });
    AddReportFunction(map, QStringLiteral("FaxItemBody"),
                      [](ReportFunctionHost& host, const QVariantList& a) {
                          host.FaxItemBody(ArgInt(a, 0), ArgText(a, 1));
                          return QVariant();
                      });
    AddReportFunction(map, QStringLiteral("OLEFromFile"),
                      [](ReportFunctionHost& host, const QVariantList& a) {
                          host.OLEFromFile(ArgText(a, 0), ArgText(a, 1));
                          return QVariant();
                      });
    // Without the module starter a silent nothing would look like a program that failed to
    // open, so the script stops with the reason.
    AddReportFunction(map, QStringLiteral("RunExe2"), [](ReportFunctionHost&, const QVariantList& a) {
        // Tested at each call and not while the map is built, so the starter may set the hook
        // after the functions were added.
        if (!RunExe2Hook)
            throw report::ScriptError(
                QStringLiteral(u"此處無法啟動其他程式（RunExe2 %1）：沒有程式啟動器").arg(ArgText(a, 0)));
        // The argument count decides the default: with three arguments cRead is "F", while an
        // empty or null fourth argument is passed on as an empty text. A missing company also
        // becomes an empty text.
        RunExe2Hook(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2),
                    a.size() > 3 ? ArgText(a, 3) : QStringLiteral("F"), ArgText(a, 4));
        return QVariant();
    });
}

} // namespace kx
