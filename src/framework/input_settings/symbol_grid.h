#pragma once
// The special-symbol table of the control settings dialog: 15 columns by 20 rows of 36-pixel
// cells, read only, the current cell on yellow, each symbol drawn centred in the large face of a
// panel of the dialog.
#include <QTableWidget>

class QLabel;

namespace kx {

class SymbolGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 15;
    static constexpr int kRows = 20;
    static constexpr int kCellSize = 36;

    explicit SymbolGrid(QWidget* parent = nullptr);

    QString CellText(int column, int row) const;
    // A cell outside the table is left alone.
    void SetCellText(int column, int row, const QString& text);
    QString CurrentText() const;
    // Empties every cell.
    void ClearCells();

    // The panel whose face and text colour draw the symbols.
    void SetDrawPanel(QLabel* panel) { drawPanel_ = panel; }
    QLabel* DrawPanel() const { return drawPanel_; }

    static QColor CurrentCellColor() { return Qt::yellow; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QLabel* drawPanel_ = nullptr;
};

} // namespace kx
