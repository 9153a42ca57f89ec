/*
 * Does the arithmetic behind the number functions of report scripts and puts them in the function
 * map under the names the scripts call. Rounding works on decimal digits written out as text, and
 * the h.mm conversions on whole ten-thousandths held in 64 bits, so that binary fractions do not
 * tip a result. Work times are cut from, and built into, a text of three parts. Input the
 * conversions refuse gives 0 or an empty text, while Rounded hands back unchanged what it does not
 * round. Nothing is kept between calls.
 */
#include "framework/reports/report_number_functions.h"

#include "framework/core/english_amount.h"
#include "platform/format/float_pattern.h"
#include "platform/format/value_conversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx {

namespace {

constexpr double kCurrencyScale = 10000;
// Beyond this a currency value does not fit in its 64-bit count of ten-thousandths.
constexpr double kCurrencyLimit = 922337203685477.0;

// Adds one unit to the last digit of a string of decimal digits.
QString IncrementDigits(QString digits)
{
    // Carries through trailing nines: 1299 becomes 1300. When the loop runs out, as for 999, the
    // zeros get a leading 1 and the text is one digit longer.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

std::optional<qint64> ToCurrency(double value)
{
    // Tested before llround, which has no defined result for NaN or for a value outside 64 bits.
    if (!std::isfinite(value) || std::fabs(value) > kCurrencyLimit)
        return std::nullopt;
    return std::llround(value * kCurrencyScale);
}

// The units may carry a fraction after a division, as in MinToHM; it is rounded away to keep four
// decimals.
double FromCurrency(double units) { return std::round(units) / kCurrencyScale; }

// A whole number of the text, or nothing.
std::optional<qint64> WholeNumber(const QString& text)
{
    const std::optional<format::NumericValue> n = format::ToNumber(text.trimmed());
    if (!n || !n->isInteger)
        return std::nullopt;
    return n->integer;
}

QString FmtFloat(const QString& cFmt, double nV)
{
    if (nV == 0)
        return {};
    return format::FormatFloat(cFmt, nV);
}

QString GetEnglisNum(double iNum)
{
    try {
        return EnglishAmount(iNum);
    } catch (const std::exception&) {
        // No words for NaN, infinities or more than 18 digits: an empty text, as every failed
        // conversion of the report functions gives.
        return {};
    }
}

} // namespace

double Rounded(double nV, int nDec, const QString& cRnd)
{
    // Ten decimals are written below, so nDec stays under 10 to leave at least one digit that can
    // decide.
    if (nV == 0 || nDec < 0 || nDec >= 10 || !std::isfinite(nV))
        return nV;
    if (cRnd != u"1" && cRnd != u"2" && cRnd != u"3")
        return nV;
    // Works on the magnitude; the sign returns at the end. For 2.345, two decimals and "1", the
    // text is 2.3450000000, kept is 234, dropped starts with 5, and 235 becomes 2.35.
    const QString text = QString::number(std::fabs(nV), 'f', 10);
    const qsizetype point = text.indexOf(u'.');
    const QString whole = text.left(point);
    const QString decimals = text.mid(point + 1);
    QString kept = whole + decimals.left(nDec);
    const QString dropped = decimals.mid(nDec);
    bool away = false;
    if (cRnd == u"1")
        away = !dropped.isEmpty() && dropped[0] >= u'5';
    else if (cRnd == u"2")
        away = std::any_of(dropped.begin(), dropped.end(), [](QChar c) { return c != u'0'; });
    if (away)
        kept = IncrementDigits(kept);
    // Counted from the end, because a carry may have lengthened kept: 9.96 to one decimal goes
    // from 99 to 100 and is split as 10.0.
    const qsizetype wholeDigits = kept.size() - nDec;
    const QString result = nDec == 0 ? kept : kept.left(wholeDigits) + u'.' + kept.mid(wholeDigits);
    const double magnitude = result.toDouble();
    return nV < 0 ? -magnitude : magnitude;
}

double HMToMin(double nHM)
{
    const std::optional<qint64> units = ToCurrency(nHM);
    if (!units)
        return 0;
    // 1.30 is 13000 units: 1 hour and 3000 left, so 600000 + 300000 units, which is 90 minutes.
    // Both parts keep the sign of a negative value.
    const qint64 hours = *units / qint64(kCurrencyScale);
    const qint64 minutes = *units % qint64(kCurrencyScale); // hundredths of an hour are minutes
    return FromCurrency(double(hours) * 60 * kCurrencyScale + double(minutes) * 100);
}

double MinToHM(double nMin)
{
    const std::optional<qint64> units = ToCurrency(nMin);
    if (!units)
        return 0;
    // The reverse of HMToMin: 90 minutes are 900000 units, which is 1 hour and 300000 left; that
    // rest divided by 100 makes 3000 units, so 1.30.
    const qint64 perHour = 60 * qint64(kCurrencyScale);
    const qint64 hours = *units / perHour;
    const qint64 rest = *units % perHour;
    return FromCurrency(double(hours) * kCurrencyScale + double(rest) / 100);
}

double Tim_To_Seconds(const QString& cTIM2)
{
    // Parts are taken by position and the separators are not looked at: 001:30:15.500 gives 3600 +
    // 1800 + 15.5 = 5415.5.
    const std::optional<qint64> hours = WholeNumber(cTIM2.mid(0, 3));
    const std::optional<qint64> minutes = WholeNumber(cTIM2.mid(4, 2));
    const std::optional<format::NumericValue> seconds = format::ToNumber(cTIM2.mid(7, 6).trimmed());
    if (!hours || !minutes || !seconds || !seconds->IsFinite())
        return 0;
    return double(*hours) * 3600 + double(*minutes) * 60 + seconds->ToDouble();
}

QString Seconds_To_Tim(double nTIM1)
{
    if (!std::isfinite(nTIM1) || std::fabs(nTIM1) > 1e15)
        return {};
    // 3661.5 gives 1 hour, 1 minute and 1.5 seconds, written 001:01:01.500.
    const double hours = std::trunc(nTIM1 / 3600);
    const double minutes = std::trunc((nTIM1 - hours * 3600) / 60);
    const double seconds = nTIM1 - hours * 3600 - minutes * 60;
    return format::FormatFloat(QStringLiteral("000"), hours) + u':'
        + format::FormatFloat(QStringLiteral("00"), minutes) + u':'
        + format::FormatFloat(QStringLiteral("00.000"), seconds);
}

void AddNumberFunctions(ReportFunctionMap& map)
{
    AddReportFunction(map, QStringLiteral("Rounded"), [](ReportFunctionHost&, const QVariantList& a) {
        // A script may leave out the third argument and then gets rounding half away from zero.
        return QVariant(
            Rounded(ArgNumber(a, 0), ArgInt(a, 1), a.size() > 2 ? ArgText(a, 2) : QStringLiteral("1")));
    });
    AddReportFunction(map, QStringLiteral("FmtFloat"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(FmtFloat(ArgText(a, 0), ArgNumber(a, 1)));
    });
    AddReportFunction(map, QStringLiteral("HMToMin"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(HMToMin(ArgNumber(a, 0)));
    });
    AddReportFunction(map, QStringLiteral("MinToHM"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(MinToHM(ArgNumber(a, 0)));
    });
    AddReportFunction(map, QStringLiteral("Tim_To_Seconds"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(Tim_To_Seconds(ArgText(a, 0)));
    });
    AddReportFunction(map, QStringLiteral("Seconds_To_Tim"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(Seconds_To_Tim(ArgNumber(a, 0)));
    });
    AddReportFunction(map, QStringLiteral("GetEnglisNum"), [](ReportFunctionHost&, const QVariantList& a) {
        return QVariant(GetEnglisNum(ArgNumber(a, 0)));
    });
}

} // namespace kx
