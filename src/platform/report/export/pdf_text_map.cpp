#include "platform/report/export/pdf_text_map.h"

#include "platform/report/render/page_renderer.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

namespace kx::report {

namespace {

QString Normalized(char32_t c) { return QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC); }

// The drawn character that a map target stands for, or the target itself.
QString Resolve(const QString& target, const TextMap& map, const QHash<QString, char32_t>& byForm)
{
    const QList<uint> ucs = target.toUcs4();
    if (ucs.size() != 1 || map.drawn.contains(ucs[0]))
        return target;
    const char32_t c = ucs[0];
    char32_t found = map.drawnFor.value(c);
    // A font other than the one looked up may have drawn it; the same compatibility form is
    // then the best guess.
    if (auto same = byForm.constFind(Normalized(c)); !found && same != byForm.constEnd())
        found = *same;
    if (found)
        return QString::fromUcs4(&found, 1);
    // Radicals that were never drawn as such still read better as their ideograph.
    if (c >= 0x2F00 && c <= 0x2FDF)
        return Normalized(c);
    return target;
}

// For one font, each glyph's lowest code point in the Basic Multilingual Plane: the name the
// PDF writer gives the glyph. Kept per font face for the process.
const QHash<quint32, char32_t>& WriterNames(const QRawFont& font)
{
    static QHash<QString, QHash<quint32, char32_t>> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(font.familyName(), font.styleName())
                            .arg(font.weight())
                            .arg(int(font.style()));
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QString all;
    all.reserve(0x10000);
    for (char32_t u = 1; u < 0x10000; ++u)
        if (u < 0xD800 || u > 0xDFFF)
            all += QChar(char16_t(u));
    const QList<quint32> glyphs = font.glyphIndexesForString(all);
    QHash<quint32, char32_t> names;
    for (qsizetype i = 0; i < glyphs.size() && i < all.size(); ++i)
        if (glyphs[i] != 0 && !names.contains(glyphs[i]))
            names.insert(glyphs[i], all[i].unicode());
    return *cache.insert(key, names);
}

// The fonts a text is drawn in: the font's own face first, then the fallback faces that the
// layout picks for characters the face lacks.
QList<QRawFont> FacesOf(const QString& characters, const QFont& font)
{
    const QFont layoutFont = LayoutFont(font);
    QList<QRawFont> faces = {QRawFont::fromFont(layoutFont)};
    QTextLayout layout(characters, layoutFont);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const bool known = std::any_of(faces.begin(), faces.end(), [&face](const QRawFont& f) {
            return f.familyName() == face.familyName() && f.styleName() == face.styleName();
        });
        if (face.isValid() && !known)
            faces << face;
    }
    return faces;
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

TextMap TextMapOf(const QList<QPair<QString, QFont>>& texts)
{
    // Characters by face; the size does not change which glyph a character gets.
    QHash<QString, QPair<QFont, QSet<char32_t>>> byFont;
    TextMap map;
    for (const auto& [text, font] : texts) {
        QFont face = font;
        face.setPointSize(12);
        auto& entry = byFont[face.key()];
        entry.first = face;
        for (uint c : text.toUcs4()) {
            entry.second.insert(c);
            map.drawn.insert(c);
        }
    }
    for (const auto& [font, characters] : byFont) {
        QString all;
        for (char32_t c : characters)
            all += QString::fromUcs4(&c, 1);
        const QList<QRawFont> faces = FacesOf(all, font);
        for (char32_t c : characters) {
            const QString one = QString::fromUcs4(&c, 1);
            for (const QRawFont& face : faces) {
                if (!face.supportsCharacter(c))
                    continue;
                const QList<quint32> glyph = face.glyphIndexesForString(one);
                const char32_t name = glyph.isEmpty() ? 0 : WriterNames(face).value(glyph.front());
                if (name && name != c && !map.drawn.contains(name))
                    map.drawnFor.insert(name, c);
                break;
            }
        }
    }
    return map;
}

bool NeedsTextMapFix(const TextMap& map) { return !map.drawnFor.isEmpty(); }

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
    return QStringLiteral("%1<%2> <%3> [%4]")
        .arg(match.captured(1), match.captured(2), match.captured(3), targets.join(QLatin1Char(' ')));
}

QString FixLine(const QString& line, int sources, const TextMap& map, const QHash<QString, char32_t>& byForm,
                bool& changed)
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
        const QString resolved = Resolve(target, map, byForm);
        if (resolved == target)
            continue;
        fixed += spelled.mid(copied, token.capturedStart() - copied) + QString::fromLatin1(ToHex(resolved));
        copied = token.capturedEnd();
        changed = true;
    }
    return copied ? fixed + spelled.mid(copied) : line;
}

} // namespace

QByteArray FixToUnicodeCMap(const QByteArray& cmap, const TextMap& map)
{
    QHash<QString, char32_t> byForm;
    for (char32_t c : map.drawn)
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
            line = FixLine(line, sources, map, byForm, changed);
        out += text.mid(copied, match.capturedStart(2) - copied) + lines.join(QLatin1Char('\n'));
        copied = match.capturedEnd(2);
    }
    if (!changed)
        return cmap;
    out += text.mid(copied);
    return out.toLatin1();
}

} // namespace kx::report
