/*
 * Renders report pages to bitmaps and saves each as its own numbered file. ExportImages takes one
 * page at a time through PageImage, which applies the resolution, fax and black-and-white rules,
 * then Encode, which produces the file's bytes in memory, and then WriteExportFile. An encoding
 * failure therefore happens before that page's file is touched, and an ExportError removes the
 * files already finished.
 */
#include "platform/report/export/image_export.h"

#include "platform/report/export/export_error.h"
#include "platform/report/export/export_file.h"
#include "platform/report/export/gif_writer.h"
#include "platform/report/export/page_range.h"
#include "platform/report/render/page_renderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace kx::report {

namespace {

// Compares without regard to case and accepts both spellings of JPEG and TIFF, while
// ImageExtension gives only the short one: "scan.JPEG" becomes "scan.1.jpg".
bool HasExtensionOf(const QString& fileName, ImageFormat format)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    switch (format) {
    case ImageFormat::Bmp:
        return suffix == QLatin1String("bmp");
    case ImageFormat::Jpeg:
        return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    case ImageFormat::Tiff:
        return suffix == QLatin1String("tif") || suffix == QLatin1String("tiff");
    case ImageFormat::Gif:
        return suffix == QLatin1String("gif");
    }
    return false;
}

QByteArray Encode(const QImage& image, const ImageExportOptions& options)
{
    if (options.format == ImageFormat::Gif)
        return EncodeGif(image);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const char* format = options.format == ImageFormat::Bmp ? "bmp"
        : options.format == ImageFormat::Tiff               ? "tiff"
                                                            : "jpeg";
    // The format must be named, because a buffer has no file name from which the writer could
    // derive it.
    QImageWriter writer(&buffer, format);
    if (options.format == ImageFormat::Jpeg)
        writer.setQuality(options.jpegQuality);
    if (options.format == ImageFormat::Tiff)
        writer.setCompression(1); // LZW, or CCITT run lengths for black-and-white pages
    if (!writer.write(image))
        throw ExportError(QStringLiteral(u"無法產生 %1 圖檔: %2")
                              .arg(ImageExtension(options.format).toUpper(), writer.errorString()));
    return data;
}

} // namespace

QString ImageExtension(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Bmp:
        return QStringLiteral("bmp");
    case ImageFormat::Jpeg:
        return QStringLiteral("jpg");
    case ImageFormat::Tiff:
        return QStringLiteral("tif");
    case ImageFormat::Gif:
        return QStringLiteral("gif");
    }
    return {};
}

QString ImagePageFileName(const QString& fileName, int k, ImageFormat format)
{
    QString base = fileName;
    // Only an extension of the chosen format is cut off, together with its dot. For JPEG,
    // "PIC1.bmp" stays whole and gives "PIC1.bmp.1.jpg".
    if (HasExtensionOf(fileName, format))
        base.chop(QFileInfo(fileName).suffix().size() + 1);
    return QStringLiteral("%1.%2.%3").arg(base).arg(k).arg(ImageExtension(format));
}

QImage PageImage(const PreparedPage& page, const ImageExportOptions& options)
{
    // Fax mode implies black and white and overrides the caller's dpi.
    const bool blackAndWhite = options.faxMode || options.monochrome;
    const double dpi = options.faxMode ? kFaxDpi : options.dpi;
    RenderOptions render;
    render.monochrome = blackAndWhite;
    // Black-and-white pages are drawn in 8-bit grey first, so the reduction to one bit happens
    // once, after any lengthening.
    QImage image = RenderPageImage(page, dpi, render,
                                   blackAndWhite ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (options.faxMode) {
        // Fax pages are at least 1.33 times as tall as wide; a shorter page is lengthened with
        // white paper, never cropped.
        const int minimumHeight = int(std::lround(1.33 * image.width()));
        // An image 4960 wide and 3508 high needs lround(6596.8) = 6597 rows, so 3089 white rows
        // are added below it.
        if (image.height() < minimumHeight) {
            QImage longer(image.width(), minimumHeight, image.format());
            // A new QImage starts with a default resolution. Without the copy the file would state
            // a wrong physical size.
            longer.setDotsPerMeterX(image.dotsPerMeterX());
            longer.setDotsPerMeterY(image.dotsPerMeterY());
            longer.fill(Qt::white);
            QPainter painter(&longer);
            painter.drawImage(0, 0, image);
            painter.end();
            image = longer;
        }
    }
    // JPEG cannot store one-bit pixels, so its pages stay grey. For the other formats the grey
    // levels are dithered to black and white dots.
    if (blackAndWhite && options.format != ImageFormat::Jpeg)
        image = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    return image;
}

QStringList ExportImages(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                         const ImageExportOptions& options)
{
    const std::vector<int> pages = PagesToExport(pageRange, int(report.pages.size()));
    QStringList written;
    try {
        for (size_t i = 0; i < pages.size(); ++i) {
            // Files are numbered by position in the export, not by report page: "5-6" gives k = 1
            // and 2.
            const QString target = ImagePageFileName(fileName, int(i) + 1, options.format);
            WriteExportFile(target, Encode(PageImage(*report.pages[size_t(pages[i])], options), options));
            // Added only after the write succeeded, so the cleanup below covers just the files
            // this call has finished.
            written << target;
        }
    } catch (const ExportError&) {
        // Half a set of page files is of no use to the fax or the mail that asked for them.
        for (const QString& file : written)
            QFile::remove(file);
        throw;
    }
    return written;
}

} // namespace kx::report
