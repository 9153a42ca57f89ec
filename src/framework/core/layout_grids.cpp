/*
 * Writes the column order and widths of a form's resizable grids as text and applies such text
 * again. A grid takes its columns either from the fields of its dataset, when UseTFields is set,
 * or from its Selected list of tab-separated lines, and both directions handle the two cases.
 * Applying merges the stored names and widths with the titles and tab stops the grid has now.
 * Sections are matched to grids by object name.
 */
#include "framework/core/layout_grids.h"

#include "framework/core/text.h"
#include "platform/data/dataset.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QRegularExpression>
#include <optional>

namespace kx {

namespace {

const QString kGridName = QStringLiteral("[kx_gn]");
const QString kGridColumns = QStringLiteral("[kx_gs]");
const QString kLineEnd = QStringLiteral("\r\n");

// Used for both building and applying, so a grid without the resize option is neither stored nor
// changed.
QList<DataGrid*> ResizableGrids(const Form& form)
{
    QList<DataGrid*> grids;
    for (QObject* component : form.Components()) {
        auto* grid = qobject_cast<DataGrid*>(component);
        if (grid && grid->Options().testFlag(dgColumnResize))
            grids << grid;
    }
    return grids;
}

// The list as the stored text compares it: every line followed by CR LF.
QString ListText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + kLineEnd;
    return text;
}

QStringList Lines(const QString& text)
{
    // The CR LF pair comes first in the pattern so that it counts as one break and not as two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // Text that ends with a line break splits into one extra empty piece at the end.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Takes the visible fields in dataset order when the grid shows its fields and there are some,
// otherwise the Selected lines cut to name and width: "QTY TAB 8 TAB Quantity" is stored as "QTY
// TAB 8".
QString GridColumnsText(const DataGrid& grid)
{
    QString text;
    const Dataset* ds = grid.DataSet();
    if (grid.UseTFields() && ds && ds->FieldCount() > 0) {
        for (int i = 0; i < ds->FieldCount(); ++i) {
            const Field* f = ds->Fields(i);
            if (f->Visible())
                text += f->FieldName() + u'\t' + QString::number(f->DisplayWidth()) + kLineEnd;
        }
        return text;
    }
    for (const QString& line : grid.Selected()) {
        if (!line.isEmpty())
            text += QStringList(line.split(u'\t').mid(0, 2)).join(u'\t') + kLineEnd;
    }
    return text;
}

// One column as it was before the change. tabStop has no value when the dataset is closed, and
// used marks a column that a stored line has already claimed.
struct CurrentColumn {
    QString line;
    QStringList parts; // name, width, title and what follows
    std::optional<bool> tabStop;
    bool used = false;
};

void ApplyToGrid(DataGrid& grid, const QString& storedText)
{
    const QStringList currentLines = grid.Selected();
    if (storedText.isEmpty() || storedText == ListText(currentLines))
        return;
    Dataset* ds = grid.DataSet();
    const bool open = ds && ds->Active();
    QList<CurrentColumn> current;
    for (const QString& line : currentLines) {
        CurrentColumn c{line, line.split(u'\t'), std::nullopt, false};
        // Must be read before SetSelected replaces the list below.
        if (open)
            c.tabStop = grid.FieldTabStop(c.parts[0].trimmed());
        current << c;
    }

    QStringList lines;
    // Grows in step with lines, one entry for each, so that the last loop can pair them by index.
    QList<std::optional<bool>> tabStops;
    int position = 0;
    for (const QString& storedLine : Lines(storedText)) {
        const QStringList stored = storedLine.split(u'\t');
        const QString name = stored[0].trimmed();
        const QString width = stored.value(1);
        if (name.isEmpty())
            continue;
        if (grid.UseTFields()) {
            Field* field = ds ? ds->FindField(name) : nullptr;
            // The name must match exactly, including case, even if FindField is more tolerant.
            if (!field || field->FieldName() != name)
                continue;
            bool ok = false;
            const int chars = width.trimmed().toInt(&ok);
            if (ok && chars >= 0)
                field->SetDisplayWidth(chars);
            // Counts only fields that were found, so stored B, gone, A puts B at 0 and A at 1
            // without a gap.
            field->SetIndex(position++);
        }
        for (CurrentColumn& c : current) {
            // Skipping used columns lets two columns of the same name each take their own stored
            // line; a stored line too many finds none and adds nothing.
            if (c.used || c.parts[0].trimmed() != name)
                continue;
            QStringList parts{name, width};
            // Title and the rest come from the present column: stored "QTY TAB 12" on "QTY TAB 8
            // TAB Quantity" gives "QTY TAB 12 TAB Quantity".
            parts += c.parts.mid(2);
            lines << parts.join(u'\t');
            tabStops << c.tabStop;
            c.used = true;
            break;
        }
    }
    for (const CurrentColumn& c : current) {
        if (!c.used) {
            lines << c.line;
            tabStops << c.tabStop;
        }
    }
    // A grid on its fields shows them as now ordered; the others show the new list.
    grid.SetSelected(lines, true);
    // Runs after SetSelected so that the tab stops go to the new list; columns without a
    // remembered value are left alone.
    for (int i = 0; i < lines.size(); ++i) {
        if (tabStops[i])
            grid.SetFieldTabStop(lines[i].section(u'\t', 0, 0).trimmed(), *tabStops[i]);
    }
}

} // namespace

QString BuildGridText(const Form& form)
{
    QString text;
    for (DataGrid* grid : ResizableGrids(form)) {
        const QString columns = GridColumnsText(*grid);
        // A grid on fields that are all hidden still gets a section, with no columns in it. Other
        // grids without columns are left out.
        const bool showsFields = grid->UseTFields() && grid->DataSet() && grid->DataSet()->FieldCount() > 0;
        if (columns.isEmpty() && !showsFields)
            continue;
        text += kGridName + grid->objectName() + kGridColumns + columns;
    }
    return text;
}

void ApplyGridText(Form& form, const QString& text)
{
    const QStringList parts = SplitText(text, kGridName);
    // Part 0 is the text before the first marker and is ignored, so fewer than two parts means
    // there is no section.
    if (parts.size() < 2 || parts[1].isEmpty())
        return;
    struct Section {
        QString name;
        QString columns;
    };
    QList<Section> sections;
    for (int i = 1; i < parts.size(); ++i) {
        const qsizetype at = parts[i].indexOf(kGridColumns);
        // A section without the columns marker keeps its name but has no columns, and ApplyToGrid
        // then returns at once.
        if (at < 0)
            sections << Section{parts[i], QString()};
        else
            sections << Section{parts[i].left(at), parts[i].mid(at + kGridColumns.size())};
    }
    for (DataGrid* grid : ResizableGrids(form)) {
        // The first section with the grid's name wins; later ones of the same name are ignored.
        for (const Section& s : sections) {
            if (s.name == grid->objectName()) {
                ApplyToGrid(*grid, s.columns);
                break;
            }
        }
    }
}

} // namespace kx
