/*
 * Computes the expected sheet in stages that share the state of one Ref. Memos with text become
 * items with one x and one y anchor, equal anchors become columns and rows, close rows and then
 * close columns are joined where no cell would be lost, and what remains is written as cells.
 * Columns are common to the whole report, while rows belong to one page. The grid refers to items
 * by their index, so the item list must not be reordered once the grid is built. Each stage reads
 * what the earlier ones left, so ReferenceSheet's order of calls matters.
 */
#include "fp_reference.h"

#include "framework/excel_export/fp_collect.h"
#include "framework/excel_export/fp_text.h"
#include "platform/report/engine/text_measure.h"
#include "platform/report/model/report_units.h"

namespace kx::test {

namespace {

using report::PreparedMemo;

struct View { // a memo as the report engine holds it, band-relative, movable
    double left, top, width, height;
};

// The index of a Page equals the page index of its items, so a page without items still needs an
// entry when a later page has some.
struct Page {
    std::vector<TRowItem> rows;
    std::vector<std::vector<int>> cell; // [grid row][grid column] -> item, -1 empty
};

// Holds the report by reference, so the report must outlive it. Items, columns and pages start
// empty and are filled by Collect and BuildGrid.
struct Ref {
    const report::PreparedReport& report;
    TFPExcelOption option;
    std::vector<TFPItem> items;
    std::vector<TColItem> cols;
    std::vector<Page> pages;

    // Puts a master band with several text lines on a single line. Distinct memo tops are grouped
    // into lines, and memos of the second and later lines move up to the first line and far enough
    // right to get columns of their own. The views must run parallel to band.objects; only their
    // positions change, not the prepared report.
    void Fold(const report::PreparedBand& band, std::vector<View>& views)
    {
        std::vector<double> tops;
        for (size_t v = 0; v < band.objects.size(); ++v) {
            if (!std::holds_alternative<PreparedMemo>(band.objects[v]))
                continue;
            bool seen = false;
            for (double t : tops)
                seen = seen || t == views[v].top;
            if (!seen)
                tops.push_back(views[v].top);
        }
        for (size_t i = 0; i < tops.size(); ++i) // selection sort
            for (size_t j = i + 1; j < tops.size(); ++j)
                if (tops[j] < tops[i])
                    std::swap(tops[i], tops[j]);
        // A line reaches from just above its first top to 10 units below it. Tops 0, 8 and 20 give
        // two lines, -0.05 to 10 and 19.95 to 30, with 8 falling into the first. The tops must be
        // ascending here, or a line could start at a top that is not its smallest.
        std::vector<TBandRow> lines;
        for (double t : tops) {
            bool inside = false;
            for (const TBandRow& l : lines)
                inside = inside || (l.ExpY1 <= t && t <= l.ExpY2);
            if (!inside)
                lines.push_back({t - 0.05, t + 10, 0, 0});
        }
        // Numbers start at 1 so that 0 can mean that no line was found.
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i].FieldRow = int(i) + 1;
        if (lines.empty())
            return;
        const double firstTop = lines[0].ExpY1;
        const double w = FPUnits(report.pages[0]->paperSize.width());
        for (size_t v = 0; v < band.objects.size(); ++v) {
            if (!std::holds_alternative<PreparedMemo>(band.objects[v]))
                continue;
            // There is no break in the search, so where the ranges of two lines overlap slightly
            // the later line wins.
            int n = 0;
            for (const TBandRow& l : lines)
                if (l.ExpY1 <= views[v].top && views[v].top <= l.ExpY2)
                    n = l.FieldRow;
            if (n > 1) {
                views[v].top = firstTop;
                views[v].left = w * (n - 1) + views[v].left + 500;
            }
        }
    }

