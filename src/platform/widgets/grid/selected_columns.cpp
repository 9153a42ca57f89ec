/*
 * Converts column lines to records and back. ParseSelected keeps the lines in order and drops
 * those without a field name, while SelectedLine rebuilds a line from a record.
 */
#include "platform/widgets/grid/selected_columns.h"

namespace kx {

SelectedColumn ParseSelectedLine(const QString& line)
{
    SelectedColumn c;
    QString text = line;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    const QStringList parts = text.split(QLatin1Char('\t'));
    c.fieldName = parts.value(0).trimmed();
    if (parts.size() > 1) {
        c.widthText = parts[1];
        bool ok = false;
        const int w = parts[1].trimmed().toInt(&ok);
        // "12" gives 12, while "-5" and "abc" give -1 and survive in widthText, from which
        // SelectedLine writes them back.
        c.width = ok && w >= 0 ? w : -1;
    }
    if (parts.size() > 2)
        c.title = parts[2];
    if (parts.size() > 3)
        c.further = parts.mid(3);
    return c;
}

QList<SelectedColumn> ParseSelected(const QStringList& lines)
{
    QList<SelectedColumn> out;
    for (const QString& line : lines) {
        SelectedColumn c = ParseSelectedLine(line);
        if (!c.fieldName.isEmpty())
            out.append(c);
    }
    return out;
}

QString SelectedLine(const SelectedColumn& column)
{
    // Three parts are written at least, so a line holding just "A" comes back as "A" and two tabs.
    QStringList parts{column.fieldName, column.width >= 0 ? QString::number(column.width) : column.widthText,
                      column.title};
    parts += column.further;
    return parts.join(QLatin1Char('\t'));
}

QString SelectedText(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

} // namespace kx
