#pragma once
// The data grid: a table on a DataSource's dataset that keeps the grid's current row and the
// dataset's cursor together, edits cells through the dataset's fields, and carries what forms
// and stored layouts set on it: the selected-columns list or the dataset's own fields, control
// types, options, title font and colours, alternating row colour, fixed columns, per-column tab
// stops, the next-row columns, grid find permission and the record-number column.
#include "platform/data/data_source.h"
#include "platform/widgets/grid/data_grid_model.h"
#include "platform/widgets/grid/grid_options.h"

#include <QFont>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace kx {

class DataSource;
class Dataset;
class Field;
class FrozenColumns;
class GridIndicator;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    // Keys the grid does not handle itself go to this hook first; key 0 means handled.
    using KeyHook = std::function<void(DataGrid&, int& key, Qt::KeyboardModifiers shift)>;
    // Escape while the dataset holds changes asks this; true discards them.
    using DiscardQuestion = std::function<bool(DataGrid&)>;
    static KeyHook GridKeyHook;
    static DiscardQuestion DiscardHook;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    DataSource* GetDataSource() const { return source_.data(); }
    void SetDataSource(DataSource* source);
    Dataset* DataSet() const;

    // --- Columns.
    // True: the columns are the dataset's visible fields in field order, with their labels and
    // display widths. False: the selected-columns list decides.
    bool UseTFields() const { return useTFields_; }
    void SetUseTFields(bool on);
    // The selected-columns list as it stands (widths follow the user's column resizing).
    QStringList Selected() const;
    // Stores the list; ApplySelected (or the next opening) shows it.
    void SetSelected(const QStringList& lines, bool apply = true);
    // Rebuilds the columns from the list (or from the fields); tab stops stay with field names.
    void ApplySelected();
    QStringList ControlType() const { return controlType_; }
    void SetControlType(const QStringList& entries);

    int ColumnCount() const { return int(model_->Columns().size()); }
    const GridColumn& Column(int column) const { return model_->Columns().at(column); }
    int ColumnOfField(const QString& fieldName) const; // -1 when not shown
    // 1 when the indicator column is shown: stored layouts count grid columns with it.
    int IndicatorOffset() const { return options_.testFlag(dgIndicator) ? 1 : 0; }
    int ColumnWidth(int column) const; // characters
    void SetColumnWidth(int column, int chars);
    bool ColumnTabStop(int column) const;
    void SetColumnTabStop(int column, bool on);
    bool FieldTabStop(const QString& fieldName) const;
    void SetFieldTabStop(const QString& fieldName, bool on);

    // --- Look.
    GridOptions Options() const { return options_; }
    void SetOptions(GridOptions options);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    QFont TitleFont() const { return titleFont_; }
    void SetTitleFont(const QFont& font);
    int TitleColor() const { return titleColor_; }
    void SetTitleColor(int color);
    int TitleFontColor() const { return titleFontColor_; }
    void SetTitleFontColor(int color);
    // ColorNone: every row alike.
    int AlternatingRowColor() const { return altColor_; }
    void SetAlternatingRowColor(int color);

    // --- Framework properties.
    bool CanGridFind() const { return canGridFind_; }
    void SetCanGridFind(bool on) { canGridFind_ = on; }
    // Field names each followed by ";": after these columns entry goes on in the next row.
    QString NextRowFieldName() const { return nextRowFieldName_; }
    void SetNextRowFieldName(const QString& names) { nextRowFieldName_ = names; }
    bool IsNextRowField(const QString& fieldName) const;

    // --- Current cell.
    Field* SelectedField() const;
    int SelectedIndex() const; // column, -1 when none
    void SetSelectedIndex(int column);
    bool SetSelectedField(const QString& fieldName);
    int ActiveRow() const; // 0-based row of the current record, -1 when none
    Field* FieldAt(const QPoint& viewportPos) const;

    // --- Record-number column "_RECNO".
    void SetRecNO(bool show, const QString& title);
    void ReShowRecNO();
    bool RecNoShown() const { return recNoShown_; }
    Field* RecNoField() const { return recNoShown_ ? recNoField_ : nullptr; }
    // Set when SetRecNO must leave the options alone.
    bool KeepOptionsOnRecNo() const { return keepOptionsOnRecNo_; }
    void SetKeepOptionsOnRecNo(bool on) { keepOptionsOnRecNo_ = on; }

    // --- Editing.
    // Escape outside the cell editor: cancels the dataset, asking DiscardHook first when it
    // holds changes. Returns whether the dataset was cancelled.
    bool CancelEdit();
    // Writes value into the cell's field, putting the dataset into edit state.
    bool WriteCell(int row, int column, const QVariant& value);
    // Moves to the next cell that takes the tab key, going on to the next row after a
    // next-row column or the last column; appends a row at the end when editing is allowed.
    void MoveToNextCell(bool backwards = false);
    // What the cell editor calls as it opens: starts the dataset's edit (false: no editor).
    // A CustomEdit column shows the form's control instead and gets no editor.
    bool BeginCellEdit(const QModelIndex& index);

    DataGridModel* GridModel() const { return model_; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    GridIndicator* Indicator() const { return indicator_; }
    // The view that shows the fixed columns in place; null while none is fixed.
    QTableView* FixedColumnsView() const;

signals:
    void indicatorButtonClicked();
    void columnResized(int column);
    void titleClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DataGridModel;
    void Rebuild();
    QList<GridColumn> ColumnsFromFields() const;
    QList<GridColumn> ColumnsFromSelected() const;
    void ApplyWidths();
    void ApplyLook();
    int CharWidth() const;
    void SyncToDataset(); // the grid follows the dataset's cursor
    void DatasetChanged();
    void StateChanged();
    void SectionResized(int column, int oldSize, int newSize);
    bool HandleGridKey(QKeyEvent* event);
    bool OpenCustomEdit(const QModelIndex& index);
    void CloseCustomEdit(bool keep);

    DataGridModel* model_;
    GridIndicator* indicator_;
    FrozenColumns* frozen_ = nullptr; // made when the first column is fixed
    QPointer<DataSource> source_;
    QList<QMetaObject::Connection> sourceConnections_;
    bool useTFields_ = false;
    QStringList selected_;
    QStringList controlType_;
    QList<ControlTypeEntry> controlTypes_;
    GridOptions options_ = DefaultGridOptions;
    int fixedCols_ = 0;
    QFont titleFont_;
    int titleColor_;
    int titleFontColor_;
    int altColor_;
    bool canGridFind_ = true;
    QString nextRowFieldName_;
    bool recNoShown_ = false;
    Field* recNoField_ = nullptr;
    bool keepOptionsOnRecNo_ = false;
    bool wasActive_ = false;
    bool syncing_ = false;
    bool applyingWidths_ = false;
    QPointer<QWidget> customEdit_;
    QPointer<QWidget> customEditParent_;
    QRect customEditGeometry_;
    bool customEditWasVisible_ = false;
};

// The grid a widget belongs to: the grid itself, its cell editor or a control shown over a
// cell; null for anything else. Focus tracking and key handling ask it.
DataGrid* OwningGrid(QWidget* widget);

} // namespace kx
