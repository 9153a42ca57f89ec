/*
 * Finds a paper's size by its code and a code by its size, both from one fixed table. Table order
 * matters for the second search, because several papers share a size and the first match wins:
 * 215.9 x 279.4 gives 1, not 2 or 18.
 */
#include "platform/report/model/paper_sizes.h"

#include <cmath>

namespace kx::report {

std::span<const PaperInfo> StandardPapers()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr PaperInfo papers[] = {
        {1, u"Letter", 215.9, 279.4},
        {2, u"Letter Small", 215.9, 279.4},
        {3, u"Tabloid", 279.4, 431.8},
        {4, u"Ledger", 431.8, 279.4},
        {5, u"Legal", 215.9, 355.6},
        {6, u"Statement", 139.7, 215.9},
        {7, u"Executive", 184.15, 266.7},
        {8, u"A3", 297, 420},
        {9, u"A4", 210, 297},
        {10, u"A4 Small", 210, 297},
        {11, u"A5", 148, 210},
        {12, u"B4", 250, 354},
        {13, u"B5", 182, 257},
        {14, u"Folio", 215.9, 330.2},
        {15, u"Quarto", 215, 275},
        {16, u"10x14", 254, 355.6},
        {17, u"11x17", 279.4, 431.8},
        {18, u"Note", 215.9, 279.4},
    };
    return papers;
}

std::optional<QSizeF> StandardPaperSize(int code)
{
    for (const PaperInfo& paper : StandardPapers())
        if (paper.code == code)
            return QSizeF(paper.widthMm, paper.heightMm);
    return std::nullopt;
}

int PaperCodeForSize(double widthMm, double heightMm)
{
    // The tolerance absorbs rounding in measured sizes: 297.3 x 209.8 gives 9, as turned round it
    // is off by 0.2 and 0.3. Since either way round counts, 431.8 x 279.4 gives 3 before 4 is
    // reached.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.5; };
    for (const PaperInfo& paper : StandardPapers())
        if ((near(paper.widthMm, widthMm) && near(paper.heightMm, heightMm))
            || (near(paper.widthMm, heightMm) && near(paper.heightMm, widthMm)))
            return paper.code;
    return kPaperCustom;
}

} // namespace kx::report
