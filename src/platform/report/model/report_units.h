#pragma once
// Report units: the layout pixels (96 per inch) in which the framework's position rules (the
// Excel data export's 10-unit gaps, memo widths) are stated. The model itself is in millimetres.
namespace kx::report {

inline constexpr double kUnitsPerMm = 96.0 / 25.4;

inline constexpr double MmToUnits(double mm) { return mm * kUnitsPerMm; }
inline constexpr double UnitsToMm(double units) { return units / kUnitsPerMm; }

} // namespace kx::report
