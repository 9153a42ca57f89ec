#pragma once
// Colours as the framework stores them: 32-bit values 0x00BBGGRR, negative values for the
// system colours, and ColorNone (0x1FFFFFFF, "536870911" in stored texts) for no colour.
#include <QColor>

namespace kx {

inline constexpr int ColorNone = 0x1FFFFFFF;

// An invalid QColor for ColorNone.
QColor ColorFromValue(int value);
// An invalid colour gives ColorNone.
int ColorToValue(const QColor& color);

} // namespace kx
