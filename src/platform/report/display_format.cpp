#include "platform/report/display_format.h"

#include "platform/report/formats.h"

namespace kx::report {

namespace {

bool IsFloatPattern(const QString& pattern)
{
    return pattern.contains(u'#') || pattern.startsWith(u'0') || !pattern.contains(u'%');
}

std::optional<QString> NumberText(const QVariant& value, const QString& pattern, const FormatSettings& s)
{
    if (!IsFloatPattern(pattern))
        return FormatPrintf(pattern, value, s);
    const std::optional<NumericValue> n = ToNumber(value);
    if (!n)
        return std::nullopt;
    if (!n->IsFinite())
        return FormatFloat(pattern, n->real, s);
    return FormatFloat(pattern, n->Digits(), s);
}

std::optional<QString> BooleanText(const QVariant& value, const QString& pattern)
{
    const std::optional<bool> b = ToBoolean(value);
    if (!b)
        return std::nullopt;
    qsizetype split = pattern.indexOf(u',');
    if (split < 0)
        split = pattern.indexOf(u';');
    if (split < 0) // one text only: shown for true
        return *b ? pattern : QString();
    return *b ? pattern.left(split) : pattern.mid(split + 1);
}

std::optional<QString> Formatted(const QVariant& value, const DisplayFormat& format, const FormatSettings& s)
{
    switch (format.kind) {
    case FormatKind::Number:
        return NumberText(value, format.formatString, s);
    case FormatKind::DateTime: {
        const std::optional<QDateTime> dt = ToDateTime(value);
        if (!dt)
            return std::nullopt;
        return FormatDateTime(format.formatString, *dt, s);
    }
    case FormatKind::Boolean:
        return BooleanText(value, format.formatString);
    case FormatKind::Text:
        if (format.formatString.contains(u'%'))
            return FormatPrintf(format.formatString, value, s);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString FormatValue(const QVariant& value, const DisplayFormat& format, const FormatSettings& settings)
{
    if (IsNullValue(value))
        return {};
    if (format.formatString.isEmpty())
        return PlainText(value, settings);
    if (std::optional<QString> text = Formatted(value, format, settings))
        return *std::move(text);
    return PlainText(value, settings);
}

QString FormatValue(const QVariant& value, const DisplayFormat& format)
{
    return FormatValue(value, format, DefaultFormatSettings());
}

QString FormatValue(const QVariant& value, const DisplayFormat& format, const QString& decimalSeparator,
                    const QString& thousandSeparator)
{
    FormatSettings settings = DefaultFormatSettings();
    settings.decimalSeparator = decimalSeparator;
    settings.thousandSeparator = thousandSeparator;
    return FormatValue(value, format, settings);
}

} // namespace kx::report
