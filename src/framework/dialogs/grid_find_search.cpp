/*
 * Tests field values against a key and walks a dataset's records with that test. FindMatcher
 * prepares the key once, as text, number or date-time, so that the work per record stays small.
 * GridSearch first ends any pending edit, then builds the matcher and loops inside a SearchScope,
 * which silences scroll handlers and controls. The one state kept between searches is the last key
 * found: it decides whether FindNext starts on the current record or on the one beside it.
 */
#include "framework/dialogs/grid_find_search.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/field_format.h"
#include "platform/data/field_value.h"
#include "platform/format/decimal.h"
#include "platform/format/value_conversion.h"

#include <cmath>

namespace kx {

namespace {

using format::Decimal;

// The type is looked up once and then compared for each row, which is cheaper than looking it up
// by name.
const QMetaType& DecimalType()
{
    static const QMetaType type = QMetaType::fromType<Decimal>();
    return type;
}

const QMetaType& TextType()
{
    static const QMetaType type = QMetaType::fromType<QString>();
    return type;
}

// A row's value of the field, read in place when the dataset holds it.
const QVariant& ValueAt(const Dataset& dataset, int recNo, const Field& field, QVariant& scratch)
{
    // The result refers either to the dataset's own value or to scratch, so it holds only until
    // the row changes or scratch is filled again.
    if (const QVariant* stored = dataset.StoredValue(recNo, field))
        return *stored;
    scratch = dataset.RecordValue(recNo, field);
    return scratch;
}

// Needs only operator<. Two values of which neither is less count as equal, so callers must keep
// NaN out.
template <typename T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Null equals nothing, so with no last key a search starts on the current record. Types must match
// exactly: an integer 5 and a Decimal 5 count as different keys, and the search does not move on.
bool KeysEqual(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull() || a.metaType() != b.metaType())
        return false;
    if (a.metaType() == DecimalType())
        return *static_cast<const Decimal*>(a.constData()) == *static_cast<const Decimal*>(b.constData());
    return a == b;
}

// The key written as the field writes its own values, so "LA" finds it in the field's text.
QString KeyTextFor(const Field& field, const QVariant& key)
{
    if (key.isNull())
        return {};
    // A typed text is taken as it stands, even for a number or date field. Other keys go through
    // the field's type first; one that does not convert is still searched for by its plain text.
    if (key.metaType().id() == QMetaType::QString)
        return key.toString();
    if (const auto converted = field_value::Convert(field.DataType(), key))
        return field_format::EditText(field.DataType(), *converted);
    return format::PlainText(key);
}

// While a search walks the rows: the scroll handlers are out and the controls asleep
// (unless the caller had already put them to sleep); everything comes back on every path.
class SearchScope {
public:
    // Moving a handler out does not promise to leave the dataset's one empty, so both are also set
    // to nullptr. disabled_ records whether this scope did the disabling, so that a caller's own
    // DisableControls stays in force afterwards.
    explicit SearchScope(Dataset& dataset)
        : dataset_(dataset), before_(std::move(dataset.BeforeScroll)), after_(std::move(dataset.AfterScroll)),
          disabled_(!dataset.ControlsDisabled())
    {
        dataset_.BeforeScroll = nullptr;
        dataset_.AfterScroll = nullptr;
        if (disabled_)
            dataset_.DisableControls();
    }
    // The handlers are put back before the controls wake, so whatever EnableControls sets off
    // finds them in place.
    ~SearchScope()
    {
        dataset_.BeforeScroll = std::move(before_);
        dataset_.AfterScroll = std::move(after_);
        if (disabled_)
            dataset_.EnableControls();
    }
    // A copy would put the handlers back and enable the controls a second time.
    SearchScope(const SearchScope&) = delete;
    SearchScope& operator=(const SearchScope&) = delete;

private:
    Dataset& dataset_;
    Dataset::Event before_;
    Dataset::Event after_;
    bool disabled_;
};

} // namespace

FindKind FindKindOf(const Field& field)
{
    switch (field.DataType()) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return FindKind::DateTime;
    case FieldType::Integer:
        return FindKind::Integer;
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::Currency:
        return FindKind::Number;
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
        return FindKind::Text;
    // These two types cannot be searched. With no default label, the compiler can warn when a new
    // field type is not handled here.
    case FieldType::Boolean:
    case FieldType::Blob:
        break;
    }
    return FindKind::None;
}

// Keeps a reference to the field, so the matcher must not outlive it. A method other than "LA",
// ">" and "<" counts as equal.
FindMatcher::FindMatcher(const Field& field, const QString& method, const QVariant& key)
    : field_(field), kind_(FindKindOf(field)), key_(key), keyText_(KeyTextFor(field, key))
{
    if (method == u"LA")
        op_ = Op::Contains;
    else if (method == u">")
        op_ = Op::Greater;
    else if (method == u"<")
        op_ = Op::Less;
    else
        op_ = Op::Equal;
    if (kind_ == FindKind::Number || kind_ == FindKind::Integer) {
        if (const auto n = format::ToNumber(key)) {
            keyDouble_ = n->ToDouble();
            keyWhole_ = n->isInteger;
            keyInteger_ = n->integer;
            // A whole number held as a fraction type is also kept as an integer: 5.0 becomes 5,
            // while 5.5 stays a double. The limit 9.2e18 lies below 2^63, about 9.223e18, so the
            // cast cannot overflow.
            if (!keyWhole_ && std::isfinite(keyDouble_) && keyDouble_ == std::floor(keyDouble_)
                && std::fabs(keyDouble_) < 9.2e18) {
                keyWhole_ = true;
                keyInteger_ = qint64(keyDouble_);
            }
        } else {
            // keyText_ is kept, so "LA" can still look for such a key in the numbers' texts.
            key_ = QVariant(); // a key that is no number matches no number
        }
    } else if (kind_ == FindKind::DateTime) {
        // Stays empty when the key is no date-time; Compare then refuses every value.
        keyDateTime_ = format::ToDateTime(key);
    }
}

