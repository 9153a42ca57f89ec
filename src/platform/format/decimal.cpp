#include "platform/format/decimal.h"

#include <QLocale>

#include <cmath>

namespace kx::format {

namespace {

// Exponents beyond this are no DECIMAL value (the server's limit is 38 digits).
constexpr int kExponentLimit = 400;

// QVariant::toString(), toDouble() and toLongLong() of a Decimal work like those of a number.
const bool kConvertersRegistered = [] {
    QMetaType::registerConverter<Decimal, QString>(&Decimal::ToText);
    QMetaType::registerConverter<Decimal, double>(&Decimal::ToDouble);
    // A whole value that fits stays exact. One with a fraction goes through the double and rounds
    // half away from zero, so 2.5 gives 3.
    QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal& d) {
        return qlonglong(d.ToInteger().value_or(qint64(std::llround(d.ToDouble()))));
    });
    QMetaType::registerConverter<Decimal, int>(
        [](const Decimal& d) { return int(d.ToInteger().value_or(qint64(std::llround(d.ToDouble())))); });
    return true;
}();

} // namespace

std::optional<Decimal> Decimal::FromText(QStringView raw)
{
    const QStringView text = raw.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    Decimal result;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        result.d_.negative = text[i++] == u'-';
    // Collects the digits without the point, while integerCount remembers where it stood: "12.50"
    // gives "1250" and 2.
    std::string digits;
    int integerCount = 0;
    bool point = false;
    bool any = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits += char(c.unicode());
            integerCount += point ? 0 : 1;
            any = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number; one digit on either side of the point is enough.
    if (!any)
        return std::nullopt;
    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        exponent = text.mid(i + 1).toInt(&ok);
        if (!ok || std::abs(exponent) > kExponentLimit)
            return std::nullopt;
        i = n;
    }
    // Anything left over, such as a second point or a unit, rejects the whole text instead of
    // cutting it short.
    if (i != n)
        return std::nullopt;
    // Each leading zero dropped moves the point one place left. "0.0012e1" collects "00012" with
    // pointPos 1 + 1 = 2; losing three zeros leaves "12" and -1, which is 0.012. Trailing zeros go
    // without touching pointPos, because it is counted from the front.
    int pointPos = integerCount + exponent;
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    digits.erase(0, lead);
    pointPos -= int(lead);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Returning a fresh value also drops the sign, so "-0.00" becomes plain zero.
    if (digits.empty())
        return Decimal();
    result.d_.digits = std::move(digits);
    result.d_.pointPos = pointPos;
    return result;
}

Decimal Decimal::FromInteger(qint64 value)
{
    Decimal result;
    result.d_ = DecimalDigits::FromInteger(value);
    return result;
}

Decimal Decimal::FromDouble(double value)
{
    Decimal result;
    result.d_ = DecimalDigits::FromDouble(value, 15);
    return result;
}

QString Decimal::ToText() const
{
    if (d_.IsZero())
        return QStringLiteral("0");
    const int count = int(d_.digits.size());
    std::string text = d_.negative ? "-" : "";
    // The digits "12" show the three cases: pointPos -1 gives 0.012, 4 gives 1200 and 1 gives 1.2.
    if (d_.pointPos <= 0) {
        text += "0." + std::string(size_t(-d_.pointPos), '0') + d_.digits;
    } else if (d_.pointPos >= count) {
        text += d_.digits + std::string(size_t(d_.pointPos - count), '0');
    } else {
        text += d_.digits.substr(0, size_t(d_.pointPos)) + '.' + d_.digits.substr(size_t(d_.pointPos));
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

double Decimal::ToDouble() const { return QLocale::c().toDouble(ToText()); }

std::optional<qint64> Decimal::ToInteger() const
{
    if (d_.IsZero())
        return 0;
    // With fewer integer places than digits there is a fraction. The largest qint64 has 19 digits;
    // a 19-digit value can still be too large, which toLongLong reports through ok.
    if (d_.pointPos < int(d_.digits.size()) || d_.pointPos > 19)
        return std::nullopt;
    bool ok = false;
    const qint64 value = ToText().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

Decimal Decimal::Rounded(int scale) const
{
    Decimal result = *this;
    result.d_.RoundToDecimals(scale);
    // RoundToDecimals leaves the sign alone, so -0.004 at two decimals would otherwise keep a
    // minus on zero.
    if (result.d_.IsZero())
        result.d_.negative = false;
    return result;
}

int Decimal::Compare(const Decimal& other) const
{
    const DecimalDigits& a = d_;
    const DecimalDigits& b = other.d_;
    const int signA = a.IsZero() ? 0 : (a.negative ? -1 : 1);
    const int signB = b.IsZero() ? 0 : (b.negative ? -1 : 1);
    if (signA != signB)
        return signA < signB ? -1 : 1;
    if (signA == 0)
        return 0;
    // Without leading zeros the larger pointPos is the larger magnitude. At equal pointPos the
    // digits compare as fractions do, a prefix being smaller: "12" before "123". For two negatives
    // the result is turned round.
    int magnitude = a.pointPos != b.pointPos ? (a.pointPos < b.pointPos ? -1 : 1)
                                             : a.digits.compare(b.digits);
    magnitude = magnitude < 0 ? -1 : (magnitude > 0 ? 1 : 0);
    return signA < 0 ? -magnitude : magnitude;
}

int CompareDecimalTexts(QStringView a, QStringView b)
{
    const std::optional<Decimal> da = Decimal::FromText(a);
    const std::optional<Decimal> db = Decimal::FromText(b);
    if (da && db)
        return da->Compare(*db);
    if (da || db)
        return da ? -1 : 1;
    return a.compare(b);
}

} // namespace kx::format
