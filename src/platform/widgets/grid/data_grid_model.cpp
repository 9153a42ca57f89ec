/*
 * Presents the dataset's records as table rows, reading cells on demand instead of copying them.
 * The grid supplies the columns, and each caches a field pointer that ResolveFields looks up by
 * name while the dataset is open. rows_ holds the row count last reported to the views, and
 * Refresh compares it with the live count to announce added or removed rows. Edits pass from
 * setData to the grid's WriteCell, and the grid's options and fixed columns help decide which
 * cells accept them.
 */
#include "platform/widgets/grid/data_grid_model.h"

#include "platform/data/dataset.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/data_controls/db_check_box.h"
#include "platform/widgets/grid/data_grid.h"

namespace kx {

DataGridModel::DataGridModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) { }

void DataGridModel::SetDataSet(Dataset* dataset)
{
    if (dataset_ != dataset) {
        // Without this, the end of a dataset no longer shown would still reset the model.
        disconnect(datasetGone_);
        // A dataset can go before the source that showed it; its fields go with it.
        if (dataset)
            datasetGone_ = connect(dataset, &QObject::destroyed, this, &DataGridModel::Reload);
    }
    dataset_ = dataset;
    Reload();
}

Dataset* DataGridModel::DataSet() const { return dataset_.data(); }

bool DataGridModel::Open() const { return dataset_ && dataset_->Active(); }

void DataGridModel::SetColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    // The new columns need their fields before the reset ends, as views may then ask for data.
    ResolveFields();
    rows_ = rowCount();
    endResetModel();
}

// Sends no signal, so callers have to reset or repaint. With a closed dataset the pointers become
// null, and the cell methods test for that.
void DataGridModel::ResolveFields()
{
    for (GridColumn& c : columns_)
        c.field = Open() ? dataset_->FindField(c.fieldName) : nullptr;
}

void DataGridModel::Reload()
{
    beginResetModel();
    ResolveFields();
    endResetModel();
    // Brings the reported count up to date, so the next Refresh does not announce the same change
    // again.
    rows_ = rowCount();
}

void DataGridModel::Refresh()
{
    // Rows have no identity here: a changed count is told as rows added or removed at the end,
    // which keeps the column widths and costs nothing for a million rows; all rows repaint.
    const int now = rowCount();
    // Going from 10 to 12 rows inserts rows 10 to 11; going from 10 to 7 removes rows 7 to 9.
    if (now > rows_) {
        beginInsertRows({}, rows_, now - 1);
        rows_ = now;
        endInsertRows();
    } else if (now < rows_) {
        beginRemoveRows({}, now, rows_ - 1);
        rows_ = now;
        endRemoveRows();
    }
    if (rows_ > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rows_ - 1));
}

void DataGridModel::RefreshRow(int row)
{
    // ActiveRow's -1 for no record ends here quietly, as does a row the views have not been told
    // about.
    if (row >= 0 && row < rows_ && !columns_.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !Open())
        return 0;
    // A record being inserted gets a row of its own: 10 records show as 11 rows until the insert
    // ends.
    return dataset_->RecordCount() + (dataset_->State() == DatasetState::Insert ? 1 : 0);
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString DataGridModel::CellText(int row, int column) const
{
    const Field* f = columns_.value(column).field;
    if (!f || !Open())
        return {};
    // The dataset counts records from 1, so row 4 reads record 5.
    return dataset_->RecordText(row + 1, *f);
}

bool DataGridModel::CellChecked(int row, int column) const
{
    const GridColumn& c = columns_[column];
    if (!c.field || !Open())
        return false;
    // The checked value alone is passed on; the unchecked value in param2 plays no part in
    // reading.
    return DBCheckBox::IsCheckedValue(dataset_->RecordValue(row + 1, *c.field), c.control.param1);
}

// Decides for both flags and setData, so a cell that offers no editing also refuses a write. With
// two fixed columns, columns 0 and 1 are read-only whatever their fields allow.
bool DataGridModel::ColumnEditable(int column) const
{
    const GridColumn& c = columns_.value(column);
    return c.field && !c.readOnly && !c.field->ReadOnly() && c.field->Kind() != FieldKind::Calculated
        && grid_->Options().testFlag(dgEditing) && column >= grid_->FixedCols();
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !Open())
        return {};
    const GridColumn& c = columns_[index.column()];
    const bool check = c.control.kind == ControlTypeEntry::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column gives no text, otherwise the stored value would appear beside the
        // box.
        return check ? QVariant() : QVariant(CellText(index.row(), index.column()));
    case Qt::EditRole: {
        if (!c.field)
            return {};
        // The field itself stands on the current record, so its own text is what the editor starts
        // with; other rows are read by record number.
        if (index.row() + 1 == dataset_->RecNo())
            return c.field->Text();
        return CellText(index.row(), index.column());
    }
    case Qt::CheckStateRole:
        if (!check)
            return {};
        return CellChecked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        if (c.field && c.field->FontColor() != Field::NoColor)
            return ColorFromValue(c.field->FontColor());
        return {};
    case Qt::BackgroundRole:
        // Fixed columns take the title colour, so they look like part of the heading.
        if (index.column() < grid_->FixedCols())
            return ColorFromValue(grid_->TitleColor());
        return {};
    case Qt::TextAlignmentRole:
        // An alignment set on the field wins over the right alignment that numbers get by default.
        if (c.field && c.field->Alignment())
            return int(c.field->Alignment() | Qt::AlignVCenter);
        if (c.field && c.field->IsNumeric())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= columns_.size())
        return {};
    const GridColumn& c = columns_[section];
    switch (role) {
    case Qt::DisplayRole: {
        // The column's own title comes first, then the field's label, then the field name, so a
        // heading is not blank while the dataset is closed.
        QString title = c.title.isEmpty() && c.field ? c.field->DisplayLabel() : c.title;
        if (title.isEmpty())
            title = c.fieldName;
        // "Unit~price" becomes a heading on two lines.
        return title.replace(QLatin1Char('~'), QLatin1Char('\n'));
    }
    case Qt::FontRole:
        return grid_->TitleFont();
    case Qt::BackgroundRole: {
        const QColor color = ColorFromValue(grid_->TitleColor());
        // An empty result leaves the choice of colour to the view's style.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = ColorFromValue(grid_->TitleFontColor());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (ColumnEditable(index.column())) {
        // Check-box columns are checkable but not editable, so a click toggles them and no text
        // editor opens.
        if (columns_[index.column()].control.kind == ControlTypeEntry::CheckBox)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !Open() || !ColumnEditable(index.column()))
        return false;
    const GridColumn& c = columns_[index.column()];
    // The grid receives true or false here, and a partly checked state counts as false.
    if (role == Qt::CheckStateRole && c.control.kind == ControlTypeEntry::CheckBox)
        return grid_->WriteCell(index.row(), index.column(), value.toInt() == Qt::Checked);
    // The result is WriteCell's own, so a refused write is reported to the view as a failure. No
    // dataChanged is emitted here.
    if (role == Qt::EditRole)
        return grid_->WriteCell(index.row(), index.column(), value);
    return false;
}

} // namespace kx
