/*
 * Flattens the pages, bands and memos of a prepared report into a list of items with page
 * positions in report units. CollectItems filters the bands, skips objects without text and gives
 * each item an anchor point, ExpX and ExpY, that depends on its alignment. With OneRow, BandLines
 * first divides a master band into lines, and LineOf then tells which memos have to move to the
 * right.
 */
#include "framework/excel_export/fp_collect.h"

#include "framework/excel_export/fp_text.h"
#include "platform/report/model/report_units.h"

#include <algorithm>
#include <cmath>

namespace kx {

using report::PreparedBand;
using report::PreparedMemo;
using report::PreparedReport;
using report::TKXExportClass;

namespace {

constexpr double kLineHeight = 10; // a band line takes the tops up to 10 units below its first
constexpr double kLineLead = 0.05; // and starts a twentieth of a unit above it
constexpr double kFoldGap = 500; // further lines start this far right of a page width

const QStringList& TitleNames()
{
    static const QStringList names{QStringLiteral("mmReportTitle"), QStringLiteral("mmTitle1"),
                                   QStringLiteral("mmTitle2")};
    return names;
}

THAlign AlignOf(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return THAlign::haRight;
    if (a & Qt::AlignHCenter)
        return THAlign::haCenter;
    if (a & Qt::AlignJustify)
        return THAlign::haBlock;
    return THAlign::haLeft;
}

// With MasterData only master bands pass; without it, every band except those marked ebcDoNot.
bool PassesFilter(const PreparedBand& band, const TFPExcelOption& option)
{
    return option.MasterData ? band.exportClass == TKXExportClass::ebcMaster
                             : band.exportClass != TKXExportClass::ebcDoNot;
}

// Where a band's object stands, band-relative, in report units.
struct ViewBox {
    double left = 0, top = 0, width = 0, height = 0;
};

// Object and band rectangles share one origin, so subtracting the band's corner gives the place
// inside the band. A line may run in any direction; normalizing keeps its width and height from
// being negative.
ViewBox BoxOf(const report::PreparedObject& object, const PreparedBand& band)
{
    QRectF r;
    if (const auto* memo = std::get_if<PreparedMemo>(&object))
        r = memo->rect;
    else if (const auto* picture = std::get_if<report::PreparedPicture>(&object))
        r = picture->rect;
    else if (const auto* line = std::get_if<report::PreparedLine>(&object))
        r = QRectF(line->from, line->to).normalized();
    return {FPUnits(r.left()) - FPUnits(band.rect.left()), FPUnits(r.top()) - FPUnits(band.rect.top()),
            FPUnits(r.width()), FPUnits(r.height())};
}

// The last line whose range holds top (lines are ascending and do not overlap but at their ends).
const TBandRow* LineOf(const std::vector<TBandRow>& lines, double top)
{
    // Finds the first line that starts below top; the one before it is the only candidate. With
    // lines from -0.05 to 10 and from 19.95 to 30, a top of 12 picks the first line and fails its
    // end, giving null, while a top of 10 still belongs to it.
    auto after = std::upper_bound(lines.begin(), lines.end(), top,
                                  [](double y, const TBandRow& line) { return y < line.ExpY1; });
    if (after == lines.begin())
        return nullptr;
    const TBandRow& line = *(after - 1);
    return top <= line.ExpY2 ? &line : nullptr;
}

} // namespace

// Rounds to six decimals, so a converted 37.9999999 becomes 38.
double FPUnits(double mm) { return std::nearbyint(report::MmToUnits(mm) * 1e6) / 1e6; }

const PreparedMemo* GetItemMemo(const PreparedReport& report, const TFPItem& item)
{
    // Each index is checked before it is used, so an item that does not fit this report gives
    // null.
    if (item.PageIndex < 0 || size_t(item.PageIndex) >= report.pages.size())
        return nullptr;
    const report::PageRef held = report.pages[size_t(item.PageIndex)];
    const auto& bands = held->bands;
    if (item.BandIndex < 0 || size_t(item.BandIndex) >= bands.size())
        return nullptr;
    const auto& objects = bands[size_t(item.BandIndex)].objects;
    if (item.ViewInexe < 0 || size_t(item.ViewInexe) >= objects.size())
        return nullptr;
    return std::get_if<PreparedMemo>(&objects[size_t(item.ViewInexe)]);
}

// A top not covered by an earlier line starts a new one. Tops 0, 4, 12 and 22 give two lines,
// -0.05 to 10 and 11.95 to 22. Memos without text count too, so an empty line still takes its
// number. The tops must be sorted, as LineOf searches the lines by halves.
std::vector<TBandRow> BandLines(const PreparedBand& band)
{
    std::vector<double> tops;
    for (const auto& object : band.objects)
        if (std::holds_alternative<PreparedMemo>(object))
            tops.push_back(BoxOf(object, band).top);
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    std::vector<TBandRow> lines;
    for (double top : tops) {
        if (LineOf(lines, top))
            continue;
        lines.push_back({top - kLineLead, top + kLineHeight, 0, int(lines.size()) + 1});
    }
    return lines;
}

std::vector<TFPItem> CollectItems(const PreparedReport& report, const TFPExcelOption& option)
{
    std::vector<TFPItem> items;
    // The first page's paper width serves for all pages, so a given line is shifted equally on
    // each.
    const double pageWidth = report.pages.empty() ? 0 : FPUnits(report.pages.Paper(0).paperSize.width());
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const report::PageRef held = report.pages[p];
        const auto& bands = held->bands;
        for (size_t b = 0; b < bands.size(); ++b) {
            const PreparedBand& band = bands[b];
            if (!PassesFilter(band, option))
                continue;
            const bool fold = option.OneRow && band.exportClass == TKXExportClass::ebcMaster;
            const std::vector<TBandRow> lines = fold ? BandLines(band) : std::vector<TBandRow>();
            const double bandLeft = FPUnits(band.rect.left());
            const double bandTop = FPUnits(band.rect.top());
            for (size_t v = 0; v < band.objects.size(); ++v) {
                const auto* memo = std::get_if<PreparedMemo>(&band.objects[v]);
                if (!memo)
                    continue; // pictures and lines are never exported
                const QString text = StripTrailingCRLF(memo->text);
                if (text.isEmpty())
                    continue;
                ViewBox box = BoxOf(band.objects[v], band);
                if (fold) {
                    const TBandRow* line = LineOf(lines, box.top);
                    if (line && line->FieldRow > 1) {
                        box.top = lines.front().ExpY1;
                        box.left = pageWidth * (line->FieldRow - 1) + box.left + kFoldGap;
                    }
                }
                TFPItem& item = items.emplace_back(); // filled in place: these lists are long
                item.Name = memo->name;
                item.PageIndex = int(p);
                item.BandIndex = int(b);
                item.ViewInexe = int(v);
                item.Top = box.top + bandTop;
                item.Left = box.left + bandLeft;
                item.Height = int(RoundHalfEven(box.height));
                item.IsMemoView = true;
                item.HAlign = AlignOf(memo->alignment);
                item.Text = text;
                item.TextLines = TextLineCount(memo->text);
                // The width comes from desWidthMm, not from the box, whose width serves only to
                // find ExpX.
                item.Width = int(RoundHalfEven(FPUnits(memo->desWidthMm)));
                if (item.Width > 200 && TitleNames().contains(item.Name))
                    item.Width = 40; // titles must not widen a column
                // ExpX is the edge the text is aligned to, so texts of different widths that line
                // up share a value. With box left 100, width 80 and band left 20, right alignment
                // gives 190 (10 inside the edge), centre 160, and left or justified 120.
                switch (item.HAlign) {
                case THAlign::haRight:
                    item.ExpX = RoundHalfEven(box.left + box.width + bandLeft - 10);
                    break;
                case THAlign::haCenter:
                    item.ExpX = RoundHalfEven(box.left + box.width / 2 + bandLeft);
                    break;
                default:
                    item.ExpX = RoundHalfEven(box.left + bandLeft);
                }
                item.ExpY = RoundHalfEven(item.Top);
            }
        }
    }
    return items;
}

} // namespace kx
