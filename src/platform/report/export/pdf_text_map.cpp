#include "platform/report/export/pdf_text_map.h"

#include <QHash>
#include <QRegularExpression>

namespace kx::report {

namespace {

// Characters that CJK fonts draw with the glyph of another character and that Unicode does not
// link by compatibility decomposition: CJK radical supplement forms, punctuation twins and a few
// ideograph variants. The key is the lower code point, the one the writer puts in the map.
const QHash<char32_t, QList<char32_t>>& GlyphTwins()
{
    static const QHash<char32_t, QList<char32_t>> twins = [] {
        QHash<char32_t, QList<char32_t>> map;
        const char32_t radicals[][2] = {
            {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E85, 0x4EBB}, {0x2E89, 0x5202}, {0x2E8B, 0x353E},
            {0x2E8E, 0x5140}, {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A},
            {0x2E94, 0x5F51}, {0x2E96, 0x5FC4}, {0x2E98, 0x624C}, {0x2E99, 0x6535}, {0x2E9E, 0x6B7A},
            {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA6, 0x4E2C},
            {0x2EA8, 0x72AD}, {0x2EAB, 0x7F52}, {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F},
            {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080}, {0x2EBF, 0x8279},
            {0x2EC0, 0x8279}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980}, {0x2EC5, 0x89C1}, {0x2EC8, 0x8BA0},
            {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66}, {0x2ECE, 0x8FB6}, {0x2ED0, 0x9485}, {0x2ED1, 0x9577},
            {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED6, 0x961D}, {0x2ED9, 0x97E6},
            {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE}, {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C},
            {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4},
            {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EEE, 0x9F7F}, {0x2EF0, 0x9F99},
            {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80},
        };
        for (const auto& pair : radicals)
            map[pair[0]] << pair[1];
        map[0x002D] = {0x2011, 0x00AD};
        map[0x007C] = {0xFFE8};
        map[0x00B7] = {0x2027, 0x30FB, 0x2022};
        map[0x02BB] = {0x2018};
        map[0x2012] = {0x2013};
        map[0x2022] = {0x2027};
        map[0x2026] = {0x22EF};
        map[0x2027] = {0x30FB};
        map[0x2035] = {0xFF40};
        map[0x2215] = {0xFF0F};
        map[0x27A1] = {0x2B95};
        map[0x2F3E] = {0x6237, 0x6238};
        map[0x301C] = {0xFF5E};
        map[0x3588] = {0x439B};
        map[0x363D] = {0x39B3};
        map[0x3ADA] = {0x66F6};
        map[0x3B35] = {0x80F6};
        map[0x3B3A] = {0x5E50};
        map[0x3B3B] = {0x4420};
        map[0x3BA3] = {0x69E9};
        map[0x58AB] = {0x58FF};
        map[0x670C] = {0x80A6};
        map[0x6710] = {0x80CA};
        map[0x6713] = {0x8101};
        for (char32_t k = 0; k < 10; ++k) {
            map[0x2460 + k] << 0x2780 + k;   // circled digits, two styles
            map[0x2776 + k] << 0x278A + k;
        }
        return map;
    }();
    return twins;
}

QString Normalized(char32_t c)
{
    return QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC);
}

// The drawn character that a map target stands for, or the target itself.
QString Resolve(const QString& target, const QSet<char32_t>& drawn, const QHash<QString, char32_t>& byForm)
{
    const QList<uint> ucs = target.toUcs4();
    if (ucs.size() != 1 || drawn.contains(ucs[0]))
        return target;
    const char32_t c = ucs[0];
    char32_t found = 0;
    for (char32_t twin : GlyphTwins().value(c))
        if (!found && drawn.contains(twin))
            found = twin;
    if (auto same = byForm.constFind(Normalized(c)); !found && same != byForm.constEnd())
        found = *same;
    if (found)
        return QString::fromUcs4(&found, 1);
    // Ligatures and radicals that were never drawn as such still read better decomposed.
    if ((c >= 0xFB00 && c <= 0xFB06) || (c >= 0x2F00 && c <= 0x2FDF))
        return Normalized(c);
    return target;
}

QString FromHex(QByteArrayView hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(QByteArray(hex.data() + i, 4).toUShort(nullptr, 16)));
    return text;
}

