#pragma once
// Building blocks for the SQL texts the framework writes: string literals, and the pieces of
// a where clause (joined conditions, LIKE or equality tests, IN lists of allowed values).
#include <QString>
#include <QStringList>

namespace kx {

// N'...' literal, every apostrophe doubled. Empty text gives N''.
QString QuotedN(const QString& text);
// '...' literal, every apostrophe doubled. Empty text gives ''.
QString Quoted(const QString& text);

// left op right; an empty side yields the other side alone.
QString JoinCond(const QString& left, const QString& op, const QString& right);

// field like N'..' or field=N'..'. mode "R" matches the value at the start (value%), "L" at
// the end (%value), any other non-empty mode anywhere (%value%); a value that already holds
// "%" is taken as the pattern. A non-empty prefix (e.g. "and") goes in front with a blank on
// either side.
QString LikeCond(const QString& field, const QString& value, const QString& mode, const QString& prefix = {});

// The two lists of values a module may restrict its look-ups to. This program fills neither;
// a module that restricts its user sets them once after start-up.
enum class RestrictionList { Primary, Secondary };

// Replaces the values of a list; an empty list lifts the restriction.
void SetRestrictionList(RestrictionList list, const QStringList& values);
QStringList RestrictionValues(RestrictionList list);

// "(N'a',N'b')" of the list's values, or empty when the list is empty.
QString RestrictionListText(RestrictionList list);

// field in (N'a',N'b') against the primary or the secondary list, with prefix + " " in front
// when a prefix is given. Empty when the list is empty, so callers can JoinCond it as is.
QString InCond(const QString& field, const QString& prefix = {});
QString InCondSecondary(const QString& field, const QString& prefix = {});

} // namespace kx
