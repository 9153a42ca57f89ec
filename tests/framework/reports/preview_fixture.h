#pragma once
// A list report over a dataset in memory, long enough to page, for the preview tests and the
// benchmark: a page header with the title and page number, one data row per record.
#include "platform/data/dataset.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"

#include <memory>

namespace kx::test {

inline void LoadNames(Dataset& names, int rows)
{
    names.Load(std::vector<FieldDef>{{QStringLiteral("NO"), FieldType::Integer},
                                     {QStringLiteral("NAME"), FieldType::WideString, 40}},
               [n = 0, rows](QVariantList& row) mutable {
                   if (++n > rows)
                       return false;
                   row = {n, QStringLiteral(u"客戶名稱 %1").arg(n, 5, 10, QLatin1Char('0'))};
                   return true;
               });
}

// About 40 rows a page on A4.
inline std::unique_ptr<report::Report> MakeListReport(Dataset& names,
                                                      const QString& title = QStringLiteral(u"客戶清單"))
{
    using namespace report;
    auto rpt = std::make_unique<Report>();
    rpt->SetName(QStringLiteral("CustomerList"));
    ReportPage* page = rpt->AddReportPage(QStringLiteral("Page1"));
    Band* header = page->AddBand(BandType::PageHeader, QStringLiteral("PageHeader1"));
    header->height = 12;
    auto* mmTitle = header->Add<MemoView>(QStringLiteral("mmReportTitle"));
    mmTitle->text = title;
    mmTitle->SetRect(QRectF(0, 0, 120, 8));
    auto* mmPage = header->Add<MemoView>(QStringLiteral("mmPage"));
    mmPage->text = QStringLiteral(u"第 [Page#] 頁");
    mmPage->SetRect(QRectF(150, 0, 40, 8));
    Band* data = page->AddBand(BandType::MasterData, QStringLiteral("MasterData1"));
    data->height = 6;
    data->dataset = QStringLiteral("T");
    auto* mmName = data->Add<MemoView>(QStringLiteral("mmName"));
    mmName->text = QStringLiteral("[T.\"NO\"] [T.\"NAME\"]");
    mmName->SetRect(QRectF(0, 0, 120, 6));
    rpt->BindDataset(QStringLiteral("T"), &names);
    return rpt;
}

} // namespace kx::test
