/*
 * Finds or paints a picture for a file of a given name and content. DocumentIcon determines the
 * MIME type and asks ThemeIcon first; a null image from there is the signal to paint a
 * DocumentGlyph instead. The glyph's measurements are fractions of the side length, so its shape
 * holds at different sizes.
 */
#include "platform/report/render/document_icon.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

namespace kx::report {

namespace {

QImage ThemeIcon(const QMimeType& type, int side)
{
    // Theme icons need the application's platform and its thread; elsewhere we draw our own.
    if (!qGuiApp || QThread::currentThread() != qGuiApp->thread() || !type.isValid())
        return {};
    // The exact type's icon is tried before the one for its family, for instance text-plain before
    // text-x-generic.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (name.isEmpty() || !QIcon::hasThemeIcon(name))
            continue;
        const QImage image = QIcon::fromTheme(name).pixmap(QSize(side, side)).toImage();
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

} // namespace

QImage DocumentGlyph(const QString& label, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    // With a side of 100 the page spans 18 to 82 across and 4 to 96 down, and the fold takes 20.
    const QRectF page(s * 0.18, s * 0.04, s * 0.64, s * 0.92);
    const double fold = s * 0.2;

    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    // Never thinner than one pixel: a side of 32 would give 0.8.
    const QPen edge(QColor(90, 90, 90), std::max(1.0, s * 0.025));
    painter.setPen(edge);
    painter.setBrush(Qt::white);
    painter.drawPath(outline);

    QPainterPath corner;
    // Left open on purpose of the fill rule: filling closes the triangle by itself, and its
    // slanted edge is already drawn by the outline.
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    painter.setBrush(QColor(220, 220, 220));
    painter.drawPath(corner);

    // Text lines on the page.
    painter.setPen(QPen(QColor(170, 170, 170), std::max(1.0, s * 0.03)));
    for (int i = 0; i < 3; ++i) {
        // With a side of 100 the lines lie at 32, 40 and 48, clear of the label band, which starts
        // at 60.
        const double y = page.top() + fold + s * 0.08 + i * s * 0.08;
        painter.drawLine(QPointF(page.left() + s * 0.08, y), QPointF(page.right() - s * 0.08, y));
    }

    if (!label.isEmpty()) {
        // Wider than the page, 10 to 90 against 18 to 82, so it stands out on both sides.
        const QRectF band(s * 0.1, page.bottom() - s * 0.36, s * 0.8, s * 0.26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 90, 170));
        painter.drawRoundedRect(band, s * 0.03, s * 0.03);
        QFont font(QStringLiteral("Sans Serif"));
        font.setBold(true);
        // A pixel size must be above zero, which a tiny side would otherwise break.
        font.setPixelSize(std::max(1, int(band.height() * 0.7)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, label.left(4));
    }
    return image;
}

QImage DocumentIcon(const QString& fileName, const QByteArray& data, int side)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(fileName, data);
    QImage icon = ThemeIcon(type, side);
    if (!icon.isNull())
        return icon;
    // Only the part after the last dot counts: "a.tar.gz" gives GZ.
    QString label = QFileInfo(fileName).suffix().toUpper();
    // A file without an extension takes its type's usual one. If that is empty too, the glyph is
    // drawn without a band.
    if (label.isEmpty() && type.isValid())
        label = type.preferredSuffix().toUpper();
    return DocumentGlyph(label, side);
}

} // namespace kx::report
