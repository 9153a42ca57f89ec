/*
 * Binds a table view to a dataset through a DataSource and builds its columns from the dataset's
 * fields or from a stored list. Signals from the source lead to DatasetChanged, which rebuilds the
 * columns on opening or closing and otherwise just refreshes the rows. Column setters go through
 * Rebuild, which replaces the model's columns and then reapplies widths, look and current cell, in
 * that order; look setters go straight to ApplyLook. Column widths are held in characters and
 * converted to pixels for the header, and a resize is converted back and stored in the field or
 * the list.
 */
#include "platform/widgets/grid/data_grid.h"

#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/grid/frozen_columns.h"
#include "platform/widgets/grid/grid_delegate.h"
#include "platform/widgets/grid/grid_indicator.h"
#include "platform/widgets/grid/selected_columns.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <cmath>

namespace kx {

DataGrid::KeyHook DataGrid::GridKeyHook;
DataGrid::DiscardQuestion DataGrid::DiscardHook;

namespace {
constexpr int kButtonFace = int(0xFF00000Fu); // the system's button face colour
// Added when characters become pixels and subtracted again in SectionResized; both directions have
// to use the same value or widths drift.
constexpr int kCellPadding = 6;
} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), titleColor_(kButtonFace), titleFontColor_(ColorNone), altColor_(ColorNone)
{
    model_ = new DataGridModel(this);
    setModel(model_);
    indicator_ = new GridIndicator(this);
    // Installed before ApplyLook runs, because that call sets the visibility and row height of
    // whatever vertical header is in place.
    setVerticalHeader(indicator_);
    setItemDelegate(new GridDelegate(this));
    titleFont_ = font();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // scrollTo corrects the scroll bar by a pixel distance, which is right only in this mode.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setHighlightSections(false);
    // Column numbers double as positions from the left, for example when the first fixedCols_
    // columns are treated as fixed, so headings must not be dragged around.
    horizontalHeader()->setSectionsMovable(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::SectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    // The corner above the indicator is the indicator button, not "select all".
    if (auto* corner = findChild<QAbstractButton*>()) {
        disconnect(corner, nullptr, this, nullptr);
        connect(corner, &QAbstractButton::clicked, this, &DataGrid::indicatorButtonClicked);
    }
    ApplyLook();
}

DataGrid::~DataGrid() = default;

// source_ is a QPointer, so a source that has been destroyed reads as no dataset.
Dataset* DataGrid::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

void DataGrid::SetDataSource(DataSource* source)
{
    // Drops exactly the connections made for the previous source; otherwise it would go on driving
    // this grid.
    for (const auto& c : sourceConnections_)
        disconnect(c);
    sourceConnections_.clear();
    source_ = source;
    // Makes a dataset that is already open count as newly opened, so DatasetChanged below rebuilds
    // the columns for it.
    wasActive_ = false;
    if (source) {
        sourceConnections_ << connect(source, &DataSource::datasetChanged, this, &DataGrid::DatasetChanged);
        sourceConnections_ << connect(source, &DataSource::stateChanged, this, &DataGrid::StateChanged);
        sourceConnections_ << connect(source, &DataSource::scrolled, this, &DataGrid::SyncToDataset);
        sourceConnections_ << connect(source, &DataSource::recordChanged, this, [this](Field*) {
            model_->RefreshRow(ActiveRow());
            indicator_->viewport()->update();
        });
    }
    model_->SetDataSet(DataSet());
    DatasetChanged();
}

void DataGrid::DatasetChanged()
{
    Dataset* ds = DataSet();
    // A non-null dataset implies a non-null source, so State() is not reached without one.
    const bool active = ds && source_->State() != DatasetState::Inactive;
    // The same source can be pointed at another dataset, so the model's dataset is compared on
    // each call.
    if (model_->DataSet() != ds)
        model_->SetDataSet(ds);
    if (active != wasActive_) {
        wasActive_ = active;
        Rebuild();
        if (active)
            ReShowRecNO();
    } else {
        // Still open or still closed: the columns and their widths stay, but the cached field
        // pointers are looked up again by name before the rows repaint.
        model_->ResolveFields();
        model_->Refresh();
    }
    SyncToDataset();
}

// A move between open states, such as browse to edit, repaints just the indicator and the current
// row; opening or closing takes the full path through DatasetChanged.
void DataGrid::StateChanged()
{
    const Dataset* ds = DataSet();
    const bool active = ds && source_->State() != DatasetState::Inactive;
    if (active != wasActive_) {
        DatasetChanged();
        return;
    }
    indicator_->viewport()->update();
    model_->RefreshRow(ActiveRow());
}

// --- Columns.

void DataGrid::SetUseTFields(bool on)
{
    useTFields_ = on;
    Rebuild();
}

QStringList DataGrid::Selected() const
{
    if (!useTFields_)
        return selected_;
    QStringList lines;
    // With the dataset's fields in charge there is no stored list, so lines are made from the
    // columns on show. While the dataset is closed the columns have no field and the label falls
    // back to the column's title.
    for (const GridColumn& c : model_->Columns()) {
        SelectedColumn s;
        s.fieldName = c.fieldName;
        s.width = c.width;
        s.title = c.field ? c.field->DisplayLabel() : c.title;
        s.further = c.further;
        lines << SelectedLine(s);
    }
    return lines;
}

void DataGrid::SetSelected(const QStringList& lines, bool apply)
{
    selected_ = lines;
    if (apply)
        ApplySelected();
}

void DataGrid::ApplySelected() { Rebuild(); }

void DataGrid::SetControlType(const QStringList& entries)
{
    controlType_ = entries;
    // Parsed once here and searched by each Rebuild; the raw entries are kept for ControlType() to
    // return.
    controlTypes_ = ParseControlTypes(entries);
    Rebuild();
}

QList<GridColumn> DataGrid::ColumnsFromFields() const
{
    QList<GridColumn> out;
    const Dataset* ds = DataSet();
    if (!ds)
        return out;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        Field* f = ds->Fields(i);
        if (!f->Visible())
            continue;
        // The title stays empty, which makes the model's headerData show the field's display
        // label.
        GridColumn c;
        c.fieldName = f->FieldName();
        c.width = f->DisplayWidth();
        c.readOnly = f->ReadOnly();
        out << c;
    }
    return out;
}

