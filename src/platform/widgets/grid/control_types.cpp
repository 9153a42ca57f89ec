/*
 * Turns the grid's "field;kind;..." entries into typed records and looks one up by field name,
 * which the grid does for each column it builds.
 */
#include "platform/widgets/grid/control_types.h"

namespace kx {

QList<ControlTypeEntry> ParseControlTypes(const QStringList& entries)
{
    QList<ControlTypeEntry> out;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(';'));
        // "Paid" alone or ";CheckBox" is dropped here, while "Paid;CheckBox;Y;N" gives param1 "Y"
        // and param2 "N".
        if (parts.size() < 2 || parts[0].trimmed().isEmpty())
            continue;
        ControlTypeEntry e;
        e.fieldName = parts[0].trimmed();
        e.kindText = parts[1].trimmed();
        // A missing parameter reads as an empty string, and the values keep their spaces.
        e.param1 = parts.value(2);
        e.param2 = parts.value(3);
        if (e.kindText.compare(QLatin1String("CheckBox"), Qt::CaseInsensitive) == 0)
            e.kind = ControlTypeEntry::CheckBox;
        else if (e.kindText.compare(QLatin1String("CustomEdit"), Qt::CaseInsensitive) == 0)
            e.kind = e.param1.trimmed().isEmpty() ? ControlTypeEntry::Other : ControlTypeEntry::CustomEdit;
        out.append(e);
    }
    return out;
}

const ControlTypeEntry* FindControlType(const QList<ControlTypeEntry>& entries, const QString& fieldName)
{
    for (const ControlTypeEntry& e : entries) {
        // The result points into the caller's list, so it must be copied before that list changes.
        if (e.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

} // namespace kx
