/*
 * Fills or replaces the band PageHeader1 of a report. SetPageHeaderTitles shows or hides the band,
 * creates the two title memos if it is empty, and writes their texts from the report's note or
 * else from the company record. CopyPageHeader instead puts clones of another report's header
 * objects into the band. Both find bands and titles by the fixed names below, so a renamed object
 * is not found.
 */
#include "framework/reports/page_header.h"

#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/reports/report_notes.h"
#include "framework/reports/report_output.h"
#include "platform/data/query.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"

#include <algorithm>
#include <optional>

namespace kx {

namespace {

const QString kPageHeader = QStringLiteral("PageHeader1");
const QString kReportTitle = QStringLiteral("mmReportTitle");
const QString kTitle1 = QStringLiteral("mmTitle1");
const QString kTitle2 = QStringLiteral("mmTitle2");
const QString kTitleFont = QStringLiteral(u"細明體");
constexpr double kTitleInset = 20; // the titles are 2 cm narrower than the header
constexpr double kTitle1Height = 6;
constexpr double kTitle2Height = 4;

// Gives 0 when the band does not sit directly on a report page; AddTitle then clamps the title
// width to 0 instead of going negative.
double BandWidth(const report::Band& band)
{
    const auto* page = dynamic_cast<const report::ReportPage*>(band.Parent());
    return page ? page->PrintableRect().width() : 0;
}

double CentreOf(const report::View& view) { return view.left + view.width / 2; }

report::MemoView* AddTitle(report::Band& header, const QString& name, double pointSize, bool bold, double top,
                           double height, double centre)
{
    auto* memo = header.Add<report::MemoView>(name);
    memo->font = QFont(kTitleFont);
    memo->font.setPointSizeF(pointSize);
    memo->font.setBold(bold);
    memo->hAlign = report::HAlign::haCenter;
    memo->width = std::max(0.0, BandWidth(header) - kTitleInset);
    // Uses the width set just above. A header 190 wide gives a title of 170, and with the centre
    // at 95 the left edge is 10.
    memo->left = centre - memo->width / 2;
    memo->top = top;
    memo->height = height;
    return memo;
}

void CreateDefaultTitles(report::Report& report, report::Band& header)
{
    // The middle of the band is the fallback; an existing mmReportTitle moves the centre to its
    // own.
    double centre = BandWidth(header) / 2;
    if (auto* reportTitle = report.Find<report::MemoView>(kReportTitle)) {
        centre = CentreOf(*reportTitle);
        // The engine must leave the title where the titles below are centred on it.
        reportTitle->align = report::BandAlign::baNone;
    }
    AddTitle(header, kTitle1, 16, true, 0, kTitle1Height, centre);
    auto* title2 = AddTitle(header, kTitle2, 11, false, kTitle1Height, kTitle2Height, centre);
    title2->stretch = true;
    // Makes room for both titles, 6 + 4 = 10, but never shrinks a taller band.
    header.height = std::max(header.height, kTitle1Height + kTitle2Height);
}

struct HeaderTitles {
    QString title1, title2;
};

HeaderTitles CompanyTitles()
{
    Query query;
    query.SetSQL(QStringLiteral("select PD_W0, PD1_W0, AD_W0, AD1_W0, AD2_W0, TEL_W0, MAIL_W0 from PAW0 "
                                "where COMP_W0=:COMP"));
    query.ParamByName(QStringLiteral("COMP")).SetAsWideString(CompCode);
    query.Open();
    HeaderTitles titles;
    // Without a company row both titles stay empty, and SetPageHeaderTitles then blanks the memos.
    if (query.IsEmpty())
        return titles;
    titles.title1 = query.FieldByName(QStringLiteral("PD_W0")).AsString();
    QStringList lines;
    // Each column named here must also be in the select above. Empty values are skipped, so they
    // leave no blank line in the second title.
    for (const char* column : {"PD1_W0", "AD_W0", "AD1_W0", "AD2_W0", "TEL_W0", "MAIL_W0"}) {
        const QString value = query.FieldByName(QString::fromLatin1(column)).AsString();
        if (!value.isEmpty())
            lines << value;
    }
    titles.title2 = lines.join(QStringLiteral("\r\n"));
    return titles;
}

HeaderTitles TitlesToShow()
{
    const std::optional<ReportNote> note = ReadReportNote(CompCode, CurrentReportId, CurrentReportName());
    // A valid titlesTime decides, not the texts: a note with empty titles still wins over the
    // company record.
    if (note && note->titlesTime.isValid())
        return {NoteMemoText(note->title1), NoteMemoText(note->title2)};
    return CompanyTitles();
}

bool HeaderMissing(const report::Band* header, const report::Report& report)
{
    if (header)
        return false;
    ShowMsg(QStringLiteral("E"), QStringLiteral(u"找不到表頭(PageHeader1)"),
            QStringLiteral(u"請檢查報表:") + report.FileName(), QStringLiteral("001"));
    return true;
}

// The name a copied object gets: its own unless the report already uses it.
QString FreeName(const report::Report& report, const report::ReportObject& object)
{
    if (!object.Name().isEmpty() && !report.FindObject(object.Name()))
        return object.Name();
    QString prefix = object.TypeName();
    if (!prefix.isEmpty())
        prefix[0] = prefix[0].toUpper();
    return report.UniqueName(prefix);
}

} // namespace

void SetPageHeaderTitles(report::Report& report, bool show)
{
    auto* header = report.Find<report::Band>(kPageHeader);
    if (!header)
        return;
    header->visible = show;
    if (!show)
        return;
    // Default titles are created just for an empty band; a header with objects of its own keeps
    // its layout.
    if (header->ChildCount() == 0)
        CreateDefaultTitles(report, *header);
    const HeaderTitles titles = TitlesToShow();
    // The memos are looked up in the whole report, and a missing one is skipped without a message.
    if (auto* memo = report.Find<report::MemoView>(kTitle1))
        memo->text = titles.title1;
    if (auto* memo = report.Find<report::MemoView>(kTitle2))
        memo->text = titles.title2;
}

bool CopyPageHeader(const report::Report& source, report::Report& target)
{
    // Both headers are checked before anything is changed, so a missing one leaves the target as
    // it was.
    auto* targetHeader = target.Find<report::Band>(kPageHeader);
    if (HeaderMissing(targetHeader, target))
        return false;
    const auto* sourceHeader = source.Find<report::Band>(kPageHeader);
    if (HeaderMissing(sourceHeader, source))
        return false;

    // Keeps the copies in the same position relative to the report title: centres of 105 in the
    // target and 95 in the source move each view right by 10. If either title is missing, nothing
    // moves.
    double shift = 0;
    const auto* targetTitle = target.Find<report::View>(kReportTitle);
    const auto* sourceTitle = source.Find<report::View>(kReportTitle);
    if (targetTitle && sourceTitle)
        shift = CentreOf(*targetTitle) - CentreOf(*sourceTitle);

    // The old children go first so that names they held, such as mmTitle1, are free for the copies
    // and SetPageHeaderTitles can still find them.
    targetHeader->ClearChildren();
    targetHeader->height = sourceHeader->height;
    for (const auto& child : sourceHeader->Children()) {
        std::unique_ptr<report::ReportObject> copy = child->Clone();
        // Named while still outside the target, so the copy does not collide with itself, and
        // added before the next one is named, so two copies cannot get the same name.
        copy->SetName(FreeName(target, *copy));
        if (auto* view = dynamic_cast<report::View*>(copy.get()))
            view->left += shift;
        targetHeader->AddChild(std::move(copy));
    }
    return true;
}

} // namespace kx
