#pragma once
// The table the data grid shows: rows are the dataset's records, read by record number where
// they are (nothing is copied), columns are the grid's columns.
#include "platform/widgets/grid/grid_column.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace kx {

class DataGrid;
class Dataset;

class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataGridModel(DataGrid* grid);

    void SetDataSet(Dataset* dataset);
    Dataset* DataSet() const;
    bool Open() const;

    const QList<GridColumn>& Columns() const { return columns_; }
    QList<GridColumn>& MutableColumns() { return columns_; }
    void SetColumns(const QList<GridColumn>& columns);
    // Looks the columns' fields up again (after the dataset opened, closed or changed fields).
    void ResolveFields();

    // Rows changed in number or order: everything is read again.
    void Reload();
    // Values changed in place: repaint what is shown.
    void Refresh();
    void RefreshRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The text a cell shows; the current record reads the edit buffer.
    QString CellText(int row, int column) const;
    bool CellChecked(int row, int column) const;
    bool ColumnEditable(int column) const;

private:
    DataGrid* grid_;
    QPointer<Dataset> dataset_;
    QMetaObject::Connection datasetGone_;
    QList<GridColumn> columns_;
    int rows_ = 0;
};

} // namespace kx
