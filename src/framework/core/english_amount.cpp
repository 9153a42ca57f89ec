#include "framework/core/english_amount.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace kx {

namespace {

// Every word carries a blank on either side; the passes at the end fold the runs.
const std::array<const char16_t*, 20> Units = {
    u" ",          u" ONE ",     u" TWO ",     u" THREE ",     u" FOUR ",     u" FIVE ",    u" SIX ",
    u" SEVEN ",    u" EIGHT ",   u" NINE ",    u" TEN ",       u" ELEVEN ",   u" TWELVE ",  u" THIRTEEN ",
    u" FOURTEEN ", u" FIFTEEN ", u" SIXTEEN ", u" SEVENTEEN ", u" EIGHTEEN ", u" NINETEEN "};
const std::array<const char16_t*, 10> Tens = {u"",        u"",        u" TWENTY ",  u" THIRTY ", u" FORTY ",
                                              u" FIFTY ", u" SIXTY ", u" SEVENTY ", u" EIGHTY ", u" NINETY "};
const char16_t* const Hundred = u" HUNDRED ";
const char16_t* const Thousand = u" THOUSAND ";
const char16_t* const Million = u" MILLION ";
// Groups 5 and 6 are millions of millions; one MILLION alone would read a million times short.
const char16_t* const MillionMillion = u" MILLION MILLION ";
const char16_t* const AndCents = u" AND CENTS ";

constexpr int MaxIntegerDigits = 18;

int DigitOf(QChar c) { return c.isDigit() ? c.digitValue() : 0; }

// Words of one group of three digits followed by its scale word.
QString GroupWords(QChar h, QChar t, QChar u, const QString& scale)
{
    const int hd = DigitOf(h), td = DigitOf(t), ud = DigitOf(u);
    QString words;
    if (ud != 0) {
        if (td == 0)
            words = QString::fromUtf16(Units[ud]);
        else if (td == 1)
            words = QString::fromUtf16(Units[10 + ud]);
        else
            words = QString::fromUtf16(Tens[td]) + QString::fromUtf16(Units[ud]);
    } else if (td == 1) {
        words = QString::fromUtf16(Units[10]);
    } else if (td >= 2) {
        words = QString::fromUtf16(Tens[td]) + u' ';
    }
    if (hd != 0)
        words.prepend(QString::fromUtf16(Units[hd]) + QString::fromUtf16(Hundred));
    return words + u' ' + scale + u' ';
}

// Scale word of group n (1 = rightmost).
QString ScaleOf(int group)
{
    switch (group) {
    case 2:
    case 4:
    case 6:
        return QString::fromUtf16(Thousand);
    case 3:
        return QString::fromUtf16(Million);
    case 5:
        return QString::fromUtf16(MillionMillion);
    default:
        return QStringLiteral(u" ");
    }
}

// The decimal digits of the amount rounded to 15 significant digits, split at the point.
struct DecimalText {
    QString whole; // no leading zeros; empty for 0
    QString fraction; // digits after the point
};

DecimalText RoundedDigits(double amount)
{
    // d.dddddddddddddde±x: the 15 significant digits, correctly rounded.
    const QString text = QString::number(amount, 'e', 14);
    const qsizetype e = text.indexOf(u'e');
    const QString digits = text.left(1) + text.mid(2, e - 2);
    const int exponent = text.mid(e + 1).toInt();
    DecimalText out;
    if (exponent < 0) {
        out.fraction = QString(-exponent - 1, u'0') + digits;
    } else if (exponent + 1 >= digits.size()) {
        out.whole = digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        out.whole = digits.left(exponent + 1);
        out.fraction = digits.mid(exponent + 1);
    }
    while (out.whole.startsWith(u'0'))
        out.whole.remove(0, 1);
    return out;
}

// Cents of the fraction digits, half to even; 100 means a carry into the whole amount.
int CentsOf(const QString& fraction)
{
    const QString padded = fraction.leftJustified(2, u'0');
    int cents = padded.left(2).toInt();
    const QString rest = padded.mid(2);
    if (rest.isEmpty() || rest.at(0) < u'5')
        return cents;
    const bool exactHalf = rest.at(0) == u'5' && rest.mid(1).count(u'0') == rest.size() - 1;
    if (!exactHalf || cents % 2 == 1)
        ++cents;
    return cents;
}

QString IncrementDecimal(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

QString IntegerWords(const QString& whole)
{
    QString padded = whole;
    if (padded.size() % 3 != 0)
        padded.prepend(QString(3 - padded.size() % 3, u'0'));
    const int groups = static_cast<int>(padded.size() / 3);
    auto groupAt = [&](int n) { return QStringView(padded).sliced((groups - n) * 3, 3); };
    auto isZero = [&](int n) { return n <= groups && groupAt(n) == u"000"; };

    QString words;
    for (int n = 1; n <= groups; ++n) {
        const QStringView g = groupAt(n);
        // A zero group says nothing, except that the MILLION of a millions group must follow
        // the thousands of millions in front of it (1,000,500,000: ONE THOUSAND MILLION ...).
        if (n > 1 && isZero(n)) {
            const bool millionsUnderThousands = (n == 3 || n == 5) && n < groups && !isZero(n + 1);
            if (millionsUnderThousands)
                words.prepend(ScaleOf(n));
            continue;
        }
        words.prepend(GroupWords(g[0], g[1], g[2], ScaleOf(n)));
    }
    return words;
}

QString FoldBlanks(QString text)
{
    text = text.trimmed();
    text.replace(QStringLiteral(u"    "), QStringLiteral(u" "));
    text.replace(QStringLiteral(u"   "), QStringLiteral(u" "));
    text.replace(QStringLiteral(u"  "), QStringLiteral(u" "));
    return text;
}

} // namespace

QString EnglishAmount(double amount)
{
    if (!std::isfinite(amount))
        throw std::invalid_argument("EnglishAmount: the amount is not a number");
    const bool negative = amount < 0;
    DecimalText rounded = RoundedDigits(std::fabs(amount));

    int cents = CentsOf(rounded.fraction);
    if (cents == 100) {
        rounded.whole = IncrementDecimal(rounded.whole);
        cents = 0;
    }
    if (rounded.whole.size() > MaxIntegerDigits)
        throw std::out_of_range("EnglishAmount: more than 18 integer digits");

    QString centWords;
    if (cents != 0) {
        const QString c = QStringLiteral(u"%1").arg(cents, 3, 10, QChar(u'0'));
        centWords = GroupWords(c[0], c[1], c[2], QString());
        if (centWords.trimmed().isEmpty())
            centWords.clear();
        else
            centWords.prepend(QString::fromUtf16(AndCents));
    }

    QString words = FoldBlanks(u' ' + IntegerWords(rounded.whole) + centWords);
    if (negative && !words.isEmpty())
        words.prepend(QStringLiteral(u"MINUS "));
    return words;
}

} // namespace kx
