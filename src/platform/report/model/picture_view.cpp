#include "platform/report/model/picture_view.h"

#include "platform/report/model/template_xml.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kx::report {

void PictureView::SetImage(const QImage& image)
{
    image_ = image;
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
    if (png_.isEmpty())
        return;
    // Base64 in lines of 76, so the file stays readable in a text editor.
    const QByteArray base64 = png_.toBase64();
    QString text;
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        if (at > 0)
            text += u'\n';
        text += QString::fromLatin1(base64.mid(at, 76));
    }
    xml.writeTextElement(QStringLiteral(u"image"), text);
}

bool PictureView::ReadElement(QXmlStreamReader& xml)
{
    if (xml.name() != u"image")
        return false;
    ReadAttributesInto(xml, [](PropertyExchange&) {});
    const QString text = ReadElementText(xml);
    QByteArray base64 = text.toLatin1();
    base64.replace('\n', QByteArray()).replace('\r', QByteArray()).replace(' ', QByteArray());
    base64.replace('\t', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || !SetImageData(decoded.decoded))
        throw PropertyError(QStringLiteral(u"<image> 不是有效的 base64 PNG 圖片"));
    return true;
}

} // namespace kx::report
