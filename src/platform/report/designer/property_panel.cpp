/*
 * Lists an object's properties in a two-column table and reports edits through OnEdited.
 * ShowObject fills the rows and keeps the same listing in shown_, so a row number indexes both.
 * CellChanged compares a cell with that listing, passes on the old and new listings, then reads
 * the object again. The object is held by plain pointer and must outlive its display.
 */
#include "platform/report/designer/property_panel.h"

#include "platform/report/designer/design_commands.h"
#include "platform/report/model/report_object.h"
#include "platform/report/texts/report_texts.h"

#include <QHeaderView>

namespace kx::report {

PropertyPanel::PropertyPanel(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels(
        {ReportText(QStringLiteral("designer.property")), ReportText(QStringLiteral("designer.value"))});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::cellChanged, this, &PropertyPanel::CellChanged);
}

void PropertyPanel::ShowObject(ReportObject* object)
{
    object_ = object;
    // Filling the cells emits cellChanged as typing does; the flag keeps CellChanged from treating
    // that as an edit.
    loading_ = true;
    shown_ = object ? PropertiesCommand::Listing(*object) : std::vector<Attribute>();
    setRowCount(int(shown_.size()));
    for (int row = 0; row < int(shown_.size()); ++row) {
        auto* name = new QTableWidgetItem(shown_[row].name);
        // Enabled without the editable flag, so property names cannot be changed.
        name->setFlags(Qt::ItemIsEnabled);
        setItem(row, 0, name);
        auto* value = new QTableWidgetItem(shown_[row].value);
        value->setToolTip(shown_[row].expected);
        setItem(row, 1, value);
    }
    resizeColumnToContents(0);
    loading_ = false;
}

int PropertyPanel::RowOf(const QString& name) const
{
    for (int row = 0; row < int(shown_.size()); ++row)
        if (shown_[row].name == name)
            return row;
    return -1;
}

void PropertyPanel::EditValue(const QString& name, const QString& value)
{
    const int row = RowOf(name);
    // Changing the item's text emits cellChanged, so the value takes the same path as a typed one.
    // An unknown name is ignored.
    if (row >= 0)
        item(row, 1)->setText(value);
}

void PropertyPanel::CellChanged(int row, int column)
{
    if (loading_ || column != 1 || !object_ || row >= int(shown_.size()))
        return;
    std::vector<Attribute> after = shown_;
    after[row].value = item(row, 1)->text();
    if (after[row].value == shown_[row].value)
        return;
    if (OnEdited)
        OnEdited(*object_, shown_, after);
    // Shows what the object now holds. If no handler is set or the value was not taken over, the
    // old value comes back.
    Reload();
}

} // namespace kx::report
