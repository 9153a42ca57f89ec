#pragma once
// Paper codes as printer drivers number them, with their portrait sizes in millimetres.
#include <QSizeF>
#include <QString>
#include <optional>
#include <span>

namespace kx::report {

inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperCustom = 256;

struct PaperInfo {
    int code;
    const char16_t* name;
    double widthMm;
    double heightMm;
};

// The codes 1 to 18.
std::span<const PaperInfo> StandardPapers();
// Portrait size of a standard code; nothing for custom and unknown codes.
std::optional<QSizeF> StandardPaperSize(int code);
// The standard code whose size matches (either way round, within 0.5 mm), else custom.
int PaperCodeForSize(double widthMm, double heightMm);

} // namespace kx::report
