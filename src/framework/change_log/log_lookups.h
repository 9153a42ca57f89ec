#pragma once
// Calculated fields of a logged table: a code looked up in a master table, or stored values
// translated into words; and the display values they give a log viewer.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kx {

class JsonNode;

enum TCalType { ctLookup = 0, ctKeyValue = 1 };

using TCalFieldGetEvent = std::function<void(const JsonNode& jRow)>;

struct TCalFieldLog {
    int Index = 0;
    TCalType CalType = ctLookup;
    QString FieldName;
    QStringList Labels;
    QString LookTable;
    QStringList LookFields;
    QString LookWhere;
    QStringList KeyValues; // stored value, display text, stored value, ...
    TCalFieldGetEvent OnGetValue; // for viewers; the log never calls it
};

// One display value of a calculated field.
struct TValLog {
    QString FieldName;
    QString FieldLabel;
    int JType = 0; // FieldJType codes
    QStringList LookLabels;
    QString Format;
    QVariant Value;

    // Numbers by Format (or shortest text), date-times by Format or the session's date format
    // (with hh:mm:ss when there is a time of day); anything else as plain text.
    QString AsFmtString() const;
};

// The condition, column and caption of a built-in lookup table code ("VEW3", "CUS", ...);
// false for a code that has none. field names the logged column (the parameter); group goes
// into the condition as a national literal for VEW6, SETPARAM1 and SETPARAM3.
struct CalLookupDef {
    QString where;
    QString column;
    QString label;
};
bool BuiltInLookup(const QString& tableCode, const QString& field, const QString& group, CalLookupDef& def);
// Whether the condition of a built-in lookup table code names a group (VEW6, SETPARAM1, ...).
bool LookupTakesGroup(const QString& tableCode);
// Every built-in lookup table code, in the order they are tried.
QStringList BuiltInLookupTables();

} // namespace kx
