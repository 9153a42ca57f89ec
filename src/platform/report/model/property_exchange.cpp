/*
 * Turns typed properties into named texts and back. A caller creates an exchange for one
 * direction, runs an object's Exchange() over it, then takes Attributes() after writing or calls
 * CheckAllRead() after reading. The Prop overloads supply the conversions for their type, while
 * the shared private template handles defaults and reaches the list through Put and Take. Flags
 * does this itself, as one text sets several switches. The attribute list is the output in one
 * direction and the input in the other.
 */
#include "platform/report/model/property_exchange.h"

#include <cmath>

namespace kx::report {

PropertyExchange PropertyExchange::ForWriting() { return PropertyExchange(false); }

PropertyExchange PropertyExchange::ForListing()
{
    PropertyExchange x(false);
    x.listing_ = true;
    return x;
}

PropertyExchange PropertyExchange::ForReading(std::vector<Attribute> attributes)
{
    PropertyExchange x(true);
    x.attributes_ = std::move(attributes);
    // One mark per attribute, matched by index; Take sets it and CheckAllRead looks for those left
    // unset.
    x.taken_.assign(x.attributes_.size(), false);
    return x;
}

QString PropertyExchange::NumberText(double value)
{
    // Four decimals always give a point, where the removal of zeros stops: 0.26 goes from "0.2600"
    // to "0.26", and 100 from "100.0000" to "100." and then "100".
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0"; this makes it
    // read like a plain zero.
    if (text == u"-0")
        text = QStringLiteral(u"0");
    return text;
}

void PropertyExchange::Put(QStringView name, const QString& text, const QString& expected)
{
    attributes_.push_back({name.toString(), text, expected});
}

const QString* PropertyExchange::Take(QStringView name)
{
    // The first attribute of that name is taken. A duplicate stays unmarked, so CheckAllRead
    // reports it.
    for (size_t i = 0; i < attributes_.size(); ++i) {
        if (attributes_[i].name == name) {
            taken_[i] = true;
            // The pointer stays valid because nothing is added to the list while reading.
            return &attributes_[i].value;
        }
    }
    return nullptr;
}

void PropertyExchange::Fail(QStringView name, const QString& text, const QString& expected)
{
    throw PropertyError(
        QStringLiteral(u"屬性 %1 的值 \"%2\" 無效，應為 %3").arg(name.toString(), text, expected));
}

void PropertyExchange::CheckAllRead() const
{
    // Call this after the last property has been exchanged, or a valid attribute still waiting its
    // turn is reported as unknown.
    for (size_t i = 0; i < attributes_.size(); ++i)
        if (!taken_[i])
            throw PropertyError(QStringLiteral(u"未知的屬性 %1").arg(attributes_[i].name));
}

void PropertyExchange::Prop(QStringView name, QString& value, const QString& defaultValue)
{
    Exchange(
        name, value, defaultValue, [](const QString& v) { return v; },
        [](const QString& text, QString& out) {
            out = text;
            return true;
        },
        QString());
}

void PropertyExchange::Prop(QStringView name, double& value, double defaultValue)
{
    // Compared as written, so a value that rounds to the default is left out too.
    Exchange(
        name, value, defaultValue, &NumberText,
        [](const QString& text, double& out) {
            bool ok = false;
            const double parsed = text.toDouble(&ok);
            if (ok && std::isfinite(parsed))
                out = parsed;
            return ok && std::isfinite(parsed);
        },
        QStringLiteral(u"數字"));
}

void PropertyExchange::Prop(QStringView name, int& value, int defaultValue)
{
    Exchange(
        name, value, defaultValue, [](int v) { return QString::number(v); },
        [](const QString& text, int& out) {
            bool ok = false;
            const int parsed = text.toInt(&ok);
            if (ok)
                out = parsed;
            return ok;
        },
        QStringLiteral(u"整數"));
}

void PropertyExchange::Prop(QStringView name, bool& value, bool defaultValue)
{
    Exchange(
        name, value, defaultValue,
        [](bool v) { return v ? QStringLiteral(u"true") : QStringLiteral(u"false"); },
        [](const QString& text, bool& out) {
            // The match is exact: "True" and "1" are errors.
            if (text != u"true" && text != u"false")
                return false;
            out = text == u"true";
            return true;
        },
        QStringLiteral(u"true 或 false"));
}

namespace {

QString ColorText(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral(u"none");
    // Opaque black becomes "#000000", and red with alpha 128 becomes "#80ff0000".
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

bool ParseColor(const QString& text, QColor& color)
{
    if (text == u"none") {
        color = QColor();
        return true;
    }
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return false;
    bool ok = false;
    const uint value = QStringView(text).mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Six digits carry no alpha and give an opaque colour; with eight, the first two are the
    // alpha, so "#80ff0000" gets alpha 128.
    color = text.size() == 7 ? QColor::fromRgb(value | 0xff000000u) : QColor::fromRgba(value);
    return true;
}

} // namespace

void PropertyExchange::Prop(QStringView name, QColor& value, const QColor& defaultValue)
{
    Exchange(name, value, defaultValue, &ColorText, &ParseColor,
             QStringLiteral(u"#rrggbb、#aarrggbb 或 none"));
}

void PropertyExchange::Prop(QStringView name, QDateTime& value)
{
    // An invalid time is the default: its text is empty, so it is left out.
    Exchange(
        name, value, QDateTime(),
        [](const QDateTime& v) { return v.isValid() ? v.toString(Qt::ISODate) : QString(); },
        [](const QString& text, QDateTime& out) {
            // An empty text that is present fails here; only a missing attribute gives the invalid
            // default.
            const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
            if (parsed.isValid())
                out = parsed;
            return parsed.isValid();
        },
        QStringLiteral(u"ISO 8601 日期時間 (yyyy-MM-ddThh:mm:ss)"));
}

void PropertyExchange::Flags(QStringView name, std::initializer_list<std::pair<QStringView, bool*>> flags)
{
    if (!reading_) {
        QStringList set;
        for (const auto& [flagName, flag] : flags)
            if (*flag)
                set << flagName.toString();
        QStringList choices;
        for (const auto& flag : flags)
            choices << flag.first.toString();
        // With no switch on, the attribute is left out when writing but still listed for an
        // editor, together with the possible names.
        if (listing_ || !set.isEmpty())
            Put(name, set.join(u','),
                listing_ ? QStringLiteral(u"以逗號分隔的 ") + choices.join(u", ") : QString());
        return;
    }
    // All switches go off first, so a missing or empty attribute means none, and the tokens below
    // only turn switches on.
    for (const auto& flag : flags)
        *flag.second = false;
    const QString* text = Take(name);
    if (!text || text->isEmpty())
        return;
    // Tokens are not trimmed and empty ones are kept, so "left, top" fails on " top" and "left,"
    // on the empty end.
    for (const QString& token : text->split(u',')) {
        bool known = false;
        for (const auto& [flagName, flag] : flags) {
            if (token == flagName) {
                *flag = true;
                known = true;
            }
        }
        if (!known) {
            QStringList choices;
            for (const auto& flag : flags)
                choices << flag.first.toString();
            Fail(name, *text, QStringLiteral(u"以逗號分隔的 ") + choices.join(u", "));
        }
    }
}

} // namespace kx::report
