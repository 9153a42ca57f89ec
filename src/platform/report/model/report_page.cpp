/*
 * Keeps a page's paper code, size and orientation in step and gives access to its bands. Width and
 * height are stored as oriented, so the setters swap them where needed and PrintableRect can use
 * them directly.
 */
#include "platform/report/model/report_page.h"

#include "platform/report/model/band.h"

#include <utility>

namespace kx::report {

void ReportPage::SetPaper(int code)
{
    paperCode = code;
    // The sides are exchanged for landscape: A4 at 210 x 297 becomes 297 wide and 210 high. A code
    // without a standard size changes only the code.
    if (const std::optional<QSizeF> size = StandardPaperSize(code)) {
        const bool landscape = orientation == Orientation::Landscape;
        paperWidth = landscape ? size->height() : size->width();
        paperHeight = landscape ? size->width() : size->height();
    }
}

void ReportPage::SetPaperSize(double widthMm, double heightMm)
{
    paperWidth = widthMm;
    paperHeight = heightMm;
    paperCode = PaperCodeForSize(widthMm, heightMm);
}

void ReportPage::SetOrientation(Orientation value)
{
    // Without this, setting the same orientation twice would swap the sides back.
    if (value == orientation)
        return;
    orientation = value;
    std::swap(paperWidth, paperHeight);
}

QRectF ReportPage::PrintableRect() const
{
    // The default page gives 190 x 277 mm starting at (10, 10).
    return QRectF(leftMargin, topMargin, paperWidth - leftMargin - rightMargin,
                  paperHeight - topMargin - bottomMargin);
}

std::vector<Band*> ReportPage::Bands() const
{
    std::vector<Band*> bands;
    for (const auto& child : Children())
        if (auto* band = dynamic_cast<Band*>(child.get()))
            bands.push_back(band);
    return bands;
}

Band* ReportPage::FindBand(BandType type) const
{
    for (Band* band : Bands())
        if (band->Type() == type)
            return band;
    return nullptr;
}

Band* ReportPage::AddBand(BandType type, const QString& name) { return Add<Band>(name, type); }

void ReportPage::Exchange(PropertyExchange& x)
{
    ReportObject::Exchange(x);
    x.Prop(u"paper", paperCode, kPaperA4);
    x.Prop(u"paperWidth", paperWidth, 210.0);
    x.Prop(u"paperHeight", paperHeight, 297.0);
    x.Prop(u"orientation", orientation, Orientation::Portrait);
    x.Prop(u"leftMargin", leftMargin, 10.0);
    x.Prop(u"topMargin", topMargin, 10.0);
    x.Prop(u"rightMargin", rightMargin, 10.0);
    x.Prop(u"bottomMargin", bottomMargin, 10.0);
    // Reading fills the fields directly, not through the setters, so a stored landscape size is
    // taken as is and not swapped again.
    if (x.Reading() && (paperWidth <= 0 || paperHeight <= 0))
        throw PropertyError(QStringLiteral(u"紙張寬度與高度必須大於 0"));
}

} // namespace kx::report
