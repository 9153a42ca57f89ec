/*
 * Prepares a report for the framework's script functions and later answers the calls.
 * RegisterReportFunctions must run before the report is shown, so that declarations and variables
 * are known; each call then arrives at FRUserFunction, which finds the implementation in one map
 * joined from six groups.
 */
#include "framework/reports/report_functions.h"

#include "framework/reports/report_date_functions.h"
#include "framework/reports/report_function_table.h"
#include "framework/reports/report_host_functions.h"
#include "framework/reports/report_lookup_functions.h"
#include "framework/reports/report_number_functions.h"
#include "framework/reports/report_sign_functions.h"
#include "framework/reports/report_text_functions.h"
#include "framework/reports/report_variables_setup.h"
#include "platform/report/engine/script_error.h"

namespace kx {

RunExe2Handler RunExe2Hook;

namespace {

const ReportFunctionMap& Implementations()
{
    // Built on the first call and then shared; C++ guarantees that the initialization runs once.
    // If two groups add the same name, the group added later wins.
    static const ReportFunctionMap map = [] {
        ReportFunctionMap built;
        AddSignFunctions(built);
        AddLookupFunctions(built);
        AddNumberFunctions(built);
        AddDateFunctions(built);
        AddTextFunctions(built);
        AddHostFunctions(built);
        return built;
    }();
    return map;
}

} // namespace

void RegisterReportFunctions(report::Report& report)
{
    RegisterReportFunctionTable();
    SetReportVariables(report);
}

QVariant FRUserFunction(ReportFunctionHost& host, const QString& name, const QVariantList& params,
                        const report::Report::UserFunctionHandler& previous)
{
    const ReportFunctionMap& map = Implementations();
    // The keys are upper-cased by AddReportFunction, so the name must be too: "runexe2" finds
    // "RUNEXE2".
    const auto it = map.constFind(name.toUpper());
    if (it != map.constEnd())
        return (*it)(host, params);
    // Asked only after the map, so an earlier handler cannot replace a framework function.
    if (previous)
        return previous(name, params);
    throw report::ScriptError(QStringLiteral(u"沒有函數「%1」").arg(name));
}

} // namespace kx
