#pragma once
// The grid's control-type list: entries "field;CheckBox;checked;unchecked" draw and toggle a
// column as a check box; "field;CustomEdit;name" edits a column with the form's control of
// that name. Unknown kinds and broken entries are ignored.
#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

struct ControlTypeEntry {
    enum Kind { CheckBox, CustomEdit, Other };
    QString fieldName;
    Kind kind = Other;
    QString kindText;
    QString param1; // checked value, or the control's name
    QString param2; // unchecked value
};

QList<ControlTypeEntry> ParseControlTypes(const QStringList& entries);
// The first entry for fieldName (case-insensitive), or null.
const ControlTypeEntry* FindControlType(const QList<ControlTypeEntry>& entries, const QString& fieldName);

} // namespace kx
