/*
 * Holds an embedded picture both decoded and as PNG bytes, and carries the bytes through a
 * template as a base64 element. SetImage encodes an image and SetImageData decodes bytes, each
 * updating both fields in one call.
 */
#include "platform/report/model/picture_view.h"

#include "platform/report/model/template_xml.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kx::report {

void PictureView::SetImage(const QImage& image)
{
    image_ = image;
    // Cleared before the null test, so removing the image removes its bytes as well.
    png_.clear();
    if (image.isNull())
        return;
    QBuffer buffer(&png_);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
}

bool PictureView::SetImageData(const QByteArray& png)
{
    QImage image;
    if (png.isEmpty() || !image.loadFromData(png, "PNG")) {
        image_ = QImage();
        png_.clear();
        // Empty bytes mean no picture and count as success; bytes that do not decode answer false.
        return png.isEmpty();
    }
    image_ = image;
    png_ = png;
    return true;
}

void PictureView::Exchange(PropertyExchange& x)
{
    View::Exchange(x);
    x.Prop(u"fileLink", fileLink);
    x.Prop(u"keepAspect", keepAspect, true);
    x.Prop(u"center", center, false);
    x.Prop(u"stretched", stretched, true);
}

void PictureView::WriteElements(QXmlStreamWriter& xml) const
{
    if (!png_.isEmpty())
        WriteBase64Element(xml, QStringLiteral(u"image"), png_);
}

bool PictureView::ReadElement(QXmlStreamReader& xml)
{
    if (xml.name() != u"image")
        return false;
    ReadAttributesInto(xml, [](PropertyExchange&) {});
    const QByteArray decoded = ReadBase64ElementText(xml);
    // Empty data is tested separately because SetImageData would accept it.
    if (decoded.isEmpty() || !SetImageData(decoded))
        throw PropertyError(QStringLiteral(u"<image> 不是有效的 base64 PNG 圖片"));
    return true;
}

} // namespace kx::report
