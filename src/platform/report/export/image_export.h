#pragma once
// Picture exports: one image file per page, named base.k.ext (k = 1, 2, ... over the exported
// pages), as the fax and mail commands expect. Fax mode renders black and white at 600 dpi and
// lengthens short pages to the height fax machines need.
#include "platform/report/prepared_pages.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace kx::report {

enum class ImageFormat { Bmp, Jpeg, Tiff, Gif };

struct ImageExportOptions {
    ImageFormat format = ImageFormat::Jpeg;
    double dpi = 150; // fax mode always uses kFaxDpi
    int jpegQuality = 90;
    bool monochrome = false; // black and white pages
    bool faxMode = false;
};

inline constexpr double kFaxDpi = 600;

// The extension written for a format: "bmp", "jpg", "tif", "gif".
QString ImageExtension(ImageFormat format);

// The name of the k-th (1-based) page file. An extension of the format on `fileName` is
// replaced ("PIC1.jpg" -> "PIC1.2.jpg"); a name without one is the base ("FAX1" -> "FAX1.2.tif").
QString ImagePageFileName(const QString& fileName, int k, ImageFormat format);

// One page as the export writes it (fax rules applied).
QImage PageImage(const PreparedPage& page, const ImageExportOptions& options);

// Writes the pages of `pageRange` ("" = all) and returns the written files in page order.
// Raises ExportError; files written before a failure are removed again.
QStringList ExportImages(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                         const ImageExportOptions& options);

} // namespace kx::report
