#pragma once
// The pages of a report: the data page (first, holds no bands) and report pages with their paper
// and margins in millimetres. Paper width and height are as oriented: switching the orientation
// swaps them.
#include "platform/report/model/paper_sizes.h"
#include "platform/report/model/report_object.h"
#include "platform/report/report_types.h"

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace kx::report {

class Band;

class DataPage : public ReportObject {
public:
    QString TypeName() const override { return QStringLiteral(u"dataPage"); }
    ObjectKind Kind() const override { return ObjectKind::Page; }
    bool CanContain(ObjectKind) const override { return false; }
};

class ReportPage : public ReportObject {
public:
    QString TypeName() const override { return QStringLiteral(u"page"); }
    ObjectKind Kind() const override { return ObjectKind::Page; }

    // Stored.
    int paperCode = kPaperA4;
    double paperWidth = 210; // mm, as oriented
    double paperHeight = 297;
    Orientation orientation = Orientation::Portrait;
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;

    // A standard code also sets the paper's size (as oriented); custom keeps the size.
    void SetPaper(int code);
    // Sets the size as oriented and the code that matches it.
    void SetPaperSize(double widthMm, double heightMm);
    void SetOrientation(Orientation value);
    QSizeF PaperSize() const { return {paperWidth, paperHeight}; }
    // The printable area inside the margins, from the paper's top-left corner.
    QRectF PrintableRect() const;

    std::vector<Band*> Bands() const;
    Band* FindBand(BandType type) const;
    Band* AddBand(BandType type, const QString& name);

    void Exchange(PropertyExchange& x) override;
};

} // namespace kx::report
