/*
 * Turns a value into text in two stages: the format's kind picks a formatter, and a formatter that
 * cannot handle the value returns nullopt, upon which FormatValue falls back to plain text. An
 * engaged but empty string is a real result and is shown as such. The shorter overloads only
 * prepare the settings and end in the same function.
 */
#include "platform/report/display_format.h"

#include "platform/format/date_time_format.h"
#include "platform/format/float_pattern.h"
#include "platform/format/format_settings.h"
#include "platform/format/printf_format.h"
#include "platform/format/value_conversion.h"

namespace kx::report {

namespace {

// "#,##0.00" and "0.0" are float patterns and "%.2f" is not. A pattern without any '%' also counts
// as one, since printf would have nothing to fill in.
bool IsFloatPattern(const QString& pattern)
{
    return pattern.contains(u'#') || pattern.startsWith(u'0') || !pattern.contains(u'%');
}

std::optional<QString> NumberText(const QVariant& value, const QString& pattern,
                                  const format::FormatSettings& s)
{
    if (!IsFloatPattern(pattern))
        return format::FormatPrintf(pattern, value, s);
    const std::optional<format::NumericValue> n = format::ToNumber(value);
    if (!n)
        return std::nullopt;
    // Infinity and NaN have no decimal digits to pass on, so they go through as a double.
    if (!n->IsFinite())
        return format::FormatFloat(pattern, n->real, s);
    return format::FormatFloat(pattern, n->Digits(), s);
}

std::optional<QString> BooleanText(const QVariant& value, const QString& pattern)
{
    const std::optional<bool> b = format::ToBoolean(value);
    if (!b)
        return std::nullopt;
    // The comma takes precedence: "Yes;No" splits at the semicolon, but with a comma anywhere the
    // semicolon is ordinary text.
    qsizetype split = pattern.indexOf(u',');
    if (split < 0)
        split = pattern.indexOf(u';');
    // "Paid" alone gives "Paid" for true and an empty text for false, not the plain-text fallback.
    if (split < 0) // one text only: shown for true
        return *b ? pattern : QString();
    return *b ? pattern.left(split) : pattern.mid(split + 1);
}

std::optional<QString> Formatted(const QVariant& value, const DisplayFormat& format,
                                 const format::FormatSettings& s)
{
    switch (format.kind) {
    case FormatKind::Number:
        return NumberText(value, format.formatString, s);
    case FormatKind::DateTime: {
        const std::optional<QDateTime> dt = format::ToDateTime(value);
        if (!dt)
            return std::nullopt;
        return format::FormatDateTime(format.formatString, *dt, s);
    }
    case FormatKind::Boolean:
        return BooleanText(value, format.formatString);
    case FormatKind::Text:
        if (format.formatString.contains(u'%'))
            return format::FormatPrintf(format.formatString, value, s);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString FormatValue(const QVariant& value, const DisplayFormat& format,
                    const format::FormatSettings& settings)
{
    // Tested first, so null never reaches a formatter.
    if (format::IsNullValue(value))
        return {};
    if (format.formatString.isEmpty())
        return format::PlainText(value, settings);
    if (std::optional<QString> text = Formatted(value, format, settings))
        return *std::move(text);
    return format::PlainText(value, settings);
}

QString FormatValue(const QVariant& value, const DisplayFormat& format)
{
    return FormatValue(value, format, format::DefaultFormatSettings());
}

QString FormatValue(const QVariant& value, const DisplayFormat& format, const QString& decimalSeparator,
                    const QString& thousandSeparator)
{
    // Works on a copy, so the shared defaults keep their separators.
    format::FormatSettings settings = format::DefaultFormatSettings();
    settings.decimalSeparator = decimalSeparator;
    settings.thousandSeparator = thousandSeparator;
    return FormatValue(value, format, settings);
}

} // namespace kx::report