    // Walks pages, bands and objects in report order and appends an item for each memo that has
    // text. That order matters later: the first text names a group, and the last item placed in a
    // cell keeps it.
    void Collect()
    {
        for (size_t p = 0; p < report.pages.size(); ++p) {
            for (size_t b = 0; b < report.pages[p]->bands.size(); ++b) {
                const report::PreparedBand& band = report.pages[p]->bands[b];
                // With MasterData only master bands pass; without it everything passes except
                // bands marked ebcDoNot.
                const bool pass = option.MasterData ? band.exportClass == report::TKXExportClass::ebcMaster
                                                    : band.exportClass != report::TKXExportClass::ebcDoNot;
                if (!pass)
                    continue;
                const double bl = FPUnits(band.rect.left()), bt = FPUnits(band.rect.top());
                std::vector<View> views;
                for (const auto& object : band.objects) {
                    // Objects that are not memos get a view from an empty rectangle, which keeps
                    // the index of a view equal to that of its object.
                    const QRectF r = std::holds_alternative<PreparedMemo>(object)
                        ? std::get<PreparedMemo>(object).rect
                        : QRectF();
                    views.push_back({FPUnits(r.left()) - bl, FPUnits(r.top()) - bt, FPUnits(r.width()),
                                     FPUnits(r.height())});
                }
                // Folding has to come before the anchors are computed, since they are taken from
                // the moved views.
                if (option.OneRow && band.exportClass == report::TKXExportClass::ebcMaster)
                    Fold(band, views);
                for (size_t v = 0; v < band.objects.size(); ++v) {
                    const auto* memo = std::get_if<PreparedMemo>(&band.objects[v]);
                    const View& V = views[v];
                    TFPItem it;
                    it.Name = memo ? memo->name : QString();
                    it.PageIndex = int(p);
                    it.BandIndex = int(b);
                    it.ViewInexe = int(v);
                    it.Top = V.top + bt;
                    it.Left = V.left + bl;
                    it.Width = int(RoundHalfEven(V.width));
                    it.Height = int(RoundHalfEven(V.height));
                    // A memo holding only line ends counts as empty and gives no item.
                    if (memo && !StripTrailingCRLF(memo->text).isEmpty()) {
                        it.IsMemoView = true;
                        const Qt::Alignment a = memo->alignment;
                        it.HAlign = a & Qt::AlignRight ? THAlign::haRight
                            : a & Qt::AlignHCenter     ? THAlign::haCenter
                            : a & Qt::AlignJustify     ? THAlign::haBlock
                                                       : THAlign::haLeft;
                        it.Text = StripTrailingCRLF(memo->text);
                        it.TextLines = TextLineCount(memo->text);
                        // The column width comes from the design width, not from the printed
                        // width, which still decides the anchor below. The three title names are
                        // cut to 40 when wider than 200, so that a long title does not stretch its
                        // column: 250 becomes 40, while 200 stays.
                        it.Width = int(RoundHalfEven(FPUnits(memo->desWidthMm)));
                        if ((it.Name == "mmReportTitle" || it.Name == "mmTitle1" || it.Name == "mmTitle2")
                            && it.Width > 200)
                            it.Width = 40;
                    }
                    // The anchor is the edge the text is aligned to, so that memos of different
                    // widths line up in one column. A memo at 0 with width 60 gives 50 when
                    // right-aligned, 30 when centred and 0 otherwise.
                    if (it.HAlign == THAlign::haRight)
                        it.ExpX = RoundHalfEven(V.left + V.width + bl - 10);
                    else if (it.HAlign == THAlign::haCenter)
                        it.ExpX = RoundHalfEven(V.left + V.width / 2 + bl);
                    else
                        it.ExpX = RoundHalfEven(V.left + bl);
                    it.ExpY = RoundHalfEven(it.Top);
                    if (it.IsMemoView)
                        items.push_back(it);
                }
            }
        }
    }

