/*
 * Searches the DEFSIGN table and lets the user take one row from a grid. ShowSignin sets the
 * connection, runs a first search and shows the kept form modally; each search builds its
 * statement from the search bar, opens qySign and loads the rows into dsSign, which the grid shows
 * through srcSign. Signals from srcSign decide whether OK is enabled, and btOKClick relies on that
 * state before it copies the row into DlgResult. The connection must be set before a search, and
 * both the query and the dataset are closed when the dialog is done.
 */
#include "framework/dialogs/signin_dialog.h"

#include "framework/core/form_place.h"
#include "framework/core/help_doc.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"
#include "platform/data/dataset_connection.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/grid/data_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace kx {

namespace {

constexpr int kClientWidth = 700;
constexpr int kClientHeight = 420;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 26;
constexpr int kButtonTop = 9;
// OK and Help sit at these distances to the left and right of the centred Cancel.
constexpr int kOkToCancel = 90;
constexpr int kCancelToHelp = 90;
constexpr int kFooterPlace = 5;

const QColor kTeal(0x00, 0x80, 0x80);

// Goes null when the form is destroyed by other means, so SIGNIN_f then builds a new one and
// ReleaseForm deletes nothing.
QPointer<TSIGNIN_f> g_form;

void ReleaseForm() { delete g_form.data(); }

QFrame* MakePanel(Form& form, const QString& name, int height, Align align)
{
    auto* panel = form.Own(name, new QFrame(&form));
    panel->resize(form.width(), height);
    SetControlAlign(panel, align);
    return panel;
}

QLabel* MakeLabel(Form& form, const QString& name, const QString& text, QWidget* parent, int left, int top)
{
    auto* label = form.Own(name, new QLabel(text, parent));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(Form& form, const QString& name, const QString& text, QWidget* parent, int left,
                        int top)
{
    auto* button = form.Own(name, new QPushButton(text, parent));
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    return button;
}

} // namespace

TSIGNIN_f::TSIGNIN_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("SIGNIN_f"));
    setWindowTitle(QStringLiteral(u"表尾格式查詢視窗"));
    resize(kClientWidth, kClientHeight);

    plSeek = MakePanel(*this, QStringLiteral("plSeek"), 38, Align::Top);
    lbCond = MakeLabel(*this, QStringLiteral("lbCond"), QStringLiteral(u"條件"), plSeek, 8, 11);
    cbSeek = Own(QStringLiteral("cbSeek"), new QComboBox(plSeek));
    cbSeek->setGeometry(48, 7, 130, 24);
    // The order matters: SearchSql takes index 0 as NO_DS and any other index as SIGNIN_DS.
    cbSeek->addItems({QStringLiteral(u"表尾格式名稱"), QStringLiteral(u"格式內容")});
    cbSeek->setCurrentIndex(0);
    lbSeek = MakeLabel(*this, QStringLiteral("lbSeek"), QStringLiteral(u"索引值"), plSeek, 192, 11);
    edSeek = Own(QStringLiteral("edSeek"), new QLineEdit(plSeek));
    edSeek->setGeometry(250, 7, 220, 24);
    btSeek = MakeButton(*this, QStringLiteral("btSeek"), QStringLiteral(u"F3搜尋"), plSeek, 480, 6);

    plButtons = MakePanel(*this, QStringLiteral("plButtons"), 44, Align::Bottom);
    btOK = MakeButton(*this, QStringLiteral("btOK"), QStringLiteral(u"確定"), plButtons, 0, kButtonTop);
    btCancel = MakeButton(*this, QStringLiteral("btCancel"), QStringLiteral(u"取消"), plButtons, 0,
                          kButtonTop);
    btHelp = MakeButton(*this, QStringLiteral("btHelp"), QStringLiteral(u"說明"), plButtons, 0, kButtonTop);
    btOK->setEnabled(false);
    // The three buttons were made at left 0, so they need placing once here, before any later
    // resize does it.
    PlaceButtons();

    srcSign.SetAutoEdit(false);
    srcSign.SetDataSet(&dsSign);
    gdSign = Own(QStringLiteral("gdSign"), new DataGrid(this));
    SetControlAlign(gdSign, Align::Client);
    gdSign->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect
                       | dgAlwaysShowSelection);
    gdSign->SetTitleFontColor(ColorToValue(kTeal));
    gdSign->SetFixedCols(0);
    gdSign->SetSelected(
        {QStringLiteral(u"NO_DS\t20\t表尾格式名稱"), QStringLiteral(u"SIGNIN_DS\t100\t內容")});
    gdSign->SetDataSource(&srcSign);

    // The grid comes between the search bar and the buttons, as the eye reads the window.
    const QList<QWidget*> order{cbSeek, edSeek, btSeek, gdSign, btOK, btCancel, btHelp};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Either signal can change whether there is a row to take: a search closes and refills the
    // dataset, and a change of state may leave Browse.
    connect(&srcSign, &DataSource::stateChanged, this, &TSIGNIN_f::UpdateOk);
    connect(&srcSign, &DataSource::datasetChanged, this, &TSIGNIN_f::UpdateOk);
    connect(btSeek, &QPushButton::clicked, this, &TSIGNIN_f::btSeekClick);
    connect(btOK, &QPushButton::clicked, this, &TSIGNIN_f::btOKClick);
    connect(btHelp, &QPushButton::clicked, this, &TSIGNIN_f::btHelpClick);
    connect(gdSign, &QAbstractItemView::doubleClicked, this, &TSIGNIN_f::btOKClick);
    SetButtonModalResult(btCancel, mrCancel);

    // Gives true for the keys it acts on and false for the rest. F3 searches from anywhere in the
    // dialog, but only without modifiers. Plain Enter depends on the focus: in edSeek it searches,
    // in the grid or a widget belonging to it it takes the row, and elsewhere it is left alone.
    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        if (key == Qt::Key_F3 && shift == Qt::NoModifier) {
            btSeekClick();
            return true;
        }
        if (!IsPlainEnter(key, shift))
            return false;
        if (edSeek->hasFocus()) {
            btSeekClick();
            return true;
        }
        if (OwningGrid(QApplication::focusWidget()) == gdSign) {
            btOKClick();
            return true;
        }
        return false;
    });
    OnCreate = [](Form& form) { PlaceForm(form, AppMainWindow(), kFooterPlace); };
    OnShow = [](Form& form) { LoadFormSet(form, false); };
    OnClose = [](Form& form) { SaveFormSet(form, false); };
    edSeek->setFocus();
}

