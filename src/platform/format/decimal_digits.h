#pragma once
// A number as decimal digits, the form in which display formats round and lay out numbers.
// Doubles are read at 15 significant digits, so 2.675 rounds to 2.68 as users expect and
// not to 2.67 as its binary value would; integers keep every digit.
#include <QtGlobal>
#include <string>

namespace kx::format {

struct DecimalDigits {
    std::string digits; // significant digits, no leading or trailing zeros; empty for zero
    int pointPos = 0; // value = 0.digits x 10^pointPos
    bool negative = false;

    static DecimalDigits FromDouble(double value, int significant = 15); // value must be finite
    static DecimalDigits FromInteger(qint64 value);

    bool IsZero() const { return digits.empty(); }

    // Half away from zero, the way amounts are rounded on paper.
    void RoundToDecimals(int decimals);
    void RoundToSignificant(int count);

    // Digits before the point ("" below 1) and exactly count digits after it.
    std::string IntegerDigits() const;
    std::string FractionDigits(int count) const;

private:
    void RoundAt(int keep);
};

} // namespace kx::format
