#pragma once
// One list of an object's stored properties serves both directions: written, a property that
// holds its default is left out; read, a missing property takes its default and a value that
// does not parse is an error naming the property. Objects describe their properties once, in
// Exchange(), so saving and loading cannot drift apart.
#include "platform/base/error.h"
#include "platform/report/model/enum_names.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace kx::report {

struct Attribute {
    QString name;
    QString value;
    QString expected; // listing only: what a value may be ("true 或 false", an enum's names ...)
};

// A property value that cannot be read, or a property the object does not have.
class PropertyError : public Error {
public:
    using Error::Error;
};

class PropertyExchange {
public:
    static PropertyExchange ForWriting();
    static PropertyExchange ForReading(std::vector<Attribute> attributes);
    // Like writing, but every property is listed, defaults included, with what it may hold:
    // what a property editor shows.
    static PropertyExchange ForListing();

    bool Reading() const { return reading_; }

    void Prop(QStringView name, QString& value, const QString& defaultValue = {});
    void Prop(QStringView name, double& value, double defaultValue);
    void Prop(QStringView name, int& value, int defaultValue);
    void Prop(QStringView name, bool& value, bool defaultValue);
    // Colours as #rrggbb (#aarrggbb when not opaque); "none" for no colour.
    void Prop(QStringView name, QColor& value, const QColor& defaultValue);
    // ISO 8601 to the second; an invalid time is the default and is left out.
    void Prop(QStringView name, QDateTime& value);

    template <class E>
    requires std::is_enum_v<E>
    void Prop(QStringView name, E& value, E defaultValue)
    {
        Exchange(
            name, value, defaultValue, [](E v) { return EnumToText(v); },
            [](const QString& text, E& out) {
                const std::optional<E> parsed = EnumFromText<E>(text);
                if (parsed)
                    out = *parsed;
                return parsed.has_value();
            },
            EnumChoices<E>());
    }

    // A set of switches written as one list, e.g. frame="left,top"; all off by default.
    void Flags(QStringView name, std::initializer_list<std::pair<QStringView, bool*>> flags);

    // Written: the attributes in the order they were exchanged.
    const std::vector<Attribute>& Attributes() const { return attributes_; }
    // Read: throws for the first attribute that no property took.
    void CheckAllRead() const;

    // Number text as templates hold it: at most 4 decimals, no trailing zeros.
    static QString NumberText(double value);

private:
    explicit PropertyExchange(bool reading) : reading_(reading) { }
    void Put(QStringView name, const QString& text, const QString& expected = {});
    const QString* Take(QStringView name);
    [[noreturn]] static void Fail(QStringView name, const QString& text, const QString& expected);

    // Writing: the value's text unless it reads like the default's. Reading: the default when
    // the attribute is missing, else parse(text, value), which answers false for a bad text.
    template <class T, class ToText, class Parse>
    void Exchange(QStringView name, T& value, const T& defaultValue, ToText toText, Parse parse,
                  const QString& expected)
    {
        if (!reading_) {
            const QString text = toText(value);
            if (listing_ || text != toText(defaultValue))
                Put(name, text, listing_ ? expected : QString());
            return;
        }
        const QString* text = Take(name);
        if (!text) {
            value = defaultValue;
            return;
        }
        if (!parse(*text, value))
            Fail(name, *text, expected);
    }

    bool reading_;
    bool listing_ = false;
    std::vector<Attribute> attributes_;
    std::vector<bool> taken_;
};

} // namespace kx::report
