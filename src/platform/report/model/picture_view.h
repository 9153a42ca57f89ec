#pragma once
// A picture: an image embedded in the template, or a file link (a path or an [expression]
// giving one) that the engine loads when it prints.
#include "platform/report/model/view.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kx::report {

class PictureView : public View {
public:
    QString TypeName() const override { return QStringLiteral(u"picture"); }

    // Stored.
    QString fileLink;
    bool keepAspect = true;
    bool center = false;
    bool stretched = true; // scale to the frame; false draws at the image's own size

    const QImage& Image() const { return image_; }
    // Embeds the image (kept as PNG); a null image removes it.
    void SetImage(const QImage& image);
    // The embedded picture as stored: PNG bytes, empty when none.
    const QByteArray& ImageData() const { return png_; }
    // Takes stored PNG bytes; false (and no image) when they do not decode.
    bool SetImageData(const QByteArray& png);

    void Exchange(PropertyExchange& x) override;
    void WriteElements(QXmlStreamWriter& xml) const override;
    bool ReadElement(QXmlStreamReader& xml) override;

private:
    QImage image_;
    QByteArray png_; // kept as read, so saving again writes the same bytes
};

} // namespace kx::report
