/*
 * Runs a report's script and then one or two Preparation passes over its bands. Prepare wraps
 * PrepareRun so that script errors name the report, and PrepareRun replaces the script engine on
 * each run. That engine stays afterwards, so Calc and Script work with the state the last run
 * left.
 */
#include "platform/report/engine/report_engine.h"

#include "platform/report/engine/paper_size_error.h"
#include "platform/report/engine/preparation.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/engine/script_error.h"
#include "platform/report/engine/standard_functions.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"

#include <QFileInfo>

namespace kx::report {

namespace {

// Clears the running mark on every way out of PrepareRun, exceptions included.
class RunningScope {
public:
    explicit RunningScope(Report& report) : report_(report) { report_.SetRunning(true); }
    ~RunningScope() { report_.SetRunning(false); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Report& report_;
};

} // namespace

// A plain text search, so the word in a script comment also counts; the result is just a counting
// pass that was not needed.
bool UsesTotalPages(const Report& report)
{
    if (report.doublePass || report.script.contains(u"TotalPages", Qt::CaseInsensitive))
        return true;
    for (const MemoView* memo : report.ObjectsOf<MemoView>())
        if (memo->text.contains(u"TotalPages", Qt::CaseInsensitive))
            return true;
    return false;
}

ReportEngine::ReportEngine(Report& report) : ReportEngine(report, ReportFunctions()) { }

ReportEngine::ReportEngine(Report& report, FunctionRegistry& functions)
    : report_(report), functions_(functions)
{
}

ReportEngine::~ReportEngine() = default;

QString ReportEngine::ErrorContext() const
{
    const QString name = !report_.FileName().isEmpty() ? report_.FileName() : report_.Name();
    return name.isEmpty() ? QString() : QStringLiteral(u"報表「%1」").arg(name);
}

ScriptEngine& ReportEngine::Script()
{
    // Before any run the script's top level is executed once here, so Calc can use what it
    // defines.
    if (!script_) {
        script_ = std::make_unique<ScriptEngine>(report_, functions_);
        WithErrorContext(ErrorContext(), [&] { script_->RunScript(); });
    }
    return *script_;
}

QVariant ReportEngine::Calc(const QString& expression)
{
    ScriptEngine& script = Script();
    return WithErrorContext(ErrorContext(), [&] { return script.Calc(expression); });
}

bool ReportEngine::Prepare(PreparedReport& out, const PrepareOptions& options)
{
    return WithErrorContext(ErrorContext(), [&] { return PrepareRun(out, options); });
}

bool ReportEngine::PrepareRun(PreparedReport& out, const PrepareOptions& options)
{
    out = PreparedReport{};
    out.name = !report_.Name().isEmpty() ? report_.Name() : QFileInfo(report_.FileName()).completeBaseName();
    report_.PaperSizeErr = false;
    report_.ClearTerminated();
    RunningScope running(report_);

    // Each run starts from the script's own top level.
    script_ = std::make_unique<ScriptEngine>(report_, functions_);
    script_->RunScript();
    if (report_.OnBeginDoc)
        report_.OnBeginDoc(report_);
    script_->BeginDoc();

    // The reference stays good for both passes, as script_ is not replaced again below.
    RunValues& run = script_->Run();
    int kept = 0;
    try {
        if (UsesTotalPages(report_)) {
            PreparedReport counting;
            // Counted into a separate report with no page callback, so neither `out` nor the
            // caller sees this pass.
            counting.pages.SetCountOnly(true);
            run = RunValues{};
            run.finalPass = false;
            Preparation(report_, *script_, counting, {}).Run();
            run.totalPages = int(counting.pages.size());
        }
        // The reset puts the page counter back to its start for the final pass but would also wipe
        // the count. After a 12-page counting pass, page starts over while totalPages stays 12.
        const int totalPages = run.totalPages;
        run = RunValues{};
        run.totalPages = totalPages;
        Preparation pass(report_, *script_, out, options.onPage);
        try {
            pass.Run();
        } catch (const PaperSizeStop&) {
            // Read here because `pass` is gone by the time the outer handler runs.
            kept = pass.PagesToKeep();
            throw;
        }
    } catch (const PreparationCancelled&) {
        return false;
    } catch (const PaperSizeStop&) {
        // The pages made while the band failed to fit hold nothing of the report.
        if (int(out.pages.size()) > kept) {
            // The callback has already announced these pages, so it is called again with the
            // smaller count. If the guard tripped in the counting pass, `out` is empty and this is
            // skipped.
            out.pages.resize(size_t(kept));
            if (options.onPage)
                options.onPage(out, kept);
        }
        ReportPaperSizeError(report_);
        return false;
    }
    return true;
}

} // namespace kx::report
