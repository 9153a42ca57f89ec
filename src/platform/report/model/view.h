#pragma once
// The base of the objects drawn inside a band. Geometry in millimetres, relative to the band.
#include "platform/report/model/report_object.h"

#include <QRectF>
#include <QSizeF>

namespace kx::report {

class Band;

class View : public ReportObject {
public:
    ObjectKind Kind() const override { return ObjectKind::View; }

    // Stored.
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    BandAlign align = BandAlign::baNone;

    QRectF Rect() const { return {left, top, width, height}; }
    void SetRect(const QRectF& rect);
    Band* ParentBand() const;
    // Where the view prints in a band of this size (mm), after its alignment.
    QRectF AlignedRect(const QSizeF& band) const { return AlignInBand(align, Rect(), band); }

    // rect (relative to the band) moved and sized by the alignment; baNone leaves it as it is.
    static QRectF AlignInBand(BandAlign align, const QRectF& rect, const QSizeF& band);

    void Exchange(PropertyExchange& x) override;
};

} // namespace kx::report
