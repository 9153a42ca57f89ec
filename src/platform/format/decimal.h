#pragma once
// An exact decimal number: the value of DECIMAL and NUMERIC columns, carried through datasets,
// display formats and statements without passing through a double.
#include "platform/format/decimal_digits.h"

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <optional>

namespace kx::format {

class Decimal {
public:
    Decimal() = default; // zero

    // "-123.45", "+.5", "1.25E3", blanks around allowed; nothing else.
    static std::optional<Decimal> FromText(QStringView text);
    static Decimal FromInteger(qint64 value);
    // At 15 significant digits, what a double holds reliably. value must be finite.
    static Decimal FromDouble(double value);

    // Plain notation without exponent or trailing fraction zeros: "-1234.5", "0.001", "0".
    QString ToText() const;
    double ToDouble() const;
    // The value when it is whole and fits, else nothing.
    std::optional<qint64> ToInteger() const;
    const DecimalDigits& Digits() const { return d_; }

    // Half away from zero at scale decimals.
    Decimal Rounded(int scale) const;

    int Compare(const Decimal& other) const;
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.Compare(b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) { return a.Compare(b) != 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return a.Compare(b) < 0; }

private:
    DecimalDigits d_;
};

// Numeric texts compare by value; other texts after them, among themselves as written.
int CompareDecimalTexts(QStringView a, QStringView b);

} // namespace kx::format

Q_DECLARE_METATYPE(kx::format::Decimal)