QList<GridColumn> DataGrid::ColumnsFromSelected() const
{
    QList<GridColumn> out;
    const Dataset* ds = DataSet();
    for (const SelectedColumn& s : ParseSelected(selected_)) {
        GridColumn c;
        c.fieldName = s.fieldName;
        const Field* f = ds ? ds->FindField(s.fieldName) : nullptr;
        // A width in the line wins, even 0; a negative one means none was given. With -1 and a
        // field whose display width is 20 the column gets 20, and with no such field it gets 10.
        // The column is made even when the field is not found.
        c.width = s.width >= 0 ? s.width : (f ? f->DisplayWidth() : 10);
        c.title = s.title;
        c.readOnly = s.ReadOnly();
        c.further = s.further;
        out << c;
    }
    return out;
}

void DataGrid::Rebuild()
{
    // Tab stops belong to the field, whatever the new column order.
    QHash<QString, bool> tabStops;
    // Must be read before SetColumns replaces the old columns. Upper-case keys let "Name" and
    // "NAME" share one setting, matching the case-insensitive lookups elsewhere.
    for (const GridColumn& c : model_->Columns())
        tabStops.insert(c.fieldName.toUpper(), c.tabStop);
    QList<GridColumn> columns = useTFields_ ? ColumnsFromFields() : ColumnsFromSelected();
    for (GridColumn& c : columns) {
        // A field that was not shown before takes the tab key.
        c.tabStop = tabStops.value(c.fieldName.toUpper(), true);
        if (const ControlTypeEntry* e = FindControlType(controlTypes_, c.fieldName))
            c.control = *e;
    }
    // Saved now because the model reset in SetColumns clears the current index.
    const int current = currentIndex().column();
    model_->SetColumns(columns);
    ApplyWidths();
    ApplyLook();
    // Clamped to the new column count: column 5 with four columns left becomes 3. With no columns
    // it becomes -1, which SetSelectedIndex ignores.
    if (current >= 0)
        SetSelectedIndex(std::min(current, ColumnCount() - 1));
    SyncToDataset();
}

