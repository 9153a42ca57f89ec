#pragma once
// The grid find dialog "搜尋資料": the user picks a column of a data grid, a comparison and a
// key; find next moves the grid's dataset to the next matching record up or down, find all
// lists every match in a hit list below the search bar, and a click on a hit moves the grid
// there. One form serves every grid of the process and is reused.
#include "framework/dialogs/grid_find_search.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QPointer>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kx {

class DBComboBox;
class DBDateTimePicker;
class StatusBar;

class TGridFind_f : public Form {
    Q_OBJECT
public:
    explicit TGridFind_f(QWidget* parent = nullptr);
    ~TGridFind_f() override;

    // How the dialog was opened: from a field, from a menu item (the field under the mouse
    // is taken) or from nothing.
    struct Opener {
        const Field* field = nullptr;
        bool menuItem = false;
    };
    // Opens modally for grid, whose dataset must be open; returns when the dialog closes.
    void ShowFor(DataGrid& grid, const Opener& opener);

    QFrame* plTop = nullptr;
    QLabel* lbField = nullptr;
    QComboBox* edField = nullptr; // shows column titles, yields field names
    QComboBox* edMeth = nullptr; // values "=", "LA", ">", "<"
    QComboBox* edKeyStr = nullptr;
    DBComboBox* edKeyFloat = nullptr; // bound to F1 of the number row
    DBDateTimePicker* edKeyDate = nullptr;
    QGroupBox* gbDirection = nullptr;
    QRadioButton* rbUp = nullptr;
    QRadioButton* rbDown = nullptr;
    QPushButton* btFindAll = nullptr;
    QPushButton* btFindNext = nullptr;
    QPushButton* btClose = nullptr;
    DataGrid* gdHits = nullptr;
    StatusBar* sbMsg = nullptr;

    DataGrid* TargetGrid() const { return grid_.data(); }
    Dataset* TargetDataSet() const { return target_.data(); }
    FindKind Kind() const { return kind_; }
    const GridSearch& Search() const { return search_; }
    Dataset& NumberRow() { return qyNum_; }
    Dataset& Hits() { return qyHits_; }
    // The key editor shown for the field kind.
    QWidget* KeyEditor() const;

    // The buttons' commands.
    void FindNext();
    void FindAll();

    // Texts of the hit list are cut to this many characters, the size of its TXT column.
    static constexpr int HitTextSize = 80;
    // Find all shows the wait cursor and its progress once it has run this long.
    static inline int ProgressDelayMs = 300;
    static QString HitText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildHitGrid();
    void Opening();
    void FillFieldList();
    void PreselectField();
    void ApplyFieldKind();
    QString SelectedFieldName() const;
    // The key as C of the search reads it; may write the history of the editor used.
    QVariant ReadKey();
    void OpenNumberRow();
    void OpenDateRow();
    void OpenHitList();
    void FillHits(const std::vector<FindHit>& hits);
    void FollowHit();
    void SetHeightBelowTop(int extra);
    void KeyDown(int& key, Qt::KeyboardModifiers shift);
    bool InKeyEditor(const QWidget* widget) const;

    QPointer<DataGrid> grid_;
    QPointer<Dataset> target_;
    Opener opener_;
    FindKind kind_ = FindKind::None;
    GridSearch search_;
    bool filling_ = false;

    Dataset qyNum_;
    DataSource dsNum_;
    Dataset dateRow_;
    DataSource dsDate_;
    Dataset qyHits_;
    DataSource dsHits_;
};

} // namespace kx
