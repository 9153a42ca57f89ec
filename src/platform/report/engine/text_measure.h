#pragma once
// Sizes of memo texts in millimetres, measured the way the page renderer lays them out
// (unhinted glyphs, so that the same text breaks at the same words at every scale).
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>

namespace kx::report {

class TextMeasure {
public:
    TextMeasure();

    // Height of the text laid out in a column widthMm wide (wrapped at words when asked).
    double Height(const QString& text, const QFont& font, double widthMm, bool wordWrap);
    // Width of the widest line.
    double Width(const QString& text, const QFont& font);

private:
    const QFontMetricsF& Metrics(const QFont& font);

    QImage device_; // fixes the resolution the fonts are measured at
    QHash<QString, QFontMetricsF> metrics_;
};

} // namespace kx::report
