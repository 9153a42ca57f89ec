// Locate and Lookup: exact matches on one or several fields. A set of stored fields searched
// more than once gets a hash index, so comparing two row sets key by key stays linear.
#include "platform/data/dataset.h"
#include "platform/data/dataset_record.h"
#include "platform/data/field_value.h"

#include <algorithm>
#include <utility>

namespace kx {

class Dataset::LocateIndex {
public:
    int searches = 0;
    bool built = false;
    // (hash of the key values, row position), sorted: rows of one hash in row order.
    std::vector<std::pair<std::size_t, int>> entries;
};

namespace {

// Below this many rows a scan is as quick as building an index.
constexpr int kIndexThreshold = 64;

std::size_t Combine(std::size_t seed, std::size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

QString IndexKey(const QList<Field*>& fields)
{
    QString key;
    for (const Field* f : fields)
        key += f->FieldName().toLower() + u';';
    return key;
}

} // namespace

std::vector<QVariant> Dataset::SearchKeys(const QList<Field*>& fields, const QVariant& keyValues,
                                          bool& convertible) const
{
    // Only real lists count as several values: a text would read as a list of its characters.
    const int id = keyValues.metaType().id();
    const bool isList = id == QMetaType::QVariantList || id == QMetaType::QStringList;
    QVariantList values;
    if (!isList)
        values << keyValues;
    else if (fields.size() == 1 && keyValues.toList().size() == 1)
        values << keyValues.toList().first();
    else if (fields.size() == 1)
        values << keyValues;
    else
        values = keyValues.toList();
    if (values.size() != fields.size())
        throw DatasetError(Prefixed(
            QStringLiteral("%1 key fields but %2 key values").arg(fields.size()).arg(values.size())));
    std::vector<QVariant> keys;
    keys.reserve(size_t(fields.size()));
    convertible = true;
    for (int i = 0; i < fields.size(); ++i) {
        auto converted = field_value::Convert(fields[i]->DataType(), values[i]);
        if (!converted) {
            // A key that cannot be a value of the field matches no row.
            convertible = false;
            keys.emplace_back();
        } else {
            keys.push_back(std::move(*converted));
        }
    }
    return keys;
}

int Dataset::FindRow(const QList<Field*>& fields, const std::vector<QVariant>& keys) const
{
    const int pending = PendingRow();
    bool allData = true;
    for (const Field* f : fields)
        allData = allData && f->Kind() == FieldKind::Data;

    // Posted values of a row; calculated fields are worked out for it.
    std::vector<QVariant> calc;
    int calcPos = -1;
    auto valueAt = [&](int pos, const Field* f) -> QVariant {
        const Record& r = rows_[size_t(pos)];
        if (f->Kind() == FieldKind::Data)
            return r.values[size_t(f->slot_)];
        if (calcPos != pos) {
            Calculate(pos, r.values, calc);
            calcPos = pos;
        }
        return calc[size_t(f->slot_)];
    };
    auto matches = [&](int pos) {
        if (pos == pending)
            return false;
        if (allData) {
            const std::vector<QVariant>& values = rows_[size_t(pos)].values;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (!field_value::Same(fields[i]->DataType(), values[size_t(fields[i]->slot_)],
                                       keys[size_t(i)]))
                    return false;
            }
            return true;
        }
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (!field_value::Same(fields[i]->DataType(), valueAt(pos, fields[i]), keys[size_t(i)]))
                return false;
        }
        return true;
    };

    // Calculated values may depend on more than the row (a lookup's other dataset), so only
    // stored fields get an index.
    std::shared_ptr<LocateIndex> index;
    if (allData) {
        std::shared_ptr<LocateIndex>& slot = locateIndexes_[IndexKey(fields)];
        if (!slot)
            slot = std::make_shared<LocateIndex>();
        index = slot;
    }
    if (index && !index->built && ++index->searches >= 2 && Count() >= kIndexThreshold) {
        index->entries.reserve(size_t(Count()));
        for (int pos = 0; pos < Count(); ++pos) {
            if (pos == pending)
                continue;
            std::size_t h = 0;
            for (const Field* f : fields)
                h = Combine(h, field_value::Hash(f->DataType(), rows_[size_t(pos)].values[size_t(f->slot_)]));
            index->entries.emplace_back(h, pos);
        }
        std::sort(index->entries.begin(), index->entries.end());
        index->built = true;
    }
    if (index && index->built) {
        std::size_t h = 0;
        for (qsizetype i = 0; i < fields.size(); ++i)
            h = Combine(h, field_value::Hash(fields[i]->DataType(), keys[size_t(i)]));
        auto it = std::lower_bound(index->entries.begin(), index->entries.end(), std::make_pair(h, -1));
        for (; it != index->entries.end() && it->first == h; ++it) {
            if (matches(it->second))
                return it->second;
        }
        return -1;
    }
    for (int pos = 0; pos < Count(); ++pos) {
        if (matches(pos))
            return pos;
    }
    return -1;
}

bool Dataset::Locate(const QString& keyFields, const QVariant& keyValues)
{
    CheckActive();
    CheckBrowseMode();
    const QList<Field*> fields = FieldList(keyFields);
    bool convertible = true;
    const std::vector<QVariant> keys = SearchKeys(fields, keyValues, convertible);
    Fire(BeforeScroll);
    const int pos = convertible ? FindRow(fields, keys) : -1;
    if (pos < 0)
        return false;
    ScrollTo(pos);
    Fire(AfterScroll);
    return true;
}

QVariant Dataset::Lookup(const QString& keyFields, const QVariant& keyValues,
                         const QString& resultFields) const
{
    if (!Active())
        return {};
    const QList<Field*> fields = FieldList(keyFields);
    const QList<Field*> results = FieldList(resultFields);
    bool convertible = true;
    const std::vector<QVariant> keys = SearchKeys(fields, keyValues, convertible);
    const int pos = convertible ? FindRow(fields, keys) : -1;
    if (pos < 0)
        return {};
    if (results.size() == 1)
        return RowValue(pos, *results.first());
    QVariantList values;
    for (const Field* f : results)
        values << RowValue(pos, *f);
    return values;
}

} // namespace kx
