#pragma once
// The framework's functions and variables of report scripts: registered for a report before it
// is shown, and run through the report's user-function handler, which the preview window points
// at FRUserFunction.
#include "platform/report/model/report.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace kx {

class ReportFunctionHost;

// Starts another framework program for RunExe2: program id, main form type, data, the twelfth
// command-line parameter and the company. The module starter fills it; while it is empty,
// RunExe2 raises a script error.
using RunExe2Handler = std::function<void(const QString& cProg, const QString& cMainFormType,
                                          const QString& cData, const QString& cRead, const QString& cComp)>;
extern RunExe2Handler RunExe2Hook;

// The function table in the process-wide registry and the variables on the report.
void RegisterReportFunctions(report::Report& report);

// Runs the framework function of that name (compared without regard to case) for the report of
// host; other names go to previous, and without one they are a script error. No function shows
// a message: what is not found gives empty texts, failed conversions 0, empty or null.
QVariant FRUserFunction(ReportFunctionHost& host, const QString& name, const QVariantList& params,
                        const report::Report::UserFunctionHandler& previous);

} // namespace kx
