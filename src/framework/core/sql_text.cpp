/*
 * Builds SQL fragments as plain text and keeps two process-wide lists of permitted values. Values
 * pass through the quoting functions on their way into a condition, whereas field names, operators
 * and prefixes are inserted exactly as given. The IN conditions read the lists at the moment of
 * the call.
 */
#include "framework/core/sql_text.h"

#include <array>

namespace kx {

namespace {

// Doubling keeps an apostrophe inside the literal: QuotedN turns it's into N'it''s'.
QString DoubledApostrophes(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral(u"''"));
    return out;
}

std::array<QStringList, 2>& Lists()
{
    static std::array<QStringList, 2> lists;
    return lists;
}

QStringList& ListOf(RestrictionList list) { return Lists()[list == RestrictionList::Primary ? 0 : 1]; }

QString InCondOf(RestrictionList list, const QString& field, const QString& prefix)
{
    const QString values = RestrictionListText(list);
    // Without values there must be no condition at all, since "in ()" is not valid SQL.
    if (values.isEmpty())
        return {};
    QString cond = field + QStringLiteral(u" in ") + values;
    if (!prefix.isEmpty())
        cond.prepend(prefix + u' ');
    return cond;
}

} // namespace

QString QuotedN(const QString& text) { return QStringLiteral(u"N'") + DoubledApostrophes(text) + u'\''; }

QString Quoted(const QString& text) { return u'\'' + DoubledApostrophes(text) + u'\''; }

QString JoinCond(const QString& left, const QString& op, const QString& right)
{
    // Both sides empty gives an empty text, so conditions can be chained from an empty start
    // without a stray operator.
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    return left + u' ' + op + u' ' + right;
}

QString LikeCond(const QString& field, const QString& value, const QString& mode, const QString& prefix)
{
    QString cond;
    const bool hasWildcard = value.contains(u'%');
    // For value ab, mode R gives like N'ab%', mode L gives like N'%ab', and an empty mode gives
    // =N'ab'. A value such as a%b uses LIKE even with an empty mode.
    if (!mode.isEmpty() || hasWildcard) {
        QString pattern = value;
        // A value that brings its own wildcard is the user's pattern; the mode is ignored.
        if (!hasWildcard) {
            if (mode != QStringLiteral(u"R") && !pattern.startsWith(u'%'))
                pattern.prepend(u'%');
            // With an empty value and a mode that matches anywhere, the "%" just put in front is
            // also the end, so the pattern stays "%".
            if (mode != QStringLiteral(u"L") && !pattern.endsWith(u'%'))
                pattern.append(u'%');
        }
        cond = field + QStringLiteral(u" like ") + QuotedN(pattern);
    } else {
        cond = field + u'=' + QuotedN(value);
    }
    // Unlike InCondOf, this also puts a blank before the prefix, so the result can be appended
    // directly to existing SQL.
    if (!prefix.isEmpty())
        cond = u' ' + prefix + u' ' + cond;
    return cond;
}

void SetRestrictionList(RestrictionList list, const QStringList& values) { ListOf(list) = values; }

QStringList RestrictionValues(RestrictionList list) { return ListOf(list); }

QString RestrictionListText(RestrictionList list)
{
    const QStringList& values = ListOf(list);
    if (values.isEmpty())
        return {};
    // Every value becomes a literal: the lists may come from user data.
    QStringList literals;
    literals.reserve(values.size());
    for (const QString& value : values)
        literals << QuotedN(value);
    return u'(' + literals.join(u',') + u')';
}

QString InCond(const QString& field, const QString& prefix)
{
    return InCondOf(RestrictionList::Primary, field, prefix);
}

QString InCondSecondary(const QString& field, const QString& prefix)
{
    return InCondOf(RestrictionList::Secondary, field, prefix);
}

} // namespace kx
