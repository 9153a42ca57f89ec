/*
 * Fills a report's variables with the session's values before its expressions use them: decimal
 * places, formats, user and company data, and display texts. Every value is stored as an
 * expression, so three small helpers decide whether it goes in raw, as a quoted text or as digits.
 * The values are copied at the time of the call, and a later change of the session needs another
 * call.
 */
#include "framework/reports/report_variables_setup.h"

#include "framework/change_log/decimal_places.h"
#include "framework/core/session.h"
#include "framework/reports/report_lookup_functions.h"
#include "framework/reports/report_output.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/model/report.h"

#include <utility>

namespace kx {

namespace {

const QString kCategory = QStringLiteral("KX");
// Report variable and PAW0 column, in the order the variables are listed.
const std::pair<const char*, const char*> kCompanyVariables[] = {
    {"COMP_PD", "PD_W0"},   {"COMP_PDG", "PDG_W0"},      {"COMP_EN_PD", "PD1_W0"},
    {"COMP_ADDR", "AD_W0"}, {"COMP_EN_ADDR1", "AD1_W0"}, {"COMP_EN_ADDR2", "AD2_W0"},
    {"COMP_TEL", "TEL_W0"}, {"COMP_BOSS", "IDA_W0"},
};

// A date the expressions read as a date (a quoted text would print as one).
QString DateExpression(const QDate& date)
{
    // 5 March 2024 becomes EncodeDate(2024, 3, 5); an invalid date leaves the expression empty.
    if (!date.isValid())
        return {};
    return QStringLiteral("EncodeDate(%1, %2, %3)").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace

void SetReportVariables(report::Report& report)
{
    // The texts are normally filled with a preview window; a report set up before any window
    // exists would otherwise get them empty.
    if (TFMSGL.Page.isEmpty())
        FillTFMSGL();
    report::ReportVariables& variables = report.variables;
    variables.Set(QStringLiteral(" KX"), QString());
    const auto expression = [&](const char* name, const QString& value) {
        variables.Set(kCategory, QString::fromLatin1(name), value);
    };
    const auto text = [&](const char* name, const QString& value) {
        // A null string goes on as an empty one, so an unset value such as _ExportType is still a
        // text in expressions.
        expression(name, report::ValueExpression(value.isNull() ? QStringLiteral("") : value));
    };
    const auto number = [&](const char* name, int value) { expression(name, QString::number(value)); };

    number("_QTI", DecimalPlaces.QTI);
    number("_PTI", DecimalPlaces.PTI);
    number("_MTI", DecimalPlaces.MTI);
    number("_UTI", DecimalPlaces.UTI);
    number("_MTIX", DecimalPlaces.MTIX);
    expression("_Today", DateExpression(LoginDate));
    // Set raw, so that the report evaluates it to a line break; through the text helper it would
    // print as these words.
    expression("c13", QStringLiteral(" Chr(13) + Chr(10) "));
    expression("_URL_Split", QStringLiteral(" Chr(13) + Chr(10) "));
    text("_PKG_UNIT", ReportValues.PKG_UNIT);
    text("_QDFmt", ReportValues.QDFmt);
    text("_PDFmt", ReportValues.PDFmt);
    text("_MDFmt", ReportValues.MDFmt);
    text("_MDFmtX", ReportValues.MDFmtX);
    text("_Comp", CompCode);
    text("_Year", DateSys);
    text("_COIN", ReportValues.COIN);
    text("_UserPNO", ReportValues.UserPNO);
    text("_KV", ReportValues.KV);
    text("_CV", ReportValues.CV);
    text("_GV", ReportValues.GV);
    expression("_IsExport", report::ValueExpression(false));
    text("_ExportType", QString());
    text("FML_ThenNextPage", TFMSGL.ThenNextPage);
    text("FML_NextBlank", TFMSGL.NextBlank);
    text("FML_Page", TFMSGL.Page);

    // All columns are fetched in one lookup, and a new company variable needs only a row in the
    // table above. A column missing from the result gives an empty text.
    QStringList columns;
    for (const auto& [variable, column] : kCompanyVariables)
        columns << QString::fromLatin1(column);
    const QVariantHash company = CompanyColumns(columns.join(u','));
    for (const auto& [variable, column] : kCompanyVariables)
        text(variable, company.value(QString::fromLatin1(column)).toString());
}

} // namespace kx
