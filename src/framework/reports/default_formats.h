#pragma once
// Display formats a report gets at the start of every run: memos that show quantities, prices,
// amounts and dates take the company's decimal places and the session's year style, and prices
// and costs the user may not see are hidden.
#include "platform/report/report_types.h"

#include <QString>
#include <vector>

namespace kx::report {
class Report;
}

namespace kx {

// One line DATASET.FIELD=caption;kind of the field dictionary.
struct FieldDescription {
    QString name;
    QString caption;
    QString kind; // QTI, PTI, MTI, DAT, UTI, DATL, ACMTI, CMTI, CPTI
};

// The lines of text cut at "=" and ";"; lines with fewer than three parts or no kind are left out.
std::vector<FieldDescription> ParseFieldDescriptions(const QString& text);

// The field kind a dictionary kind stands for; skNone for other texts.
report::TfrxKXFieldKind FieldKindOf(const QString& kind);

// The year tokens of a date-time pattern for the session's year style: with dateSys "1" (ROC
// era) yyyy -> eee and yy -> ee, otherwise eeee, eee and ee -> yyyy.
QString AdaptYearTokens(const QString& pattern, const QString& dateSys);

// Gives every memo's display formats what the data behind them needs (FieldDescriptions,
// DecimalPlaces, DateSys, the company's accounting display), hides prices and costs without
// the rights in RptRights, and translates marked memos while the text translation is on.
void SetDefFormat(report::Report& report);

// Marks the memos holding plain text with characters above U+00FF for translation (laTran),
// the others not (laDoNot); the sign-off and header title memos are left as they are.
void MarkTranslatableTexts(report::Report& report);

} // namespace kx
