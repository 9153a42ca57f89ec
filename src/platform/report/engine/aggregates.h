#pragma once
// Totals of memo expressions: SUM, COUNT, AVG, MIN and MAX over the records a data band prints.
// The preparation feeds every printed record of the counted band and resets each total when
// the part of the report it belongs to starts again (its group, its data band's run, its page).
#include "platform/report/engine/expression_translator.h"

#include <QVariant>
#include <vector>

namespace kx::report {

class Band;

// When a total starts again from zero.
enum class AggregateReset {
    Report, // report summary or title, and running totals (flag 2)
    Page, // page header or footer: page totals
    Group, // group header or footer: the group's total
    DataRun // anything else: each run of the counted band (a detail's rows of one master)
};

struct Aggregate {
    AggregateKind kind = AggregateKind::Sum;
    int argument = -1; // expression id; -1 for COUNT
    const Band* dataBand = nullptr; // whose records are counted
    const Band* owner = nullptr; // the band holding the expression
    AggregateReset reset = AggregateReset::DataRun;
    bool countInvisible = false; // flag 1: records of a hidden band count too

    double sum = 0;
    qint64 count = 0;
    QVariant min, max;

    void Clear();
    void Add(const QVariant& value);
    // The total so far: 0 for an empty SUM/COUNT/AVG, null for an empty MIN/MAX.
    QVariant Value() const;
};

} // namespace kx::report
