#pragma once
// The sign-off footer lookup: the company's stored footer texts (table DEFSIGN) searched by
// name or content and picked from a grid. The dialog is made on first use and kept.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/widgets/forms/form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

class DataGrid;

class TSIGNIN_f : public Form {
    Q_OBJECT
public:
    explicit TSIGNIN_f(QWidget* parent = nullptr);

    QFrame* plSeek;
    QLabel* lbCond;
    QComboBox* cbSeek;
    QLabel* lbSeek;
    QLineEdit* edSeek;
    QPushButton* btSeek;
    DataGrid* gdSign;
    QFrame* plButtons;
    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btHelp;

    Query qySign;
    Dataset dsSign;
    DataSource srcSign;

    // The statement of the search for what the search bar holds now.
    QString SearchSql() const;
    // Runs the search on the query's connection and shows its rows.
    void btSeekClick();
    // Takes the current row when OK is enabled: DlgResult := (NO_DS, SIGNIN_DS).
    void btOKClick();
    void btHelpClick();
    void CloseQuery();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateOk();
    void PlaceButtons();
};

// The dialog, made (owned by the application) on first call and reused afterwards.
TSIGNIN_f& SIGNIN_f();

// Shows the footer lookup on the framework connection. True after OK; DlgResult then holds
// NO_DS and SIGNIN_DS of the chosen row.
bool ShowSignin();

} // namespace kx
