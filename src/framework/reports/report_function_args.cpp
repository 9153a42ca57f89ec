/*
 * Turns the loosely typed arguments of a script call into plain C++ values and builds the two
 * results that need a fixed form. The readers fetch by position with QVariantList::value, which
 * gives an invalid QVariant past the end, so a call with fewer arguments needs no size check.
 */
#include "framework/reports/report_function_args.h"

#include "platform/format/value_conversion.h"

#include <QDateTime>
#include <cmath>

namespace kx {

void AddReportFunction(ReportFunctionMap& map, const QString& name, ReportFunctionImpl impl)
{
    // Inserting a name a second time replaces its earlier implementation.
    map.insert(name.toUpper(), std::move(impl));
}

QString ArgText(const QVariantList& params, int index)
{
    const QVariant value = params.value(index);
    return format::IsNullValue(value) ? QString() : format::PlainText(value);
}

double ArgNumber(const QVariantList& params, int index)
{
    const std::optional<format::NumericValue> n = format::ToNumber(params.value(index));
    return n ? n->ToDouble() : 0.0;
}

int ArgInt(const QVariantList& params, int index)
{
    // Truncating before the range check lets 2147483647.9 pass as 2147483647, and -1.7 becomes -1.
    // The check must precede the cast, because converting a double outside int's range is
    // undefined; such values, NaN and infinities read as 0.
    const double n = std::trunc(ArgNumber(params, index));
    if (!std::isfinite(n) || std::fabs(n) > 2147483647.0)
        return 0;
    return int(n);
}

bool ArgBool(const QVariantList& params, int index)
{
    return format::ToBoolean(params.value(index)).value_or(false);
}

std::optional<QDate> ArgDate(const QVariantList& params, int index)
{
    const QVariant value = params.value(index);
    if (format::IsNullValue(value))
        return std::nullopt;
    const std::optional<QDateTime> moment = format::ToDateTime(value);
    if (!moment || !moment->date().isValid())
        return std::nullopt;
    return moment->date();
}

QVariant DateResult(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

// A valid variant holding nullptr, unlike the invalid QVariant() that procedures return.
QVariant NullResult() { return QVariant(QMetaType::fromType<std::nullptr_t>()); }

} // namespace kx
