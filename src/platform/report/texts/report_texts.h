#pragma once
// The report engine's own texts (captions of its dialogs and preview, its messages), kept by key
// in sets per language. Traditional Chinese ("zh-TW") is the shipped set and the current one;
// further sets add to it, and a key a set lacks falls back to the shipped text.
#include <QHash>
#include <QString>
#include <QStringList>

namespace kx::report {

inline constexpr char kShippedTextLanguage[] = "zh-TW";

// The current set's text for key, else the shipped set's, else the key itself (so a missing
// entry shows up instead of an empty caption).
QString ReportText(const QString& key);

// Adds the texts to the set of language (created when new); entries replace earlier ones.
void AddReportTextSet(const QString& language, const QHash<QString, QString>& texts);

// Makes language the current set; false (and no change) when no such set exists.
bool SetReportTextLanguage(const QString& language);
QString ReportTextLanguage();
QStringList ReportTextLanguages();

// Every key of the shipped set.
QStringList ReportTextKeys();

} // namespace kx::report
