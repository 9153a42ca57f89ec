/*
 * Adds the shape's own stored properties to those of the view, through one exchange that serves
 * both loading and saving.
 */
#include "platform/report/model/shape_view.h"

namespace kx::report {

void ShapeView::Exchange(PropertyExchange& x)
{
    View::Exchange(x);
    x.Prop(u"shape", shape, ShapeKind::Rectangle);
    x.Prop(u"color", color, QColor(Qt::black));
    x.Prop(u"fill", fill, QColor());
    x.Prop(u"lineWidth", lineWidth, 0.26);
    x.Prop(u"style", style, Qt::SolidLine);
    x.Prop(u"curve", curve, 2.0);
}

} // namespace kx::report
