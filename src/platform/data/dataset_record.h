#pragma once
// Inside a Dataset: how one row is kept. One vector of values per row and nothing else unless
// the row was changed, so a hundred thousand rows stay cheap.
#include "platform/data/dataset.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace kx {

struct Dataset::Record {
    quint64 id = 0;
    int seq = 0; // position at the last load or commit, to put cancelled changes back in order
    UpdateStatus status = UpdateStatus::Unmodified;
    std::vector<QVariant> values; // one per data field, by slot
    std::unique_ptr<std::vector<QVariant>> original; // values as loaded, once modified
};

// A deleted row waits here until the updates are applied or cancelled.
struct Dataset::DeletedRecord {
    quint64 id = 0;
    int seq = 0;
    std::vector<QVariant> values; // as loaded: the keys of the DELETE come from here
};

// What fields read while OnCalcFields runs for one row, or while a grid reads one row's texts.
struct Dataset::CalcContext {
    int pos = -1;
    const std::vector<QVariant>* values = nullptr;
    std::vector<QVariant>* target = nullptr;
    const CalcContext* outer = nullptr;
    bool calculating = true; // calculated fields may be assigned
};

} // namespace kx
