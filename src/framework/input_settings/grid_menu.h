#pragma once
// The grid menu of the indicator button: the grid's title text, title and alternating row
// colours (kept in the grid's whole-grid settings record), their factory settings, and the
// quick string search. Its two section headers are drawn in the menu's own look.
#include <QColor>
#include <QMenu>
#include <functional>
#include <optional>

class QAction;

namespace kx {

class DataGrid;
class TKXFormImm;

class GridMenu : public QMenu {
    Q_OBJECT
public:
    // formImm tells the menu whose grid it serves: the followed form's settings, whose xAtGrid
    // has the focus.
    explicit GridMenu(std::function<TKXFormImm*()> formImm, QWidget* parent = nullptr);

    QAction* pmGrid_Color; // "===顏 色 設 定===" header
    QAction* N2;
    QAction* pmGrid_TitleFontColor;
    QAction* pmGrid_TitletColor;
    QAction* pmGrid_DblRowColor;
    QAction* pmGrid_ToDefault;
    QAction* pmGrid_Orher; // "===其 它 功 能===" header
    QAction* N1;
    QAction* pmGrid_GridFind;

    // One handler for the four colour items.
    void pmGrid_ColorClick(QAction* item);
    void pmGrid_GridFindClick();

private:
    QAction* AddHeader(const QString& name, const QString& caption);
    QAction* AddItem(const QString& name, const QString& caption, std::function<void()> onClick);

    std::function<TKXFormImm*()> formImm_;
};

// The text a menu header shows: its caption up to the first "(".
QString HeaderText(const QString& caption);

// The colour dialog (never the native one, so it looks and behaves alike everywhere), starting
// at initial; nullopt when cancelled.
std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent);

} // namespace kx
