#pragma once
// A line from the view's top-left corner to its bottom-right corner: a horizontal line has
// height 0, a vertical one width 0.
#include "platform/report/model/view.h"

#include <QColor>
#include <QLineF>

namespace kx::report {

class LineView : public View {
public:
    QString TypeName() const override { return QStringLiteral(u"line"); }

    // Stored.
    QColor color = Qt::black;
    double lineWidth = 0.26; // mm
    Qt::PenStyle style = Qt::SolidLine;

    QLineF Line() const { return {left, top, left + width, top + height}; }

    void Exchange(PropertyExchange& x) override;
};

} // namespace kx::report
