#pragma once
// The grid's fixed columns stay in place while the others scroll sideways: a second view on
// the same rows and the same current cell lies over the grid's left edge, showing only the
// fixed columns, and scrolls up and down with the grid.
#include <QObject>

class QTableView;

namespace kx {

class DataGrid;

class FrozenColumns : public QObject {
    Q_OBJECT
public:
    explicit FrozenColumns(DataGrid* grid);

    // Shows the first count columns fixed (0: none) and lays the overlay out again.
    void Update(int count);
    QTableView* View() const { return view_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    DataGrid* grid_;
    QTableView* view_;
    int count_ = 0;
    int requested_ = 0;
};

} // namespace kx
