#pragma once
// Building blocks of the Word (RTF) export: escaped text, font and colour tables, twips and
// embedded pictures.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace kx::report {

// Twentieths of a point, the RTF length unit.
int Twips(double mm);

// Text in RTF syntax: control characters escaped, tabs and line breaks as \tab and \line,
// everything outside ASCII as \uN\'3f (N the signed UTF-16 unit; the fallback "?" for readers
// without Unicode is written as a hex escape, which every reader skips correctly).
QByteArray RtfText(const QString& text);

// Fonts and colours as the document uses them; indexes into the two tables.
class RtfTables {
public:
    int Font(const QString& family);
    int Color(const QColor& color); // 1-based; 0 is the automatic colour
    QByteArray FontTable() const;
    QByteArray ColorTable() const;

private:
    QStringList fonts_;
    QList<QRgb> colors_;
};

// A character run's format: font, size, bold, italic, underline, strike-out, colour.
QByteArray RtfCharFormat(const QFont& font, const QColor& color, RtfTables& tables);

// A picture group ({\pict ...}) of the image as PNG, shown at `sizeMm`.
QByteArray RtfPicture(const QImage& image, QSizeF sizeMm);

} // namespace kx::report
