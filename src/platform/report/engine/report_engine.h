#pragma once
// Prepares a report: runs its script, prints its bands over the bound datasets and hands back
// the prepared pages that the preview, printing and the exports read.
//
// A run clears the report's PaperSizeErr and its stop request, marks the report running, calls
// the report's OnBeginDoc handler and then the script's OnBeginDoc(). When any memo or the
// script mentions TotalPages (or the report asks for two passes) the report is prepared twice:
// the first pass only counts the pages. Pages reach the caller one by one in the final pass,
// so a preview can show the first pages while the rest are still being made.
#include "platform/report/prepared_pages.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace kx::report {

class FunctionRegistry;
class Report;
class ScriptEngine;

struct PrepareOptions {
    // In the final pass, after each page is complete and appended to the prepared report. The
    // handler may process events; Report::Terminate() from there stops the run.
    std::function<void(const PreparedReport& report, int pageCount)> onPage;
};

class ReportEngine {
public:
    // Without a registry the process-wide one (standard and framework functions) is used.
    explicit ReportEngine(Report& report);
    ReportEngine(Report& report, FunctionRegistry& functions);
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Fills `out` (emptied first). Returns true when the report is complete; false when it was
    // stopped by Report::Terminate() (pages so far are kept) or by the paper-size guard (the
    // report's PaperSizeErr is set and its OnPaperSizeErr has run or the message was shown).
    // Faults of the template (an expression that does not compile, a dataset that is not bound)
    // raise ScriptError naming the report, the object and (for the script) the line; the report
    // is not left running.
    bool Prepare(PreparedReport& out, const PrepareOptions& options = {});

    // An expression evaluated against the report as it stands (datasets at their current
    // records, variables, functions); raises ScriptError.
    QVariant Calc(const QString& expression);

    // The script engine of the last run (created on first use).
    ScriptEngine& Script();

private:
    bool PrepareRun(PreparedReport& out, const PrepareOptions& options);
    // What script errors name first: the report's file, or its name.
    QString ErrorContext() const;

    Report& report_;
    FunctionRegistry& functions_;
    std::unique_ptr<ScriptEngine> script_;
};

// Whether the report needs its page count before the final pass.
bool UsesTotalPages(const Report& report);

} // namespace kx::report
