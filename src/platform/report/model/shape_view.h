#pragma once
// A shape drawn inside the view's rectangle.
#include "platform/report/model/view.h"

#include <QColor>

namespace kx::report {

class ShapeView : public View {
public:
    QString TypeName() const override { return QStringLiteral(u"shape"); }

    // Stored.
    ShapeKind shape = ShapeKind::Rectangle;
    QColor color = Qt::black; // outline
    QColor fill; // invalid: not filled
    double lineWidth = 0.26; // mm
    Qt::PenStyle style = Qt::SolidLine;
    double curve = 2; // corner radius of a rounded rectangle, mm

    void Exchange(PropertyExchange& x) override;
};

} // namespace kx::report
