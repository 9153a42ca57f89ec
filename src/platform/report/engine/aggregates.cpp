/*
 * Accumulates values one at a time and gives the result on demand: Add updates only what the kind
 * needs, Value reads it without changing anything, and Clear starts a new run with the same kind.
 */
#include "platform/report/engine/aggregates.h"

#include "platform/format/value_conversion.h"

#include <QDateTime>
#include <cmath>

namespace kx::report {

namespace {

// Numbers compare as numbers, dates as dates, anything else as text.
bool Less(const QVariant& a, const QVariant& b)
{
    // As numbers 9 comes before 10; as text it would not.
    const auto na = format::ToNumber(a), nb = format::ToNumber(b);
    if (na && nb)
        return na->ToDouble() < nb->ToDouble();
    if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate) {
        const auto da = format::ToDateTime(a), db = format::ToDateTime(b);
        if (da && db)
            return *da < *db;
    }
    return format::PlainText(a) < format::PlainText(b);
}

QVariant Whole(double value)
{
    // A sum of 12.0 is returned as the integer 12, while 12.5 stays a double. The limit lies below
    // 2^53, where doubles still hold every integer exactly.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9e15)
        return qlonglong(value);
    return value;
}

} // namespace

void Aggregate::Clear()
{
    sum = 0;
    count = 0;
    min = QVariant();
    max = QVariant();
}

void Aggregate::Add(const QVariant& value)
{
    // Counts every call, nulls included, so it must come before the null test.
    if (kind == AggregateKind::Count) {
        ++count;
        return;
    }
    // Null values are left out, as a database's aggregates do.
    if (value.isNull() || !value.isValid())
        return;
    ++count;
    switch (kind) {
    case AggregateKind::Sum:
    case AggregateKind::Avg:
        if (const auto n = format::ToNumber(value))
            sum += n->ToDouble();
        break;
    case AggregateKind::Min:
        // A null min means no value so far.
        if (min.isNull() || Less(value, min))
            min = value;
        break;
    case AggregateKind::Max:
        if (max.isNull() || Less(max, value))
            max = value;
        break;
    case AggregateKind::Count:
        break;
    }
}

QVariant Aggregate::Value() const
{
    switch (kind) {
    case AggregateKind::Sum:
        return Whole(sum);
    case AggregateKind::Count:
        return qlonglong(count);
    case AggregateKind::Avg:
        // 10, null and 20 give 30 / 2 = 15; without values the answer is 0.
        return count == 0 ? QVariant(0) : QVariant(sum / double(count));
    case AggregateKind::Min:
        return min;
    case AggregateKind::Max:
        return max;
    }
    return {};
}

} // namespace kx::report
