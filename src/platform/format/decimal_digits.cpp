/*
 * Builds the digit form from doubles and integers, rounds it in decimal and hands out the digits
 * on either side of the point. Both public roundings reduce to RoundAt, which counts the digits to
 * keep from the first significant one. The factories and RoundAt finish nonzero results with
 * TrimZeros, so zero is recognized by an empty digit string.
 */
#include "platform/format/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx::format {

namespace {

void TrimZeros(DecimalDigits& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.pointPos = 0;
}

} // namespace

DecimalDigits DecimalDigits::FromDouble(double value, int significant)
{
    DecimalDigits d;
    d.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return d;
    // "%.Ne" gives d.ddd...e+XX with N+1 significant digits, correctly rounded.
    char buf[64];
    // The precision of "%e" counts only digits after the point, hence the minus one. 1234.5 prints
    // as 1.2345 with zeros and e+03, giving "12345" and pointPos 4. The loop picks out digits
    // only, so a locale's decimal character does no harm.
    std::snprintf(buf, sizeof buf, "%.*e", qBound(1, significant, 17) - 1, std::fabs(value));
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    d.pointPos = exponent + 1;
    TrimZeros(d);
    return d;
}

DecimalDigits DecimalDigits::FromInteger(qint64 value)
{
    DecimalDigits d;
    d.negative = value < 0;
    // Through the unsigned type so that the smallest qint64 keeps its digits.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    if (magnitude == 0)
        return d;
    d.digits = std::to_string(magnitude);
    d.pointPos = int(d.digits.size());
    TrimZeros(d);
    return d;
}

void DecimalDigits::RoundAt(int keep)
{
    if (keep >= int(digits.size()))
        return;
    // The first digit lies at least one place below the digit that decides the rounding, so the
    // value vanishes: 0.0009 at two decimals has keep -1. With keep 0 the first digit decides, and
    // 0.005 still becomes 0.01.
    if (keep < 0) {
        digits.clear();
        pointPos = 0;
        return;
    }
    const bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i >= 0) {
            ++digits[size_t(i)];
        } else {
            // Every kept digit was a 9, or none was kept. 9.99 at one decimal turns "99" into
            // "100" and pointPos 1 into 2; trimming leaves "1", which is 10.
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    TrimZeros(*this);
}

// For 2.675 at two decimals, 1 + 2 = 3 digits stay and the 5 after them rounds up to 2.68.
void DecimalDigits::RoundToDecimals(int decimals) { RoundAt(pointPos + decimals); }

void DecimalDigits::RoundToSignificant(int count) { RoundAt(count); }

std::string DecimalDigits::IntegerDigits() const
{
    if (pointPos <= 0 || digits.empty())
        return {};
    const size_t n = size_t(pointPos);
    if (n <= digits.size())
        return digits.substr(0, n);
    return digits + std::string(n - digits.size(), '0');
}

std::string DecimalDigits::FractionDigits(int count) const
{
    std::string out;
    out.reserve(size_t(qMax(count, 0)));
    for (int i = 0; i < count; ++i) {
        // A negative index is a zero between the point and the first digit: 0.012 has pointPos -1,
        // so its fraction starts at index -1.
        const int index = pointPos + i;
        out += index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
    }
    return out;
}

} // namespace kx::format
