#include "platform/report/model/view.h"

#include "platform/report/model/band.h"

namespace kx::report {

void View::SetRect(const QRectF& rect)
{
    left = rect.left();
    top = rect.top();
    width = rect.width();
    height = rect.height();
}

Band* View::ParentBand() const { return dynamic_cast<Band*>(Parent()); }

void View::Exchange(PropertyExchange& x)
{
    ReportObject::Exchange(x);
    x.Prop(u"left", left, 0.0);
    x.Prop(u"top", top, 0.0);
    x.Prop(u"width", width, 0.0);
    x.Prop(u"height", height, 0.0);
    x.Prop(u"visible", visible, true);
}

} // namespace kx::report
