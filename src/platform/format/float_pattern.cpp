/*
 * Formats a number by a pattern in three steps: the pattern is split into sections, the one chosen
 * by the value's sign is parsed into tokens, and Render walks the tokens to write the text.
 * Rounding depends on the section's decimals, so only Render can tell that a value became zero.
 * FormatFloat then discards that text and renders a true zero with the section meant for it.
 * Patterns are parsed anew on each call, and no state is kept between calls.
 */
#include "platform/format/float_pattern.h"

#include "platform/format/float_text.h"

#include <cmath>
#include <vector>

namespace kx::format {

namespace {

enum class TokenKind { Literal, IntegerDigit, Point, FractionDigit, Exponent };

// One step of the output. An Exponent token stands for the letter, sign and digits together, whose
// details are in the Section.
struct Token {
    TokenKind kind;
    int index = 0; // placeholder number within its part
    QString text; // literal text
};

// A parsed section: the tokens in pattern order plus the counts Render needs before it writes the
// first of them.
struct Section {
    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    // Integer places from the first '0' to the point, all of them filled: "#,##0" has four
    // placeholders and a minimum of 1, "0##" has 3.
    int minInteger = 0;
    int maxDecimals = 0;
    // Reaches to the last '0' after the point, so "0.0#0#" has 3 here and 4 in maxDecimals.
    int minDecimals = 0;
    bool thousands = false;
    bool scientific = false;
    QChar exponentLetter;
    bool exponentSign = false;
    int exponentDigits = 0;
};

// Splits at ';' outside quotes; only three sections mean anything.
std::vector<QStringView> SplitSections(QStringView pattern)
{
    std::vector<QStringView> sections;
    qsizetype start = 0;
    // Holds the mark that opened the quoted text; only the same mark closes it, so the other kind
    // may stand inside.
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.push_back(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even when empty, so the result has at least one section and FormatFloat
    // may read sections[0] unchecked.
    sections.push_back(pattern.mid(start));
    if (sections.size() > 3)
        sections.resize(3);
    return sections;
}

void AddLiteral(Section& s, const QString& text)
{
    if (!s.tokens.empty() && s.tokens.back().kind == TokenKind::Literal)
        s.tokens.back().text += text;
    else
        s.tokens.push_back({TokenKind::Literal, 0, text});
}

Section ParseSection(QStringView text)
{
    Section s;
    int firstZero = -1;
    bool point = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            // A quote without an end takes the rest of the section as literal text.
            const qsizetype stop = end < 0 ? text.size() : end;
            AddLiteral(s, text.mid(i + 1, stop - i - 1).toString());
            i = stop + 1;
            continue;
        }
        // After the exponent, '0', '#', '.' and ',' lose their meaning and are copied.
        if (s.scientific) {
            AddLiteral(s, QString(c));
        } else if (c == u'0' || c == u'#') {
            if (point) {
                ++s.maxDecimals;
                if (c == u'0')
                    s.minDecimals = s.maxDecimals;
                s.tokens.push_back({TokenKind::FractionDigit, s.maxDecimals - 1, {}});
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = s.integerPlaceholders;
                s.tokens.push_back({TokenKind::IntegerDigit, s.integerPlaceholders++, {}});
            }
        } else if (c == u'.') {
            // Only the first point is the decimal point; later ones are dropped.
            if (!point)
                s.tokens.push_back({TokenKind::Point, 0, {}});
            point = true;
        } else if (c == u',') {
            s.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < text.size()
                   && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            // Reached only with a sign after the letter; an "E" without one is literal text. A
            // fifth '0' after the sign is no longer part of the exponent and becomes a literal.
            s.scientific = true;
            s.exponentLetter = c;
            s.exponentSign = text[i + 1] == u'+';
            i += 2;
            while (i < text.size() && text[i] == u'0' && s.exponentDigits < 4) {
                ++s.exponentDigits;
                ++i;
            }
            s.tokens.push_back({TokenKind::Exponent, 0, {}});
            continue;
        } else {
            AddLiteral(s, QString(c));
        }
        ++i;
    }
    s.minInteger = firstZero < 0 ? 0 : s.integerPlaceholders - firstZero;
    return s;
}

// Lays out the magnitude of value in the section; zero tells whether it rounded to nothing.
QString Render(const Section& sec, DecimalDigits d, const FormatSettings& settings, bool& zero)
{
    // Only the magnitude is laid out here; FormatFloat puts the minus sign in front.
    d.negative = false;
    const int places = sec.integerPlaceholders;
    int exponent = 0;
    if (sec.scientific && !d.IsZero()) {
        // Shifts the point so that the digits fill the integer placeholders. 1234.5 in "0.00E+00"
        // gets exponent 4 - 1 = 3 and pointPos 1, rounds to 1.23 and shows as 1.23E+03.
        exponent = d.pointPos - places;
        d.pointPos = places;
        d.RoundToDecimals(sec.maxDecimals);
        if (d.pointPos > places) { // 9.99 became 10.0
            // Without this step the carry would leave one integer digit more than the pattern has
            // places.
            exponent += d.pointPos - places;
            d.pointPos = places;
        }
    } else {
        d.RoundToDecimals(sec.maxDecimals);
    }
    zero = d.IsZero();

    std::string integer = d.IntegerDigits();
    if (int(integer.size()) < sec.minInteger)
        integer.insert(0, size_t(sec.minInteger) - integer.size(), '0');
    std::string fraction = d.FractionDigits(sec.maxDecimals);
    // Drops zeros that only '#' places asked for: 7.5 in "0.00##" goes from "5000" to "50".
    while (int(fraction.size()) > sec.minDecimals && fraction.back() == '0')
        fraction.pop_back();

    const bool group = sec.thousands && !sec.scientific;
    const int length = int(integer.size());
    QString out;
    // Writes the integer digits from "from" up to but not including "to". A number shorter than
    // the placeholders gives negative positions, which write nothing. Separators depend on the
    // distance from the right end of the whole number, not on the placeholder: 1234567 in "#,##0"
    // writes "1,234," at the first one and 5, 6 and 7 at the others.
    auto emitInteger = [&](int from, int to) {
        for (int i = qMax(from, 0); i < to; ++i) {
            out += QChar::fromLatin1(integer[size_t(i)]);
            const int fromRight = length - 1 - i;
            if (group && fromRight > 0 && fromRight % 3 == 0)
                out += settings.thousandSeparator;
        }
    };
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case TokenKind::Literal:
            out += t.text;
            break;
        case TokenKind::IntegerDigit:
            // The first placeholder also takes every digit the pattern has no room for.
            if (t.index == 0)
                emitInteger(0, length - places + 1);
            else
                emitInteger(length - places + t.index, length - places + t.index + 1);
            break;
        case TokenKind::Point:
            // A pattern such as ".00" has no placeholder to carry the integer digits, so they go
            // before the point: 12.5 gives 12.50.
            if (places == 0)
                emitInteger(0, length);
            // With no fraction digits left the point is omitted, so 3 in "0.##" is "3" and not
            // "3.".
            if (!fraction.empty())
                out += settings.decimalSeparator;
            break;
        case TokenKind::FractionDigit:
            if (t.index < int(fraction.size()))
                out += QChar::fromLatin1(fraction[size_t(t.index)]);
            break;
        case TokenKind::Exponent:
            out += sec.exponentLetter;
            if (exponent < 0)
                out += u'-';
            else if (sec.exponentSign)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(sec.exponentDigits, u'0');
            break;
        }
    }
    return out;
}

} // namespace

