/*
 * Decides whether a memo can go into a spreadsheet as a real number or date, and translates
 * display formats into cell formats. A value is exported as such only if its type fits and the
 * shown text agrees with it; otherwise the result is empty and the text is to be kept. The format
 * translators double as tests, since an empty result means that the pattern has no counterpart.
 */
#include "platform/report/export/excel_number_format.h"

#include "platform/format/date_time_format.h"

#include <QRegularExpression>

namespace kx::report {

namespace {

QString Decimals(int count)
{
    return count > 0 ? QLatin1Char('.') + QString(count, QLatin1Char('0')) : QString();
}

// The groups are leading text, width, precision, conversion letter and trailing text; flags and
// width are dropped. "%2.2n kg" gives #,##0.00" kg".
std::optional<QString> PrintfFormat(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(.*?)%[-+ #0]*(\\d*)(?:\\.(\\d+))?([dDnNfFgGeEmM])(.*)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // -1 marks a missing precision, so that "%n" gets two decimals while "%.0n" gets none.
    const int precision = match.captured(3).isEmpty() ? -1 : match.captured(3).toInt();
    QString number;
    switch (match.captured(4).at(0).toLower().unicode()) {
    case 'd':
        number = QStringLiteral("0");
        break;
    case 'n':
        number = QStringLiteral("#,##0") + Decimals(precision < 0 ? 2 : precision);
        break;
    case 'm':
        number = QStringLiteral("#,##0") + Decimals(precision < 0 ? 2 : precision);
        break;
    case 'f':
        number = QStringLiteral("0") + Decimals(precision < 0 ? 2 : precision);
        break;
    case 'e':
        number = QStringLiteral("0") + Decimals(precision < 0 ? 2 : precision) + QStringLiteral("E+00");
        break;
    default:
        number = QStringLiteral("General");
        break;
    }
    // Text around the number stays as quoted literal text.
    auto literal = [](const QString& s) {
        // Double quotes inside the text are removed, as they would end the literal early.
        return s.isEmpty() ? s : QLatin1Char('"') + QString(s).remove(QLatin1Char('"')) + QLatin1Char('"');
    };
    // With text around it, a general number is written with up to ten optional decimals instead.
    if (number == QLatin1String("General") && (!match.captured(1).isEmpty() || !match.captured(5).isEmpty()))
        number = QStringLiteral("0.##########");
    return literal(match.captured(1)) + number + literal(match.captured(5));
}

// Float patterns share their syntax with spreadsheets; only single-quoted literals differ.
QString FloatPattern(const QString& text)
{
    QString out;
    bool inSingle = false;
    for (QChar c : text) {
        if (c == QLatin1Char('\'')) {
            inSingle = !inSingle;
            out += QLatin1Char('"');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::optional<QString> ExcelNumberFormat(const DisplayFormat& format)
{
    if (format.kind != FormatKind::Number)
        return std::nullopt;
    const QString text = format.formatString.trimmed();
    if (text.isEmpty())
        return QStringLiteral("General");
    // Must come before the test for 0 and #, because a printf format such as "%.0n" contains a 0
    // too.
    if (text.contains(QLatin1Char('%')))
        return PrintfFormat(text);
    if (text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('0')))
        return FloatPattern(text);
    return std::nullopt;
}

std::optional<double> ExportedNumber(const PreparedMemo& memo)
{
    bool numeric = false;
    // The stored type decides, not whether the value converts: a string "123" would convert to a
    // number but has to stay text.
    switch (memo.value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        numeric = true;
        break;
    default:
        break;
    }
    if (!numeric)
        return std::nullopt;
    const double value = memo.value.toDouble();
    // The memo must show nothing but the number: "合計: 1,234.50" keeps its words as text.
    static const QRegularExpression numberLike(
        QStringLiteral("^[-+(]?\\s*[$]?\\s*[0-9][0-9,. ]*([eE][-+]?[0-9]+)?\\s*[)%]?$"));
    // What is returned is the stored value, not the rounded one on the page: 1234.567 shown as
    // "1,234.57" exports 1234.567.
    if (ExcelNumberFormat(memo.format) && numberLike.match(memo.text.trimmed()).hasMatch())
        return value;
    // Without a numeric format the memo must show the bare number, or its text is kept.
    if (memo.text.trimmed() == memo.value.toString())
        return value;
    return std::nullopt;
}

std::optional<QString> ExcelDateFormat(const QString& pattern)
{
    // The listed parts must cover the whole pattern, so one foreign letter, as in "eee/mm/dd",
    // refuses it.
    static const QRegularExpression plain(QStringLiteral("^(yyyy|yy|mm|m|dd|d|hh|h|nn|n|ss|s|[/:. -])+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (pattern.isEmpty() || !plain.match(pattern).hasMatch())
        return std::nullopt;
    // Both read "m" after an hour as minutes; only the minute letter differs.
    return pattern.toLower().replace(QLatin1Char('n'), QLatin1Char('m'));
}

std::optional<ExportedDate> ExportedDateTime(const PreparedMemo& memo)
{
    QDateTime value;
    if (memo.value.typeId() == QMetaType::QDate)
        value = QDateTime(memo.value.toDate(), QTime(0, 0));
    else if (memo.value.typeId() == QMetaType::QDateTime)
        value = memo.value.toDateTime();
    // Catches both an invalid date and a value of another type, which left the variable unset.
    if (!value.isValid())
        return std::nullopt;
    const QString shown = memo.text.trimmed();
    QStringList patterns;
    // The memo's own pattern is tried first, then the common ones. 14:30 on 5 March 2024 shown as
    // "2024/03/05 14:30" fails the first two of these and matches the third.
    if (memo.format.kind == FormatKind::DateTime && !memo.format.formatString.isEmpty())
        patterns << memo.format.formatString;
    patterns << QStringLiteral("yyyy/mm/dd") << QStringLiteral("yyyy/mm/dd hh:nn:ss")
             << QStringLiteral("yyyy/mm/dd hh:nn");
    for (const QString& pattern : patterns) {
        const std::optional<QString> excel = ExcelDateFormat(pattern);
        // The comparison uses the report's pattern, not the translated one, in which minutes are
        // no longer written as "n".
        if (excel && kx::format::FormatDateTime(pattern, value) == shown)
            return ExportedDate{value, *excel};
    }
    return std::nullopt;
}

} // namespace kx::report
