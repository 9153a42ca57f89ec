/*
 * Measures text by laying it out with Qt font metrics on a tiny image set to a high resolution,
 * then converts dots back to millimetres. Height and Width both fetch their metrics through a
 * cache with one entry per font key.
 */
#include "platform/report/engine/text_measure.h"

#include "platform/report/render/page_renderer.h"

#include <cmath>

namespace kx::report {

namespace {

// Fine enough that rounding to device pixels does not change where lines break.
constexpr double kDpi = 1200;
constexpr double kMmPerDot = 25.4 / kDpi;

} // namespace

TextMeasure::TextMeasure() : device_(1, 1, QImage::Format_Mono)
{
    // 1200 dots per inch are 47244.09 per metre, rounded to 47244.
    const int dotsPerMeter = int(std::lround(kDpi / 0.0254));
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF& TextMeasure::Metrics(const QFont& font)
{
    const QString key = font.key();
    auto it = metrics_.find(key);
    if (it == metrics_.end()) {
        // Measure the font exactly as the renderer lays it out, or line breaks differ.
        QFont unhinted = LayoutFont(font);
        unhinted.setHintingPreference(QFont::PreferNoHinting);
        it = metrics_.insert(key, QFontMetricsF(unhinted, &device_));
    }
    // This reference points into the hash, and a later insert may move the entry, so use it before
    // asking for another font.
    return *it;
}

double TextMeasure::Height(const QString& text, const QFont& font, double widthMm, bool wordWrap)
{
    const QFontMetricsF& fm = Metrics(font);
    if (text.isEmpty())
        return 0;
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    // A column is at least one dot wide; 100 mm gives about 4724 dots.
    const QRectF box(0, 0, std::max(1.0, widthMm / kMmPerDot), 1e9);
    return fm.boundingRect(box, flags, text).height() * kMmPerDot;
}

double TextMeasure::Width(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF& fm = Metrics(font);
    return fm.boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft | Qt::AlignTop, text).width() * kMmPerDot;
}

} // namespace kx::report
