#pragma once
// The search behind the grid find dialog, on a Dataset in memory and without any window: which
// fields can be searched and how a record is tested, find next from the cursor up or down
// (moving on past the last key found), and find all into a list of hits.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace kx {

class Dataset;
class Field;

// How a field is searched: 0 none, 1 text, 2 number, 3 integer, 4 date-time.
enum class FindKind { None = 0, Text = 1, Number = 2, Integer = 3, DateTime = 4 };

FindKind FindKindOf(const Field& field);

// One comparison of a field's values with a key. Methods as the comparison list's values:
// "=", "LA" (the key's text occurs in the field's text, case-sensitive), ">" and "<". Numbers
// compare as numbers, dates as date-times, everything else as texts. A null key or a null
// value never matches, nor does "LA" with an empty key.
class FindMatcher {
public:
    FindMatcher(const Field& field, const QString& method, const QVariant& key);

    bool Matches(const QVariant& value) const;
    // The field's text for a value: what "LA" searches in and what a hit shows.
    QString TextOf(const QVariant& value) const;

private:
    enum class Op { Equal, Contains, Greater, Less };
    // <0, 0, >0; false when the value cannot be compared with the key.
    bool Compare(const QVariant& value, int& order) const;
    bool CompareNumber(const QVariant& value, int& order) const;

    const Field& field_;
    FindKind kind_;
    Op op_;
    QVariant key_;
    QString keyText_;
    double keyDouble_ = 0;
    bool keyWhole_ = false;
    qint64 keyInteger_ = 0;
    std::optional<QDateTime> keyDateTime_;
};

struct FindHit {
    int recNo = 0; // record number in the dataset
    QString text; // the field's text, in full
};

// Find all reports how far it got every FindProgressStep records.
using FindProgress = std::function<void(int done, int total)>;
inline constexpr int FindProgressStep = 4096;

// Keeps the last key found, so that searching again for the same key moves on.
class GridSearch {
public:
    // Pending input of a record being edited is posted first. From the current record (the
    // next one when key equals the last key found) towards the end, or the beginning when
    // down is false, the first match becomes the current record. The dataset's scroll
    // handlers do not run and its controls hear of the move once, at the end. Returns
    // whether a record matched; without a match the cursor stays and the last key is
    // forgotten.
    bool FindNext(Dataset& dataset, const Field& field, const QString& method, const QVariant& key,
                  bool down);

    // Every matching record from the first to the last; the cursor stays where it is. No
    // hits: the last key is forgotten.
    std::vector<FindHit> FindAll(Dataset& dataset, const Field& field, const QString& method,
                                 const QVariant& key, const FindProgress& progress = {});

    const QVariant& LastFoundKey() const { return lastKey_; }
    void ForgetKey() { lastKey_ = QVariant(); }

private:
    QVariant lastKey_;
};

} // namespace kx
