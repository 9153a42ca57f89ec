/*
 * Holds a view's geometry and works out where it lies in its band. AlignInBand is a pure
 * calculation on rectangles and leaves the stored position alone, so the same view can be aligned
 * in bands of different sizes.
 */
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

// Null when the view has no parent or the parent is not a band.
Band* View::ParentBand() const { return dynamic_cast<Band*>(Parent()); }

QRectF View::AlignInBand(BandAlign align, const QRectF& rect, const QSizeF& band)
{
    QRectF r = rect;
    switch (align) {
    case BandAlign::baNone:
        break;
    case BandAlign::baLeft:
        r.moveLeft(0);
        break;
    case BandAlign::baRight:
        // In a band 190 wide, a view 40 wide gets left 150 here and 75 when centred.
        r.moveLeft(band.width() - r.width());
        break;
    case BandAlign::baCenter:
        r.moveLeft((band.width() - r.width()) / 2);
        break;
    case BandAlign::baWidth:
        // setLeft keeps the right edge and so changes the width; setting the width has to come
        // second.
        r.setLeft(0);
        r.setWidth(band.width());
        break;
    case BandAlign::baBottom:
        r.moveTop(band.height() - r.height());
        break;
    case BandAlign::baClient:
        r = QRectF(QPointF(0, 0), band);
        break;
    }
    return r;
}

void View::Exchange(PropertyExchange& x)
{
    ReportObject::Exchange(x);
    x.Prop(u"left", left, 0.0);
    x.Prop(u"top", top, 0.0);
    x.Prop(u"width", width, 0.0);
    x.Prop(u"height", height, 0.0);
    x.Prop(u"visible", visible, true);
    x.Prop(u"align", align, BandAlign::baNone);
}

} // namespace kx::report
