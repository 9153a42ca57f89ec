#pragma once
// The grid's selected-columns list: one line per column, "field TAB width TAB title", and
// optionally further TAB-separated parts ("T" in the fourth marks a read-only column). Width
// is in characters. Broken lines are read as far as they go: a line without a field name is
// skipped, a width that is not a number is taken from the field.
#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

struct SelectedColumn {
    QString fieldName;
    int width = -1; // characters; -1 when not given or not a number
    QString widthText; // as written, kept when it is not a number
    QString title;
    QStringList further; // parts after the title
    bool ReadOnly() const
    {
        return !further.isEmpty()
            && further.first().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    }
};

QList<SelectedColumn> ParseSelected(const QStringList& lines);
SelectedColumn ParseSelectedLine(const QString& line); // empty fieldName when unusable
QString SelectedLine(const SelectedColumn& column);
// The list written as text, lines joined by CR LF, as stored layouts compare it.
QString SelectedText(const QStringList& lines);

} // namespace kx