// ISNULL turns a null footer into an empty one, so rows of both kinds stay out of the list. An
// empty search text adds no condition and lists every remaining row; otherwise LikeCond appends
// one on the column chosen in cbSeek, joined with "and". The ORDER BY has to come last, after that
// optional condition.
QString TSIGNIN_f::SearchSql() const
{
    QString sql = QStringLiteral("Select * FROM DEFSIGN   Where ISNULL(SIGNIN_DS,'') <> '' ");
    const QString value = edSeek->text();
    if (!value.isEmpty()) {
        const bool byName = cbSeek->currentIndex() == 0;
        sql += LikeCond(byName ? QStringLiteral("NO_DS") : QStringLiteral("SIGNIN_DS"), value,
                        byName ? QStringLiteral("R") : QStringLiteral("A"), QStringLiteral("and"));
    }
    return sql + QStringLiteral(" ORDER BY NO_DS");
}

void TSIGNIN_f::btSeekClick()
{
    // The rows of the search before are dropped first, so if the new statement fails to open, the
    // grid has no old rows left that OK could take.
    CloseQuery();
    qySign.SetSQL(SearchSql());
    qySign.Open();
    LoadQuery(dsSign, qySign);
    dsSign.First();
}

// Also reached by a double click and by Enter in the grid, which do not pass through the button;
// the enabled check keeps them from reading a row when there is none. DlgResult is filled before
// the modal result is set, so it is ready when ShowSignin returns true.
void TSIGNIN_f::btOKClick()
{
    if (!btOK->isEnabled())
        return;
    DlgResult = {dsSign.FieldByName(QStringLiteral("NO_DS"))->AsString(),
                 dsSign.FieldByName(QStringLiteral("SIGNIN_DS"))->AsString()};
    SetModalResult(mrOk);
}

void TSIGNIN_f::btHelpClick() { ShowHelpDoc(QStringLiteral("G_SIGNIN.doc")); }

void TSIGNIN_f::CloseQuery()
{
    dsSign.Close();
    qySign.Close();
}

// A row can be taken only while the dataset is browsing and holds at least one. The fixed column
// count is put back to the constructor's 0 whenever a change has altered it.
void TSIGNIN_f::UpdateOk()
{
    btOK->setEnabled(srcSign.State() == DatasetState::Browse && !dsSign.IsEmpty());
    if (gdSign->FixedCols() != 0)
        gdSign->SetFixedCols(0);
}

void TSIGNIN_f::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    PlaceButtons();
}

void TSIGNIN_f::PlaceButtons()
{
    // Cancel is centred and the others keep their distance from it: at a width of 700 it stands at
    // (700 - 75) / 2 = 312, OK at 222 and Help at 402, which leaves 15 pixels between neighbours.
    const int cancelLeft = (width() - kButtonWidth) / 2;
    btCancel->move(cancelLeft, kButtonTop);
    btOK->move(cancelLeft - kOkToCancel, kButtonTop);
    btHelp->move(cancelLeft + kCancelToHelp, kButtonTop);
}

TSIGNIN_f& SIGNIN_f()
{
    if (!g_form) {
        static bool releaseRegistered = false;
        // Registered once only, even when the form has been destroyed and is made again.
        if (!releaseRegistered) {
            qAddPostRoutine(ReleaseForm);
            releaseRegistered = true;
        }
        g_form = Form::Create<TSIGNIN_f>();
    }
    return *g_form;
}

bool ShowSignin()
{
    TSIGNIN_f& form = SIGNIN_f();
    form.qySign.SetConnection(xDB);
    // Declared ahead of the search, so the query and dataset are closed after a failed search as
    // well as after the dialog. The chosen values are already in DlgResult by then.
    struct QueryCloser {
        TSIGNIN_f& form;
        ~QueryCloser() { form.CloseQuery(); }
    } closer{form};
    // The form is reused, so this first search follows whatever the search bar still holds from
    // the last time.
    form.btSeekClick();
    return ShowModalWithoutMessageHook(form) == mrOk;
}

} // namespace kx
