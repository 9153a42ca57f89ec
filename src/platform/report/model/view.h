#pragma once
// The base of the objects drawn inside a band. Geometry in millimetres, relative to the band.
#include "platform/report/model/report_object.h"

#include <QRectF>

namespace kx::report {

class Band;

class View : public ReportObject {
public:
    ObjectKind Kind() const override { return ObjectKind::View; }

    // Stored.
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    QRectF Rect() const { return {left, top, width, height}; }
    void SetRect(const QRectF& rect);
    Band* ParentBand() const;

    void Exchange(PropertyExchange& x) override;
};

} // namespace kx::report
