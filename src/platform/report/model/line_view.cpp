/*
 * Exchanges a line's colour, width and pen style after the properties of its base view.
 */
#include "platform/report/model/line_view.h"

namespace kx::report {

void LineView::Exchange(PropertyExchange& x)
{
    View::Exchange(x);
    x.Prop(u"color", color, QColor(Qt::black));
    x.Prop(u"lineWidth", lineWidth, 0.26);
    x.Prop(u"style", style, Qt::SolidLine);
}

} // namespace kx::report
