#pragma once
// The indicator column left of the data: an arrow on the current record, a pencil while it is
// edited, a star on a new record. The button above it (the corner) is the grid's indicator
// button.
#include <QHeaderView>

namespace kx {

class DataGrid;

class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicator(DataGrid* grid);

    enum class Mark { None, Current, Edit, Insert };
    // What the indicator shows on row (0-based).
    Mark MarkOf(int row) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    DataGrid* grid_;
};

} // namespace kx
