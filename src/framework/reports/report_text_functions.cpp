/*
 * Registers the text functions of report scripts. Each entry is a small adapter that reads its
 * arguments by position, passes them to a shared text helper or a Qt call, and wraps the result
 * for the script; the host is not used, so none of them touches the report.
 */
#include "framework/reports/report_text_functions.h"

#include "framework/change_log/report_helpers.h"
#include "framework/core/sql_text.h"
#include "framework/core/text.h"

#include <algorithm>

namespace kx {

void AddTextFunctions(ReportFunctionMap& map)
{
    // A negative count is raised to 0 and gives an empty text.
    AddReportFunction(map, QStringLiteral("Replicate"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(ArgText(a, 0).repeated(std::max(0, ArgInt(a, 1))));
    });
    AddReportFunction(map, QStringLiteral("MARK_TRAN"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(ReplaceHashA(ArgText(a, 0), ArgText(a, 1)));
    });
    AddReportFunction(map, QStringLiteral("StrTran"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(ReplaceAll(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2)));
    });
    AddReportFunction(map, QStringLiteral("CCopy"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(CopyCols(ArgText(a, 0), ArgInt(a, 1), ArgInt(a, 2)));
    });
    AddReportFunction(map, QStringLiteral("Qt"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(QuotedN(ArgText(a, 0)));
    });
    AddReportFunction(map, QStringLiteral("Qv"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(Quoted(ArgText(a, 0)));
    });
    // The framework's text translation is off, so a field name comes back as it is.
    AddReportFunction(map, QStringLiteral("LG3"),
                      [](ReportFunctionHost&, const QVariantList& a) { return QVariant(ArgText(a, 0)); });
    // The pieces are put into a QVariantList one by one, in the order SplitText gives them,
    // because the script receives the array as a list of variants and not as a string list.
    AddReportFunction(map, QStringLiteral("StrToArray"), [](ReportFunctionHost&, const QVariantList& a) {
        QVariantList parts;
        for (const QString& part : SplitText(ArgText(a, 0), ArgText(a, 1)))
            parts << part;
        return QVariant(parts);
    });
}

} // namespace kx