QString FindMatcher::TextOf(const QVariant& value) const
{
    if (value.metaType().id() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    return field_format::EditText(field_.DataType(), value);
}

bool FindMatcher::Matches(const QVariant& value) const
{
    // Comes before the test of key_, which may have been nulled while its text is still wanted.
    // The empty text must be refused here, because a string contains the empty string and every
    // text row would match.
    if (op_ == Op::Contains) {
        // The common search, kept lean: a text row is read in place.
        if (keyText_.isEmpty())
            return false;
        // A null text needs no test of its own: it reads as empty and cannot contain a key that is
        // not empty.
        if (value.metaType() == TextType())
            return static_cast<const QString*>(value.constData())->contains(keyText_);
        return !value.isNull() && TextOf(value).contains(keyText_);
    }
    if (key_.isNull() || value.isNull())
        return false;
    // order tells where the value stands against the key: value 7 with key 5 gives 1, which ">"
    // accepts.
    int order = 0;
    if (!Compare(value, order))
        return false;
    switch (op_) {
    case Op::Greater:
        return order > 0;
    case Op::Less:
        return order < 0;
    default:
        return order == 0;
    }
}

bool FindMatcher::Compare(const QVariant& value, int& order) const
{
    switch (kind_) {
    case FindKind::Number:
    case FindKind::Integer:
        return CompareNumber(value, order);
    case FindKind::DateTime: {
        const auto a = format::ToDateTime(value);
        if (!a || !keyDateTime_)
            return false;
        order = Order(*a, *keyDateTime_);
        return true;
    }
    default:
        // Texts compare by character code, not by language rules or as numbers: "10" comes before
        // "9". The result may be any negative or positive number, so only its sign counts.
        order = TextOf(value).compare(keyText_);
        return true;
    }
}

// Takes the most exact way open to both sides: Decimals directly, whole numbers as 64-bit
// integers, the rest as doubles. Doubles come last because above 2^53 they cannot tell neighbours
// apart: 9007199254740993 would equal 9007199254740992.
bool FindMatcher::CompareNumber(const QVariant& value, int& order) const
{
    const QMetaType type = value.metaType();
    if (type == DecimalType() && key_.metaType() == DecimalType()) {
        order = static_cast<const Decimal*>(value.constData())
                    ->Compare(*static_cast<const Decimal*>(key_.constData()));
        return true;
    }
    const auto n = format::ToNumber(value);
    if (!n)
        return false;
    if (n->isInteger && keyWhole_) {
        order = Order(n->integer, keyInteger_);
        return true;
    }
    const double d = n->ToDouble();
    // Order would report NaN as equal to any number, since neither is less.
    if (std::isnan(d) || std::isnan(keyDouble_))
        return false;
    order = Order(d, keyDouble_);
    return true;
}

bool GridSearch::FindNext(Dataset& dataset, const Field& field, const QString& method, const QVariant& key,
                          bool down)
{
    // Ends the edit before the count and the current record are read, as posting may change both.
    dataset.CheckBrowseMode();
    const FindMatcher matcher(field, method, key);
    const int step = down ? 1 : -1;
    int found = 0;
    {
        SearchScope scope(dataset);
        const int count = dataset.RecordCount();
        const int current = dataset.RecNo();
        if (current >= 1) {
            // With the cursor on 4 of 10 a new key tests 4 to 10; if 6 matches, the same key then
            // tests 7 to 10. The key alone decides this, even if the cursor was moved in between.
            // An empty dataset has no current record and is not searched.
            for (int r = KeysEqual(key, lastKey_) ? current + step : current; r >= 1 && r <= count;
                 r += step) {
                if (matcher.Matches(dataset.RecordValue(r, field))) {
                    found = r;
                    break;
                }
            }
        }
        if (found > 0)
            dataset.SetRecNo(found);
    }
    // After a failed search the key is forgotten, so repeating it tests the current record again
    // and can find the hit the cursor stands on.
    lastKey_ = found > 0 ? key : QVariant();
    return found > 0;
}

std::vector<FindHit> GridSearch::FindAll(Dataset& dataset, const Field& field, const QString& method,
                                         const QVariant& key, const FindProgress& progress)
{
    dataset.CheckBrowseMode();
    const FindMatcher matcher(field, method, key);
    std::vector<FindHit> hits;
    {
        SearchScope scope(dataset);
        const int count = dataset.RecordCount();
        QVariant scratch;
        for (int r = 1; r <= count; ++r) {
            // Reports before the record is tested, first at record 4096, so a smaller dataset
            // gives no report. The callback runs while the handlers are out and the controls
            // disabled.
            if (progress && r % FindProgressStep == 0)
                progress(r, count);
            const QVariant& value = ValueAt(dataset, r, field, scratch);
            if (matcher.Matches(value))
                hits.push_back({r, matcher.TextOf(value)});
        }
    }
    // Hits leave the last key as it was: finding all does not count as having found the key for
    // FindNext.
    if (hits.empty())
        lastKey_ = QVariant();
    return hits;
}

} // namespace kx