QString FormatFloat(const QString& pattern, const DecimalDigits& value, const FormatSettings& settings)
{
    const std::vector<QStringView> sections = SplitSections(pattern);
    // An empty first section decides alone, even if the pattern has other sections.
    if (sections[0].isEmpty())
        return GeneralText(value, 15, 0, settings);

    bool zero = true;
    if (!value.IsZero()) {
        const bool ownNegative = value.negative && sections.size() > 1 && !sections[1].isEmpty();
        // The sign goes before the whole text, literals included: -1.5 in "$0.00" gives -$1.50. In
        // "0.00;(0.00);Zero", -1.5 gives (1.50), while -0.001 rounds to zero, so its text is
        // dropped and "Zero" is shown.
        const QString text = Render(ParseSection(sections[ownNegative ? 1 : 0]), value, settings, zero);
        if (!zero)
            return value.negative && !ownNegative ? u'-' + text : text;
    }
    // Zero falls back on the first section, not on the negative one, even when a negative value
    // rounded to it.
    const bool zeroSection = sections.size() > 2 && !sections[2].isEmpty();
    return Render(ParseSection(sections[zeroSection ? 2 : 0]), DecimalDigits{}, settings, zero);
}

QString FormatFloat(const QString& pattern, double value, const FormatSettings& settings)
{
    // Must come before FromDouble, which needs a finite value. The pattern has no effect on these
    // texts.
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return FormatFloat(pattern, DecimalDigits::FromDouble(value), settings);
}

} // namespace kx::format