    // Both ends of the range belong to the column. While the grid is being built each range is a
    // single point, so this is a test for an equal anchor.
    int FindCol(const TFPItem& it)
    {
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].ExpX1 <= it.ExpX && it.ExpX <= cols[c].ExpX2)
                return int(c);
        return -1;
    }

    // Gives -1 also for a page that has no entry yet, which lets BuildGrid create pages on demand.
    int FindRow(const TFPItem& it)
    {
        if (size_t(it.PageIndex) >= pages.size())
            return -1;
        auto& rows = pages[size_t(it.PageIndex)].rows;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].ExpY1 <= it.ExpY && it.ExpY <= rows[r].ExpY2)
                return int(r);
        return -1;
    }

    // Takes the smallest remaining element each time. The strict comparison picks the first of
    // equal keys, so equal elements keep their order.
    template <typename T, typename Key>
    static void SelectionSort(std::vector<T>& list, Key key)
    {
        std::vector<T> sorted;
        while (!list.empty()) {
            size_t best = 0;
            for (size_t i = 1; i < list.size(); ++i)
                if (key(list[i]) < key(list[best]))
                    best = i;
            sorted.push_back(std::move(list[best]));
            list.erase(list.begin() + long(best));
        }
        list = std::move(sorted);
    }

    // Makes one column per distinct x anchor and one row per distinct y anchor of a page, then
    // enters the item indexes in the dense grid. Columns and rows are sorted before the cells are
    // filled, because the cells are addressed by the sorted positions.
    void BuildGrid()
    {
        for (const TFPItem& it : items) {
            int c = FindCol(it);
            if (c >= 0) {
                cols[size_t(c)].Count++;
                cols[size_t(c)].MinWidth = std::min(cols[size_t(c)].MinWidth, it.Width);
                cols[size_t(c)].MaxWidth = std::max(cols[size_t(c)].MaxWidth, it.Width);
            } else {
                TColItem col;
                col.ExpX1 = col.ExpX2 = it.ExpX;
                col.MinWidth = col.MaxWidth = it.Width;
                col.Count = 1;
                cols.push_back(col);
                c = int(cols.size()) - 1;
            }
            // Within a column, items with the same anchor, name and alignment form a group. Its
            // count and widest item later decide the column width in SizeColumns.
            TGPView* group = nullptr;
            for (TGPView& g : cols[size_t(c)].GPViews)
                if (!group && g.ExpX == it.ExpX && g.Name == it.Name && g.HAlign == it.HAlign)
                    group = &g;
            if (group) {
                group->Count++;
                group->MinWidth = std::min(group->MinWidth, it.Width);
                group->MaxWidth = std::max(group->MaxWidth, it.Width);
            } else {
                cols[size_t(c)].GPViews.push_back({it.ExpX, it.HAlign, it.Name, {}, it.Width, it.Width, 1});
                group = &cols[size_t(c)].GPViews.back();
            }
            // The group keeps the first text that is not empty as its sample.
            if (group->Text.isEmpty())
                group->Text = it.Text;
        }
        SelectionSort(cols, [](const TColItem& c) { return c.ExpX1; });
        for (size_t c = 0; c < cols.size(); ++c)
            cols[c].ExcelCol = int(c);
        for (const TFPItem& it : items) {
            const int r = FindRow(it);
            if (r >= 0) {
                TRowItem& row = pages[size_t(it.PageIndex)].rows[size_t(r)];
                row.Count++;
                row.MinHeight = std::min(row.MinHeight, double(it.Height));
                row.MaxHeight = std::max(row.MaxHeight, double(it.Height));
                row.MaxLines = std::max(row.MaxLines, it.TextLines);
            } else {
                while (pages.size() <= size_t(it.PageIndex))
                    pages.emplace_back();
                pages[size_t(it.PageIndex)].rows.push_back(
                    {it.ExpY, it.ExpY, double(it.Height), double(it.Height), it.TextLines, 1, 0});
            }
        }
        for (Page& page : pages) {
            SelectionSort(page.rows, [](const TRowItem& r) { return r.ExpY1; });
            for (size_t r = 0; r < page.rows.size(); ++r)
                page.rows[r].ExcelRow = int(r);
            // One spare row and ten spare columns stay empty. The merges look at the place after
            // the kept row or column and move cells from it, so at least one spare place is needed
            // at each end.
            page.cell.assign(page.rows.size() + 1, std::vector<int>(cols.size() + 10, -1));
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const int c = FindCol(items[i]), r = FindRow(items[i]);
            items[i].ExcelRow = pages[size_t(items[i].PageIndex)].rows[size_t(r)].ExcelRow;
            items[i].ExcelCol = cols[size_t(c)].ExcelCol;
            // When two items fall on the same row and column, the later one replaces the earlier,
            // which still counts in the column and row totals.
            pages[size_t(items[i].PageIndex)].cell[size_t(items[i].ExcelRow)][size_t(items[i].ExcelCol)] =
                int(i);
        }
    }

    // Joins a row to the kept row q above it when the gap is at most 10 and no column is filled in
    // both. The candidate i is always q + 1, so a refused merge makes it the new kept row.
    void MergeRows(Page& page)
    {
        auto& cell = page.cell;
        size_t i = 0;
        int q = -1;
        while (i < page.rows.size()) {
            bool merge = false;
            // The gap is measured from the end of the kept row, which grows with each merge. Rows
            // at 0, 8 and 16 can therefore all join, although the last lies 16 below the first.
            if (q >= 0 && page.rows[i].ExpY1 - page.rows[size_t(q)].ExpY2 <= 10) {
                merge = true;
                for (size_t c = 0; c < cell[0].size(); ++c)
                    if (cell[size_t(q)][c] >= 0 && cell[size_t(q) + 1][c] >= 0)
                        merge = false;
            }
            if (!merge) {
                q = int(i++);
                continue;
            }
            TRowItem& Q = page.rows[size_t(q)];
            const TRowItem R = page.rows[i];
            Q.ExpY2 = R.ExpY2;
            Q.MinHeight = std::min(Q.MinHeight, R.MinHeight);
            Q.MaxHeight = std::max(Q.MaxHeight, R.MaxHeight);
            Q.MaxLines = std::max(Q.MaxLines, R.MaxLines);
            Q.Count += R.Count;
            // The index i is not advanced after the erase, because the next row has slid into its
            // place and must be tested against the enlarged row q.
            page.rows.erase(page.rows.begin() + long(i));
            for (size_t k = size_t(q); k < page.rows.size(); ++k)
                page.rows[k].ExcelRow = int(k);
            // Moves all later grid rows up by one place. At j = q the filled cells of q stay, as
            // the test above found no column filled in both; each source cell is cleared so that
            // the row after it can move in.
            for (size_t j = size_t(q); j + 1 < cell.size(); ++j)
                for (size_t c = 0; c < cell[j].size(); ++c)
                    if (cell[j + 1][c] >= 0) {
                        cell[j][c] = cell[j + 1][c];
                        items[size_t(cell[j][c])].ExcelRow = int(j);
                        cell[j + 1][c] = -1;
                    }
        }
    }

    // Works like MergeRows but with a gap of up to 50, and over the whole report: one row on one
    // page with both columns filled is enough to keep them apart.
    void MergeCols()
    {
        size_t i = 0;
        int q = -1;
        while (i < cols.size()) {
            bool merge = false;
            if (q >= 0 && cols[i].ExpX1 - cols[size_t(q)].ExpX2 <= 50) {
                merge = true;
                for (const Page& page : pages)
                    for (const auto& row : page.cell)
                        if (row[size_t(q)] >= 0 && row[size_t(q) + 1] >= 0)
                            merge = false;
            }
            if (!merge) {
                q = int(i++);
                continue;
            }
            TColItem& Q = cols[size_t(q)];
            TColItem R = std::move(cols[i]);
            Q.ExpX2 = R.ExpX2;
            Q.MinWidth = std::min(Q.MinWidth, R.MinWidth);
            Q.MaxWidth = std::max(Q.MaxWidth, R.MaxWidth);
            Q.Count += R.Count;
            // Groups are appended as they are, without joining equal ones, so the counts used for
            // the width remain those of a single anchor.
            for (TGPView& g : R.GPViews)
                Q.GPViews.push_back(g);
            cols.erase(cols.begin() + long(i));
            for (size_t k = size_t(q); k < cols.size(); ++k)
                cols[k].ExcelCol = int(k);
            for (Page& page : pages)
                for (auto& row : page.cell)
                    for (size_t c = size_t(q); c + 1 < row.size(); ++c)
                        if (row[c + 1] >= 0) {
                            row[c] = row[c + 1];
                            items[size_t(row[c])].ExcelCol = int(c);
                            row[c + 1] = -1;
                        }
        }
    }

    // Prefers groups that occur more often than there are pages, then those occurring exactly once
    // per page on average. On 2 pages, a group of 6 items 60 wide beats a group of 2 items 300
    // wide, so the column gets 60. If neither kind exists, the width is left unset.
    void SizeColumns()
    {
        const int pagesCount = int(report.pages.size());
        for (TColItem& col : cols) {
            int w = 0;
            for (const TGPView& g : col.GPViews)
                if (g.Count > pagesCount && g.MaxWidth > w)
                    w = g.MaxWidth;
            if (w == 0)
                for (const TGPView& g : col.GPViews)
                    if (g.Count == pagesCount && g.MaxWidth > w)
                        w = g.MaxWidth;
            if (w != 0)
                col.Width = w;
        }
    }

    FPSheet Write()
    {
        FPSheet sheet;
        for (const TColItem& col : cols)
            sheet.columnWidths.push_back(col.Width > 0 ? col.Width * 46.0 : 0);
        // Columns without a width are written as 0 but compared as 8.43 * 256 = 2158.08, Excel's
        // default width, when a title asks for more room.
        std::vector<double> current(cols.size(), 8.43 * 256);
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].Width > 0)
                current[c] = cols[c].Width * 46.0;
        report::TextMeasure measure;
        int sheetRow = 0;
        for (const Page& page : pages) {
            for (size_t r = 0; r < page.rows.size(); ++r) {
                for (size_t c = 0; c < cols.size(); ++c) {
                    const int i = page.cell[r][c];
                    if (i < 0)
                        continue;
                    const TFPItem& it = items[size_t(i)];
                    const PreparedMemo* memo = GetItemMemo(report, it);
                    FPCell cell;
                    cell.row = sheetRow;
                    cell.col = it.ExcelCol;
                    cell.text = StripTrailingCRLF(memo->text);
                    // The number test comes first, so a numeric text is never wrapped and never
                    // widens its column. Text that does not read as a number stays text even under
                    // a number format.
                    if (!cell.text.isEmpty() && memo->format.kind == report::FormatKind::Number
                        && IsNumberText(cell.text)) {
                        cell.isNumber = true;
                        cell.number = *NumberOfText(cell.text);
                        cell.numberFormat = ExcelNumberFormat(memo->format.formatString);
                    } else if (it.Name == "mmTitle2" && it.TextLines >= 2) {
                        // A title of several lines widens its column to the measured text instead
                        // of wrapping. The width only grows, and current keeps the largest value
                        // for later titles in the same column.
                        const double needed = RoundHalfEven(
                            report::MmToUnits(measure.Width(memo->text, memo->font)) * 46);
                        if (current[c] < needed) {
                            current[c] = needed;
                            sheet.columnWidths[c] = needed;
                        }
                    } else {
                        cell.wrap = option.WrapText && it.TextLines > 1;
                    }
                    if (it.HAlign == THAlign::haRight || it.HAlign == THAlign::haCenter)
                        cell.align = it.HAlign;
                    // Decided by the whole row, so a single-line cell also goes to the top when a
                    // neighbour has several lines.
                    cell.top = option.WrapText && page.rows[r].MaxLines > 1;
                    cell.fontSize = memo->font.pointSizeF();
                    cell.fontName = memo->font.family();
                    sheet.cells.push_back(cell);
                }
                ++sheetRow;
            }
            // Five empty rows follow each page, and a page without rows still adds its five.
            sheetRow += 5;
        }
        return sheet;
    }
};

} // namespace

std::optional<FPSheet> ReferenceSheet(const report::PreparedReport& report, const TFPExcelOption& option)
{
    Ref ref{report, option, {}, {}, {}};
    ref.Collect();
    // Stops before the grid is built, so a returned sheet has at least one cell.
    if (ref.items.empty())
        return std::nullopt;
    ref.BuildGrid();
    for (Page& page : ref.pages)
        ref.MergeRows(page);
    // Columns come after the rows of all pages, because joined rows can fill two columns side by
    // side and so prevent a column merge that separate rows would allow.
    ref.MergeCols();
    ref.SizeColumns();
    return ref.Write();
}

} // namespace kx::test
