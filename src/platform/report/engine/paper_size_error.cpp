/*
 * Marks a report whose band cannot fit its page and passes the news to the report's own handler
 * or, failing that, to a process-wide notice or the log.
 */
#include "platform/report/engine/paper_size_error.h"

#include "platform/report/texts/report_texts.h"

#include "platform/report/model/report.h"

#include <QtGlobal>

namespace kx::report {

namespace {

PaperSizeNotice& DefaultNotice()
{
    // Being local to the function, the notice is constructed on first use, whichever caller comes
    // first.
    static PaperSizeNotice notice;
    return notice;
}

} // namespace

void SetDefaultPaperSizeNotice(PaperSizeNotice notice) { DefaultNotice() = std::move(notice); }

void ReportPaperSizeError(Report& report)
{
    // Set before the handler runs, so the handler already sees it.
    report.PaperSizeErr = true;
    if (report.OnPaperSizeErr) {
        report.OnPaperSizeErr(report);
        return;
    }
    const QString message = ReportText(QStringLiteral("report.paperSizeError"));
    if (DefaultNotice())
        DefaultNotice()(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

} // namespace kx::report
