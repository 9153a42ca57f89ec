/*
 * Builds, writes and parses the JSON tree of a change record. The static factories set a node's
 * kind and text, Add and Append fill containers, and WriteJson walks the finished tree recursively
 * into one string. ReadJson runs the other way: a Reader moves a single position through the text
 * and builds nodes with the same factories. The first malformed spot throws, so a caller gets a
 * whole tree or none.
 */
#include "framework/change_log/change_document.h"

#include "platform/base/error.h"

namespace kx {

JsonNode JsonNode::Bool(bool value)
{
    JsonNode node;
    node.kind_ = Kind::Bool;
    node.flag_ = value;
    // Write puts out the text of a Bool, not its flag, so both must be set together.
    node.text_ = value ? QStringLiteral("true") : QStringLiteral("false");
    return node;
}

// text is neither checked nor reformatted, and Write puts it out without quotes, so the caller
// must pass a valid JSON number. In return 12.50 keeps its last zero.
JsonNode JsonNode::Number(const QString& text)
{
    JsonNode node;
    node.kind_ = Kind::Number;
    node.text_ = text;
    return node;
}

JsonNode JsonNode::Integer(qint64 value) { return Number(QString::number(value)); }

JsonNode JsonNode::String(const QString& value)
{
    JsonNode node;
    node.kind_ = Kind::String;
    node.text_ = value;
    return node;
}

JsonNode JsonNode::Array()
{
    JsonNode node;
    node.kind_ = Kind::Array;
    return node;
}

JsonNode JsonNode::Object()
{
    JsonNode node;
    node.kind_ = Kind::Object;
    return node;
}

// names_ and values_ run in parallel: pair i is Names()[i] and At(i), so an object must be filled
// through Add and not Append. A repeated name is kept as a second pair.
void JsonNode::Add(const QString& name, JsonNode value)
{
    names_ << name;
    values_.push_back(std::move(value));
}

// Compares with case. The pointer refers into values_, so a later Add to this node can leave it
// dangling.
const JsonNode* JsonNode::Find(const QString& name) const
{
    const int index = names_.indexOf(name);
    return index < 0 ? nullptr : &values_[size_t(index)];
}

namespace {

// Counts containers inside each other: the outermost is entered at depth 0, so 512 nested arrays
// are read and the 513th raises an error.
constexpr int kMaxJsonDepth = 512;

void WriteString(const QString& text, QString& out)
{
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
}

// Recursion appends to the one buffer out. The comma goes before each child but the first, as in
// {"A":1,"B":null}; an empty container gives [] or {}.
void Write(const JsonNode& node, QString& out)
{
    switch (node.GetKind()) {
    case JsonNode::Kind::Null:
        out += QStringLiteral("null");
        break;
    case JsonNode::Kind::Bool:
    case JsonNode::Kind::Number:
        out += node.Text();
        break;
    case JsonNode::Kind::String:
        WriteString(node.Text(), out);
        break;
    case JsonNode::Kind::Array:
        out += QLatin1Char('[');
        for (int i = 0; i < node.Count(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            Write(node.At(i), out);
        }
        out += QLatin1Char(']');
        break;
    case JsonNode::Kind::Object:
        out += QLatin1Char('{');
        for (int i = 0; i < node.Count(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            WriteString(node.Names()[i], out);
            out += QLatin1Char(':');
            Write(node.At(i), out);
        }
        out += QLatin1Char('}');
        break;
    }
}

// Recursive descent over text_, which is held by reference and so must outlive the reader. pos_ is
// the next character not yet consumed.
class Reader {
public:
    explicit Reader(const QString& text) : text_(text) { }

    JsonNode Document()
    {
        JsonNode node = Value();
        SkipBlanks();
        if (pos_ != text_.size())
            Fail(QStringLiteral("trailing text"));
        return node;
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        throw Error(QStringLiteral(u"異動記錄的 JSON 格式錯誤 (%1, 位置 %2)").arg(what).arg(pos_));
    }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    bool Take(QChar c)
    {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(QChar c)
    {
        if (!Take(c))
            Fail(QStringLiteral("expected '%1'").arg(c));
    }

    // Matches a prefix without looking at what follows: nullx is taken as null, and the x then
    // fails at the caller's next check.
    bool Word(const QString& word)
    {
        if (QStringView(text_).mid(pos_).startsWith(word)) {
            pos_ += word.size();
            return true;
        }
        return false;
    }

    QString StringBody()
    {
        QString out;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (c == QLatin1Char('"'))
                return out;
            if (c != QLatin1Char('\\') || pos_ >= text_.size()) {
                out += c;
                continue;
            }
            const QChar e = text_[pos_++];
            switch (e.unicode()) {
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'b':
                out += QLatin1Char('\b');
                break;
            case 'f':
                out += QLatin1Char('\f');
                break;
            case 'u':
                if (pos_ + 4 <= text_.size()) {
                    bool ok = false;
                    const ushort code = QStringView(text_).mid(pos_, 4).toUShort(&ok, 16);
                    if (ok) {
                        out += QChar(code);
                        pos_ += 4;
                        break;
                    }
                }
                out += QStringLiteral("\\u");
                break;
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            default: // a lone backslash before any other character stays as written
                out += QLatin1Char('\\');
                out += e;
            }
        }
        Fail(QStringLiteral("unterminated string"));
    }

    JsonNode Value()
    {
        SkipBlanks();
        if (pos_ >= text_.size())
            Fail(QStringLiteral("unexpected end"));
        const QChar c = text_[pos_];
        // Each level of nesting is a level of recursion: a broken or hostile text must not
        // overflow the stack. Change documents nest four levels deep.
        if ((c == QLatin1Char('{') || c == QLatin1Char('[')) && depth_ >= kMaxJsonDepth)
            Fail(QStringLiteral("nested deeper than %1 levels").arg(kMaxJsonDepth));
        // The destructor takes the level back on return and on an exception, so siblings do not
        // add up.
        const DepthGuard guard(depth_);
        if (c == QLatin1Char('{')) {
            ++pos_;
            JsonNode object = JsonNode::Object();
            if (Take(QLatin1Char('}')))
                return object;
            do {
                Expect(QLatin1Char('"'));
                const QString name = StringBody();
                Expect(QLatin1Char(':'));
                object.Add(name, Value());
            } while (Take(QLatin1Char(',')));
            Expect(QLatin1Char('}'));
            return object;
        }
        if (c == QLatin1Char('[')) {
            ++pos_;
            JsonNode array = JsonNode::Array();
            if (Take(QLatin1Char(']')))
                return array;
            do
                array.Append(Value());
            while (Take(QLatin1Char(',')));
            Expect(QLatin1Char(']'));
            return array;
        }
        if (c == QLatin1Char('"')) {
            ++pos_;
            return JsonNode::String(StringBody());
        }
        if (Word(QStringLiteral("null")))
            return JsonNode::Null();
        if (Word(QStringLiteral("true")))
            return JsonNode::Bool(true);
        if (Word(QStringLiteral("false")))
            return JsonNode::Bool(false);
        // What is left must be a number. Its characters are collected, not converted, so no digits
        // are lost to rounding. An empty run means c starts no value, as with ] after a trailing
        // comma.
        const qsizetype start = pos_;
        while (pos_ < text_.size()
               && (text_[pos_].isDigit() || QStringLiteral("+-.eE").contains(text_[pos_])))
            ++pos_;
        if (pos_ == start)
            Fail(QStringLiteral("unexpected '%1'").arg(c));
        return JsonNode::Number(text_.mid(start, pos_ - start));
    }

    struct DepthGuard {
        explicit DepthGuard(int& depth) : depth_(++depth) { }
        ~DepthGuard() { --depth_; }
        int& depth_;
    };

    const QString& text_;
    qsizetype pos_ = 0;
    int depth_ = 0;
};

} // namespace

QString WriteJson(const JsonNode& node)
{
    QString out;
    Write(node, out);
    return out;
}

JsonNode ReadJson(const QString& text) { return Reader(text).Document(); }

} // namespace kx