QByteArray ToHex(const QString& text)
{
    QByteArray hex = "<";
    for (QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).toUpper().rightJustified(4, '0');
    return hex + '>';
}

} // namespace

bool MayNeedTextMapFix(const QSet<char32_t>& drawn)
{
    static const QSet<char32_t> victims = [] {
        QSet<char32_t> set;
        for (const QList<char32_t>& twins : GlyphTwins())
            for (char32_t twin : twins)
                set.insert(twin);
        for (char32_t radical = 0x2F00; radical <= 0x2FD5; ++radical)
            for (uint c : Normalized(radical).toUcs4())
                set.insert(c);
        return set;
    }();
    for (char32_t c : drawn)
        if (victims.contains(c) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F))
            return true;
    return false;
}

QSet<char32_t> DrawnCharacters(const QStringList& texts)
{
    QSet<char32_t> drawn;
    for (const QString& text : texts)
        for (uint c : text.toUcs4())
            drawn.insert(c);
    return drawn;
}

namespace {

// A range with one start destination ("<0010> <0012> <0041>") counts up from it; it is spelt
// out as an array first so that one of its characters can change alone.
QString SpellOutRange(const QString& line)
{
    static const QRegularExpression scalarRange(
        QStringLiteral("^(\\s*)<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]{4})>\\s*$"));
    const QRegularExpressionMatch match = scalarRange.match(line);
    if (!match.hasMatch())
        return line;
    const uint first = match.captured(2).toUInt(nullptr, 16);
    const uint last = match.captured(3).toUInt(nullptr, 16);
    const uint start = match.captured(4).toUInt(nullptr, 16);
    if (last <= first || last - first > 0xFFFF)
        return line;
    QStringList targets;
    for (uint k = 0; k <= last - first; ++k)
        targets << QString::fromLatin1(ToHex(QString(QChar(char16_t(start + k)))));
    return QStringLiteral("%1<%2> <%3> [%4]").arg(match.captured(1), match.captured(2), match.captured(3),
                                                 targets.join(QLatin1Char(' ')));
}

QString FixLine(const QString& line, int sources, const QSet<char32_t>& drawn,
                const QHash<QString, char32_t>& byForm, bool& changed)
{
    static const QRegularExpression hexToken(QStringLiteral("<([0-9A-Fa-f]*)>"));
    const QString spelled = sources == 2 ? SpellOutRange(line) : line;
    QString fixed;
    qsizetype copied = 0;
    int index = 0;
    for (auto tokens = hexToken.globalMatch(spelled); tokens.hasNext(); ++index) {
        const QRegularExpressionMatch token = tokens.next();
        if (index < sources)
            continue;
        const QString target = FromHex(token.captured(1).toLatin1());
        const QString resolved = Resolve(target, drawn, byForm);
        if (resolved == target)
            continue;
        fixed += spelled.mid(copied, token.capturedStart() - copied) + QString::fromLatin1(ToHex(resolved));
        copied = token.capturedEnd();
        changed = true;
    }
    return copied ? fixed + spelled.mid(copied) : line;
}

} // namespace

QByteArray FixToUnicodeCMap(const QByteArray& cmap, const QSet<char32_t>& drawn)
{
    QHash<QString, char32_t> byForm;
    for (char32_t c : drawn)
        byForm.insert(Normalized(c), c);

    // Only destinations change: in "bfrange" entries every hex string after the first two of
    // an entry, in "bfchar" entries the second. Sources are glyph ids and stay as they are.
    static const QRegularExpression block(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(cmap);
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    for (auto blocks = block.globalMatch(text); blocks.hasNext();) {
        const QRegularExpressionMatch match = blocks.next();
        const int sources = match.captured(1) == QLatin1String("bfrange") ? 2 : 1;
        QStringList lines = match.captured(2).split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = FixLine(line, sources, drawn, byForm, changed);
        out += text.mid(copied, match.capturedStart(2) - copied) + lines.join(QLatin1Char('\n'));
        copied = match.capturedEnd(2);
    }
    if (!changed)
        return cmap;
    out += text.mid(copied);
    return out.toLatin1();
}

} // namespace kx::report