int DataGrid::ColumnOfField(const QString& fieldName) const
{
    const auto& columns = model_->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    // The tab-stop methods pass this result straight on, relying on the range checks in
    // ColumnTabStop and SetColumnTabStop.
    return -1;
}

// At least 1, since SectionResized divides by it.
int DataGrid::CharWidth() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0'))); }

void DataGrid::ApplyWidths()
{
    // setColumnWidth makes the header signal SectionResized. The flag stops that from writing
    // back: a stored width of 0 is shown one character wide and would otherwise be saved as 1.
    applyingWidths_ = true;
    // With a character width of 7, a column of 10 characters becomes 10 * 7 + 6 = 76 pixels.
    for (int i = 0; i < ColumnCount(); ++i)
        setColumnWidth(i, std::max(1, Column(i).width) * CharWidth() + kCellPadding);
    applyingWidths_ = false;
}

int DataGrid::ColumnWidth(int column) const { return Column(column).width; }

void DataGrid::SetColumnWidth(int column, int chars)
{
    if (column < 0 || column >= ColumnCount())
        return;
    setColumnWidth(column, std::max(1, chars) * CharWidth() + kCellPadding);
    // Called directly as well, because the header sends no signal when the pixel width is already
    // the requested one.
    SectionResized(column, 0, columnWidth(column)); // the list and the field follow
}

// The user (or a layout) resized a column: the selected-columns list or the field keeps it.
void DataGrid::SectionResized(int column, int, int newSize)
{
    if (applyingWidths_ || column < 0 || column >= ColumnCount())
        return;
    GridColumn& c = model_->MutableColumns()[column];
    // Rounds to the nearest whole character, at least 1: at 7 pixels a character, 100 pixels gives
    // 94 / 7 = 13.4, stored as 13. The pixels on screen are left as dragged.
    c.width = std::max(1, int(std::lround(double(newSize - kCellPadding) / CharWidth())));
    if (useTFields_) {
        if (c.field)
            c.field->SetDisplayWidth(c.width);
    } else {
        // Rewrites the first line for this field in place and leaves the others alone, so
        // Selected() returns the new width.
        for (QString& line : selected_) {
            SelectedColumn s = ParseSelectedLine(line);
            if (s.fieldName.compare(c.fieldName, Qt::CaseInsensitive) == 0) {
                s.width = c.width;
                line = SelectedLine(s);
                break;
            }
        }
    }
    emit columnResized(column);
}

bool DataGrid::ColumnTabStop(int column) const
{
    return column >= 0 && column < ColumnCount() && Column(column).tabStop;
}

void DataGrid::SetColumnTabStop(int column, bool on)
{
    if (column >= 0 && column < ColumnCount())
        model_->MutableColumns()[column].tabStop = on;
}

bool DataGrid::FieldTabStop(const QString& fieldName) const
{
    return ColumnTabStop(ColumnOfField(fieldName));
}

void DataGrid::SetFieldTabStop(const QString& fieldName, bool on)
{
    SetColumnTabStop(ColumnOfField(fieldName), on);
}

// --- Look.

void DataGrid::SetOptions(GridOptions options)
{
    options_ = options;
    ApplyLook();
}

