#pragma once
// The change document's JSON: an ordered tree (pairs keep the order they were added in), the
// compact writer whose only escape is \" inside strings, and a lenient reader that also takes
// raw control characters inside strings, as stored documents hold them.
#include <QString>
#include <QStringList>

#include <vector>

namespace kx {

class JsonNode {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    JsonNode() = default;
    static JsonNode Null() { return JsonNode(); }
    static JsonNode Bool(bool value);
    // text: a number as it is to be written ("12.5", "1E20").
    static JsonNode Number(const QString& text);
    static JsonNode Integer(qint64 value);
    static JsonNode String(const QString& value);
    static JsonNode Array();
    static JsonNode Object();

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // The text of a string, the written text of a number, "true"/"false"; empty for others.
    const QString& Text() const { return text_; }
    bool AsBool() const { return flag_; }

    // Arrays and objects.
    int Count() const { return int(values_.size()); }
    const JsonNode& At(int index) const { return values_[size_t(index)]; }
    JsonNode& At(int index) { return values_[size_t(index)]; }
    void Append(JsonNode value) { values_.push_back(std::move(value)); }

    // Objects: names in the order added.
    const QStringList& Names() const { return names_; }
    void Add(const QString& name, JsonNode value);
    // The value of the first pair named name, or null when there is none.
    const JsonNode* Find(const QString& name) const;
    bool Has(const QString& name) const { return Find(name) != nullptr; }

private:
    Kind kind_ = Kind::Null;
    QString text_;
    bool flag_ = false;
    QStringList names_;
    std::vector<JsonNode> values_;
};

// Compact text: no white space, strings with only the double quote escaped (\").
QString WriteJson(const JsonNode& node);

// Reads a document written by WriteJson or any plain JSON; raw control characters inside
// strings are taken as they stand. Throws kx::Error on a malformed text.
JsonNode ReadJson(const QString& text);

} // namespace kx
