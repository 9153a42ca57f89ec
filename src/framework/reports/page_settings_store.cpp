/*
 * Reads and writes the SETRPTPAG rows that carry a report's printer, paper, orientation and
 * margins from one run to the next. Saving takes the values of the last report page and keys them
 * by company, user, report and cleaned printer name. Loading tries the user's own row, then ever
 * wider matches: FirstRow fetches a candidate, MarginsFit judges its sizes, and only then are
 * pages changed. The user's own row replaces everything, other rows give margins only. Both
 * directions use the session's CompCode, UserNo and current report, so these must be set
 * beforehand.
 */
#include "framework/reports/page_settings_store.h"

#include "framework/core/key_upsert.h"
#include "framework/core/session.h"
#include "framework/reports/printer_name.h"
#include "framework/reports/report_output.h"
#include "platform/data/query.h"
#include "platform/report/model/paper_sizes.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/print/printer_list.h"
#include "platform/report/texts/report_texts.h"

#include <QDateTime>
#include <QVariantList>
#include <cmath>
#include <exception>
#include <optional>

namespace kx {

using report::ReportPage;

namespace {

constexpr double kDefaultMargin = 10;

// The order top, bottom, left, right matters: ReadRow fills this struct by position.
struct Margins {
    double top = 0, bottom = 0, left = 0, right = 0;
};

// One SETRPTPAG row in memory. The printer is the cleaned name and the paper is kept by name, so
// both must be looked up again before use.
struct StoredPage {
    QString printer;
    QString paper;
    bool landscape = false;
    double width = 0, height = 0;
    Margins margins;
};

// Margins that leave a printable area on a paper of that size.
bool MarginsFit(const Margins& m, double width, double height)
{
    for (double v : {m.top, m.bottom, m.left, m.right, width, height}) {
        // Infinity is ruled out here because an infinite width would pass the sums below.
        if (!std::isfinite(v) || v < 0)
            return false;
    }
    // Strictly less, so some area remains: on a width of 210, margins of 10 and 10 fit, while 110
    // and 100 add up to 210 and do not.
    return width > 0 && height > 0 && m.left + m.right < width && m.top + m.bottom < height;
}

QString PaperName(const QString& printer, int paperCode)
{
    for (const report::PrinterPaper& paper : report::PrinterPapers(printer)) {
        if (paper.code == paperCode)
            return paper.name;
    }
    return report::ReportText(QStringLiteral("pageSettings.custom"));
}

// Reverse of PaperName. A name the printer does not list gives kPaperCustom, and the page then
// relies on the width and height stored in the row.
int PaperCode(const QString& printer, const QString& paperName)
{
    for (const report::PrinterPaper& paper : report::PrinterPapers(printer)) {
        if (paper.name == paperName)
            return paper.code;
    }
    return report::kPaperCustom;
}

StoredPage ReadRow(const Query& query)
{
    auto number = [&query](const char* column) {
        return query.FieldByName(QString::fromLatin1(column)).AsFloat();
    };
    StoredPage row;
    row.printer = query.FieldByName(QStringLiteral("PRINT_SG")).AsString();
    row.paper = query.FieldByName(QStringLiteral("PAPER_SG")).AsString();
    row.landscape = query.FieldByName(QStringLiteral("PL_SG")).AsString() == u"L";
    row.width = number("PW_SG");
    row.height = number("PH_SG");
    row.margins = {number("TM_SG"), number("BM_SG"), number("LM_SG"), number("RM_SG")};
    return row;
}

// The first row of the query built from where, with the parameters that where names.
std::optional<StoredPage> FirstRow(const QString& where, const QString& orderBy, const QString& printer)
{
    Query query;
    query.SetSQL(QStringLiteral("Select top 1 * FROM SETRPTPAG"));
    query.AddSQL(where);
    if (!orderBy.isEmpty())
        query.AddSQL(orderBy);
    auto set = [&query](const char* name, const QVariant& value) {
        // One set of values serves every where clause: a parameter the clause does not name is not
        // found and is skipped.
        if (QueryParam* param = query.FindParam(QString::fromLatin1(name)))
            param->SetValue(value);
    };
    set("COMP", CompCode);
    set("USER", UserNo);
    set("RPTID", CurrentReportId);
    set("RPTID_SG", CurrentReportId);
    set("RPTNAM", CurrentReportName());
    set("RPTNAM_SG", CurrentReportName());
    set("PRINT", printer);
    query.Open();
    if (query.IsEmpty())
        return std::nullopt;
    return ReadRow(query);
}

// Stored names are cleaned, so each listed name is cleaned the same way before comparing. If
// several match, the last one wins; without a match the current printer stays.
void SelectPrinter(const QString& cleanedName)
{
    QString match;
    for (const QString& name : report::PrinterNames()) {
        if (CleanPrinterName(name) == cleanedName)
            match = name;
    }
    if (!match.isEmpty())
        report::SetCurrentPrinter(match);
}

void SetMargins(ReportPage& page, const Margins& m)
{
    page.topMargin = m.top;
    page.bottomMargin = m.bottom;
    page.leftMargin = m.left;
    page.rightMargin = m.right;
}

void ApplyWholeRow(const std::vector<ReportPage*>& pages, const StoredPage& row)
{
    // The printer comes first, because the paper code is looked up on whichever printer is current
    // afterwards.
    SelectPrinter(row.printer);
    const int paperCode = PaperCode(report::CurrentPrinterName(), row.paper);
    for (ReportPage* page : pages) {
        page->orientation = row.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
        page->paperWidth = row.width;
        page->paperHeight = row.height;
        page->paperCode = paperCode;
        SetMargins(*page, row.margins);
    }
}

// Margins alone must fit every page they go on.
void ApplyMargins(const std::vector<ReportPage*>& pages, const Margins& margins)
{
    // All pages are checked before the first is changed, so a misfit leaves the whole report as it
    // was rather than half updated.
    for (const ReportPage* page : pages) {
        if (!MarginsFit(margins, page->paperWidth, page->paperHeight))
            return;
    }
    for (ReportPage* page : pages)
        SetMargins(*page, margins);
}

void Load(report::Report& report)
{
    const std::vector<ReportPage*> pages = report.ReportPages();
    if (const std::optional<StoredPage> own = FirstRow(
            QStringLiteral(
                "Where COMP_SG=:COMP And  USER_SG =:USER And  RPTID_SG =:RPTID And RPTNAM_SG =:RPTNAM "),
            QStringLiteral("ORDER BY TIM_SG Desc"), {})) {
        // An own row that does not fit ends the search: the pages stay as they are and
        // PageSettingsLoaded stays false.
        if (!MarginsFit(own->margins, own->width, own->height))
            return;
        ApplyWholeRow(pages, *own);
        PageSettingsLoaded = true;
        return;
    }

    const QString printer = CleanPrinterName(report::CurrentPrinterName());
    // Narrowest first. The first row found decides even if its margins do not fit, so the default
    // margins apply only when none of these finds a row.
    const QString fallbacks[] = {
        QStringLiteral(
            "Where RPTID_SG=:RPTID_SG and RPTNAM_SG=:RPTNAM_SG and PRINT_SG=:PRINT and USER_SG =:USER "),
        QStringLiteral("Where RPTID_SG=:RPTID_SG and RPTNAM_SG=:RPTNAM_SG and PRINT_SG=:PRINT "),
        QStringLiteral("Where RPTID_SG=:RPTID_SG and RPTNAM_SG=:RPTNAM_SG "),
    };
    for (const QString& where : fallbacks) {
        if (const std::optional<StoredPage> other = FirstRow(where, {}, printer)) {
            ApplyMargins(pages, other->margins);
            return;
        }
    }
    for (ReportPage* page : pages)
        SetMargins(*page, {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin});
}

} // namespace

void SavePageSettings(report::Report& report, bool asUserDefault)
{
    const std::vector<ReportPage*> pages = report.ReportPages();
    if (pages.empty())
        return;
    const ReportPage& page = *pages.back();
    const QString printer = CleanPrinterName(report::CurrentPrinterName());
    const QDateTime now = QDateTime::currentDateTime();
    // The values follow the two column lists in order: five keys, then nine settings. The printer
    // is part of the key, so a user can have one row per printer, and TIM_SG tells Load which is
    // the newest.
    KeyUpsert(QStringLiteral("SETRPTPAG"), QStringLiteral("COMP_SG, USER_SG, RPTID_SG, RPTNAM_SG, PRINT_SG"),
              QStringLiteral(" PAPER_SG,PL_SG, PW_SG, PH_SG, TM_SG, BM_SG, LM_SG, RM_SG, TIM_SG"), false,
              true,
              {CompCode, UserNo, CurrentReportId, CurrentReportName(), printer,
               PaperName(report::CurrentPrinterName(), page.paperCode),
               page.orientation == report::Orientation::Landscape ? QStringLiteral("L") : QStringLiteral("P"),
               page.paperWidth, page.paperHeight, page.topMargin, page.bottomMargin, page.leftMargin,
               page.rightMargin, now});
    if (!asUserDefault)
        return;
    // Keeps four decimals: 12.345678 becomes 12.3457.
    auto rounded = [](double mm) { return std::round(mm * 10000) / 10000; };
    KeyUpsert(QStringLiteral("SETUSOPT"), QStringLiteral("COMP_SO, USER_SO"),
              QStringLiteral(" PRINT_SO, TM_SO, BM_SO, LM_SO, RM_SO, TIM_SO,DEFM_SO"), false, true,
              {CompCode, UserNo, printer, rounded(page.topMargin), rounded(page.bottomMargin),
               rounded(page.leftMargin), rounded(page.rightMargin), now, QStringLiteral("T")});
}

void LoadPageSettings(report::Report& report)
{
    // Cleared first, so a failed read cannot leave a true from an earlier report.
    PageSettingsLoaded = false;
    try {
        Load(report);
    } catch (const std::exception&) {
        // Stored settings are a convenience; the report keeps its own page when they cannot be read.
    }
}

} // namespace kx