// Applies all look settings at once, so it can be repeated after a change to one of them. Rebuild
// needs it too, since resize modes are set per column.
void DataGrid::ApplyLook()
{
    verticalHeader()->setVisible(options_.testFlag(dgIndicator));
    horizontalHeader()->setVisible(options_.testFlag(dgTitles));
    setSelectionBehavior(options_.testFlag(dgRowSelect) ? QAbstractItemView::SelectRows
                                                        : QAbstractItemView::SelectItems);
    setShowGrid(options_.testFlag(dgColLines) || options_.testFlag(dgRowLines));
    // Row selection switches cell editing off even when dgEditing is set.
    setEditTriggers(options_.testFlag(dgEditing) && !options_.testFlag(dgRowSelect)
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
    auto* header = horizontalHeader();
    for (int i = 0; i < ColumnCount(); ++i) {
        const bool fixed = i < fixedCols_;
        const bool resizable = fixed ? options_.testFlag(dgFixedResizable)
                                     : options_.testFlag(dgColumnResize);
        header->setSectionResizeMode(i, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    header->setFont(titleFont_);
    const int rowHeight = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setMinimumSectionSize(rowHeight);
    // ColorNone is expected to give an invalid colour, which turns striping off without touching
    // the palette.
    const QColor alt = ColorFromValue(altColor_);
    setAlternatingRowColors(alt.isValid());
    if (alt.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::AlternateBase, alt);
        setPalette(p);
    }
    // Title font and colours reach the header through the model's headerData, so the header has to
    // be told to read them again.
    emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
    // Created on first need and then kept; Update also runs with 0, so the view learns that no
    // column is fixed any more.
    if (fixedCols_ > 0 && !frozen_)
        frozen_ = new FrozenColumns(this);
    if (frozen_)
        frozen_->Update(fixedCols_);
    viewport()->update();
}

// A cell that scrolls into view must not end up under the fixed columns.
void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!FixedColumnsView() || !index.isValid() || index.column() < fixedCols_)
        return;
    int fixedWidth = 0;
    for (int c = 0; c < fixedCols_ && c < ColumnCount(); ++c)
        fixedWidth += columnWidth(c);
    const int left = visualRect(index).left();
    // With 120 pixels of fixed columns and the cell starting at 80, the view scrolls back by 40
    // and the cell starts just beside them.
    if (left < fixedWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixedWidth - left));
}

DataGrid* OwningGrid(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<DataGrid*>(w))
            return grid;
        // The search ends at the window, so a dialog whose parent is a grid does not count as part
        // of that grid.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QTableView* DataGrid::FixedColumnsView() const
{
    // frozen_ outlives the fixed columns, so the count is checked as well.
    return frozen_ && fixedCols_ > 0 ? frozen_->View() : nullptr;
}

void DataGrid::SetFixedCols(int count)
{
    // A count above the number of columns is kept, so it can be set before the columns exist.
    fixedCols_ = std::max(0, count);
    ApplyLook();
}

void DataGrid::SetTitleFont(const QFont& font)
{
    titleFont_ = font;
    ApplyLook();
}

void DataGrid::SetTitleColor(int color)
{
    titleColor_ = color;
    ApplyLook();
}

void DataGrid::SetTitleFontColor(int color)
{
    titleFontColor_ = color;
    ApplyLook();
}

void DataGrid::SetAlternatingRowColor(int color)
{
    altColor_ = color;
    ApplyLook();
}

bool DataGrid::IsNextRowField(const QString& fieldName) const
{
    // Whole names are compared: "QTY;PRICE;" matches "price" but not "PRI".
    return !fieldName.isEmpty()
        && nextRowFieldName_.split(QLatin1Char(';'), Qt::SkipEmptyParts)
               .contains(fieldName, Qt::CaseInsensitive);
}

// --- Current cell.

Field* DataGrid::SelectedField() const
{
    const int c = SelectedIndex();
    return c >= 0 ? Column(c).field : nullptr;
}

int DataGrid::SelectedIndex() const
{
    const int c = currentIndex().column();
    return c >= 0 && c < ColumnCount() ? c : -1;
}

void DataGrid::SetSelectedIndex(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    // Changes the column but keeps to the dataset's current record; without one, row 0 is used.
    const int row = std::max(0, ActiveRow());
    if (row < model_->rowCount())
        selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->setCurrentIndex(model_->index(-1, column), QItemSelectionModel::NoUpdate);
}

bool DataGrid::SetSelectedField(const QString& fieldName)
{
    const int c = ColumnOfField(fieldName);
    if (c < 0)
        return false;
    SetSelectedIndex(c);
    return true;
}

int DataGrid::ActiveRow() const
{
    const Dataset* ds = DataSet();
    if (!ds || !model_->Open() || ds->RecNo() < 1)
        return -1;
    // Record numbers start at 1 and rows at 0, so record 5 is row 4.
    return ds->RecNo() - 1;
}

Field* DataGrid::FieldAt(const QPoint& viewportPos) const
{
    const int c = columnAt(viewportPos.x());
    // columnAt gives -1 to the right of the last column, which means no field.
    return c >= 0 && c < ColumnCount() ? Column(c).field : nullptr;
}

} // namespace kx
