/*
 * Turns print options into two lists of indexes: the pages that one copy takes, and the order of
 * the sheets over the copies. SelectPages narrows the parsed range in steps and may fail;
 * ArrangeCopies counts sheets, not pages, so pages have to be laid out on sheets between the two
 * calls. Neither keeps any state.
 */
#include "platform/report/print/page_selection.h"

#include "platform/report/texts/report_texts.h"

#include "platform/report/export/page_range.h"

#include <algorithm>

namespace kx::report {

std::optional<std::vector<int>> SelectPages(int pageCount, const PrintOptions& options, QString* error)
{
    std::optional<std::vector<int>> pages = ParsePageRange(options.pageNumbers, pageCount, error);
    if (!pages)
        return std::nullopt;
    if (options.printPages != PrintPages::All) {
        // Odd and even are the report's page numbers, which start at 1.
        const int keep = options.printPages == PrintPages::Odd ? 1 : 0;
        // Index 0 is page 1 and (0 + 1) % 2 is 1, so it stays for Odd and goes for Even.
        std::erase_if(*pages, [keep](int index) { return (index + 1) % 2 != keep; });
    }
    if (pages->empty()) {
        if (error)
            *error = options.printPages == PrintPages::Odd ? ReportText(QStringLiteral("print.noOddPages"))
                                                           : ReportText(QStringLiteral("print.noEvenPages"));
        return std::nullopt;
    }
    if (options.reverse)
        std::reverse(pages->begin(), pages->end());
    return pages;
}

std::vector<int> ArrangeCopies(int sheetCount, int copies, bool collate, bool twoSided)
{
    std::vector<int> order;
    // Zero and negative counts still give one copy.
    copies = std::max(1, copies);
    if (sheetCount <= 0)
        return order;
    if (!collate) {
        for (int sheet = 0; sheet < sheetCount; ++sheet)
            order.insert(order.end(), copies, sheet);
        return order;
    }
    // Three sheets, two copies, two-sided: 0 1 2, blank, 0 1 2. No blank follows the last copy.
    for (int copy = 0; copy < copies; ++copy) {
        // Otherwise the next copy's first page would land on the back of this copy's last.
        if (copy > 0 && twoSided && sheetCount % 2 != 0)
            order.push_back(kBlankSheet);
        for (int sheet = 0; sheet < sheetCount; ++sheet)
            order.push_back(sheet);
    }
    return order;
}

bool IsTwoSided(DuplexMode duplex)
{
    return duplex == DuplexMode::Vertical || duplex == DuplexMode::Horizontal;
}

} // namespace kx::report
