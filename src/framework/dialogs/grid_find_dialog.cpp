// The grid find form: its controls, opening for a grid, the field list and field kinds, keys.
// The find commands and the hit list are in grid_find_commands.cpp.
#include "framework/dialogs/grid_find_dialog.h"

#include "framework/core/form_key_nav.h"
#include "framework/core/form_place.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/number_mask.h"
#include "framework/core/session.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/controls/picture_mask.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_combo_dlg.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

namespace kx {

namespace {

constexpr int kFormWidth = 620;
constexpr int kTopHeight = 78;

// The column title as the field list shows it: without the "more" dots titles often carry.
QString ListTitle(QString title)
{
    // Both kinds of dots are taken out wherever they stand, then the ends are trimmed, so "Name
    // ..." is listed as "Name". Only the shown text changes; the search uses the field name kept
    // in the item's data.
    title.remove(QStringLiteral("..."));
    title.remove(QChar(0x2026));
    return title.trimmed();
}

// Gives the control its parent, its bounds in that parent's coordinates and its name in the form,
// then hands it back with its own type, so the member can be set in the same statement.
template <class T>
T* Place(Form& form, QWidget* parent, const QString& name, T* control, const QRect& bounds)
{
    control->setParent(parent);
    control->setGeometry(bounds);
    return form.Own(name, control);
}

// Only a sign or a point typed in the number editor is no number yet: the key stays empty.
void SaveNumberText(Field& field, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u"-" || t == u"." || t == u"-.")
        field.Clear();
    else
        field.SetText(t);
}

} // namespace

// BuildControls must come before the handlers can run, since they use the status bar, the key
// editors and the comparison list without testing for null.
TGridFind_f::TGridFind_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("GridFind_f"));
    setWindowTitle(QStringLiteral(u"搜尋資料"));
    resize(kFormWidth, kTopHeight + 80);
    BuildControls();
    BuildHitGrid();
    SetKeyPreview(true);
    OnCreate = [this](Form&) {
        PlaceForm(*this, AppMainWindow(), 1);
        SetColor(ColorToValue(DlgColor));
        // Without a valid DlgColor the status panel keeps its normal palette. With one, the
        // palette alone is not enough: a label leaves its background unpainted until auto fill is
        // on.
        if (!DlgColor.isValid())
            return;
        QLabel* panel = sbMsg->Panel(0);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, DlgColor);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    };
    OnKeyDown = [this](Form&, int& key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); };
    // Closes the two one-row datasets behind the number and date editors; Opening opens them
    // again. The hit list is not closed here but at the start of the next Opening.
    OnClose = [this](Form&) {
        qyNum_.Close();
        dateRow_.Close();
        SaveFormSet(*this, false);
    };
}

// The datasets are members, so they are destroyed after this body but before the QWidget base
// deletes its children. Deleting the direct children here, and with them all that is nested
// inside, keeps bound controls from outliving their data.
TGridFind_f::~TGridFind_f()
{
    // The controls go before the datasets they show.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TGridFind_f::BuildControls()
{
    plTop = Place(*this, this, QStringLiteral("plTop"), new QFrame, QRect(0, 0, kFormWidth, kTopHeight));
    SetControlAlign(plTop, Align::Top);

    lbField = Place(*this, plTop, QStringLiteral("lbField"), new QLabel(QStringLiteral(u"搜尋欄位")),
                    QRect(8, 12, 58, 20));
    edField = Place(*this, plTop, QStringLiteral("edField"), new QComboBox, QRect(68, 9, 150, 24));
    edMeth = Place(*this, plTop, QStringLiteral("edMeth"), new QComboBox, QRect(222, 9, 64, 24));
    edMeth->addItem(QStringLiteral(u"等於"), QStringLiteral("="));
    edMeth->addItem(QStringLiteral(u"內含"), QStringLiteral("LA"));
    edMeth->addItem(QStringLiteral(u"大於"), QStringLiteral(">"));
    edMeth->addItem(QStringLiteral(u"小於"), QStringLiteral("<"));
    // Clearing and filling the list changes the current index as well. filling_ holds those
    // changes back, because ApplyFieldKind may show a message and moves the focus.
    connect(edField, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            ApplyFieldKind();
    });

    // The three key editors share this place; ApplyFieldKind shows the one that fits the field and
    // hides the others.
    const QRect keyBounds(290, 9, 170, 24);
    edKeyStr = Place(*this, plTop, QStringLiteral("edKeyStr"), new QComboBox, keyBounds);
    edKeyStr->setEditable(true);
    // Enter in the editable combo must not add the typed text to its list by itself.
    edKeyStr->setInsertPolicy(QComboBox::NoInsert);

    qyNum_.setObjectName(QStringLiteral("qyNum"));
    dsNum_.SetDataSet(&qyNum_);
    edKeyFloat = Place(*this, plTop, QStringLiteral("edKeyFloat"), new DBComboBox, keyBounds);
    edKeyFloat->SetDropDownList(false);
    edKeyFloat->SetDataSource(&dsNum_);
    edKeyFloat->SetDataField(QStringLiteral("F1"));
    edKeyFloat->setValidator(new PictureValidator(NumberMask(18, 6, true, true), edKeyFloat));
    edKeyFloat->DataLink().OnSave = [this](Field& f) { SaveNumberText(f, edKeyFloat->currentText()); };

    // A picker bound to data needs a record to write to, so the date key lives in a dataset with
    // this single field, separate from the grid's data.
    dateRow_.AddField(QStringLiteral("KEYDATE"), FieldType::DateTime);
    dsDate_.SetDataSet(&dateRow_);
    edKeyDate = Place(*this, plTop, QStringLiteral("edKeyDate"), new DBDateTimePicker, keyBounds);
    edKeyDate->SetDataSource(&dsDate_);
    edKeyDate->SetDataField(QStringLiteral("KEYDATE"));

    gbDirection = Place(*this, plTop, QStringLiteral("gbDirection"), new QGroupBox(QStringLiteral(u" 方向 ")),
                        QRect(468, 2, 140, 42));
    rbUp = Place(*this, gbDirection, QStringLiteral("rbUp"), new QRadioButton(QStringLiteral(u"向上")),
                 QRect(10, 17, 58, 20));
    rbDown = Place(*this, gbDirection, QStringLiteral("rbDown"), new QRadioButton(QStringLiteral(u"向下")),
                   QRect(72, 17, 58, 20));
    rbDown->setChecked(true);
    // A click on a direction forgets the last key found, so the next search tests the current
    // record again instead of stepping past it.
    for (QRadioButton* rb : {rbUp, rbDown})
        connect(rb, &QRadioButton::clicked, this, [this] { search_.ForgetKey(); });

    btFindAll = Place(*this, plTop, QStringLiteral("btFindAll"), new QPushButton(QStringLiteral(u"全部尋找")),
                      QRect(68, 44, 100, 28));
    btFindNext = Place(*this, plTop, QStringLiteral("btFindNext"),
                       new QPushButton(QStringLiteral(u"F3 找下一筆")), QRect(174, 44, 112, 28));
    btClose = Place(*this, plTop, QStringLiteral("btClose"), new QPushButton(QStringLiteral(u"關閉")),
                    QRect(292, 44, 80, 28));
    // Push buttons in a dialog are auto-default, so Enter could press one of them. Enter is
    // handled in KeyDown instead.
    for (QPushButton* b : {btFindAll, btFindNext, btClose})
        b->setAutoDefault(false);
    connect(btFindAll, &QPushButton::clicked, this, &TGridFind_f::FindAll);
    connect(btFindNext, &QPushButton::clicked, this, &TGridFind_f::FindNext);
    connect(btClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    sbMsg = EnsureStatusBar(QStringLiteral("sbMsg"));
    sbMsg->AddPanel(kFormWidth - 26, Qt::AlignLeft | Qt::AlignVCenter);
}

// Depends on kind_, which ApplyFieldKind sets. Integer and Number share the number editor; Text
// and None both get the text combo, so there is an editor even when the field cannot be searched.
QWidget* TGridFind_f::KeyEditor() const
{
    switch (kind_) {
    case FindKind::DateTime:
        return edKeyDate;
    case FindKind::Number:
    case FindKind::Integer:
        return edKeyFloat;
    default:
        return edKeyStr;
    }
}

// The grid, its dataset and the opener are stored before Opening, which reads all three to fill
// and preselect the field list. The form is reused, so these values replace those of the previous
// call.
void TGridFind_f::ShowFor(DataGrid& grid, const Opener& opener)
{
    grid_ = &grid;
    target_ = grid.DataSet();
    opener_ = opener;
    Opening();
    ShowModal();
}

// The order matters: the list is filled before a field is preselected, and ApplyFieldKind is
// called by hand because both steps run with filling_ set. The height is set after LoadFormSet, so
// the form starts low whatever was loaded: with a 78 high search bar, 78 + 80 = 158.
void TGridFind_f::Opening()
{
    qyHits_.Close();
    gdHits->hide();
    edKeyStr->setEditText(QString());
    OpenNumberRow();
    OpenDateRow();
    FillFieldList();
    PreselectField();
    ApplyFieldKind();
    LoadFormSet(*this, false);
    SetHeightBelowTop(80);
}

// Columns without a field are left out, so a list index is not a column index: if the second of
// three columns has no field, the third becomes item 1. Code that needs the field must go by the
// item's data. The list is left with nothing selected.
void TGridFind_f::FillFieldList()
{
    filling_ = true;
    edField->clear();
    for (int c = 0; c < grid_->ColumnCount(); ++c) {
        const GridColumn& column = grid_->Column(c);
        if (!column.field)
            continue;
        const QString title = column.title.isEmpty() ? column.field->DisplayLabel() : column.title;
        edField->addItem(ListTitle(title), column.field->FieldName());
    }
    edField->setCurrentIndex(-1);
    filling_ = false;
}

// Tries the opener's field, or for a menu item the field under the mouse, then the grid's own
// choice, then the first item. A field that is missing from the list gives -1 and falls through to
// the next try; an empty list ends at -1.
void TGridFind_f::PreselectField()
{
    filling_ = true;
    const auto indexOf = [this](const Field* f) { return f ? edField->findData(f->FieldName()) : -1; };
    const auto underMouse = [this] {
        return grid_->FieldAt(grid_->viewport()->mapFromGlobal(QCursor::pos()));
    };
    int index = -1;
    if (opener_.field)
        index = indexOf(opener_.field);
    else if (opener_.menuItem)
        index = indexOf(underMouse());
    // With row selection the mouse position decides the column; otherwise the grid's selected
    // field does.
    if (index < 0)
        index = indexOf(grid_->Options().testFlag(dgRowSelect) ? underMouse() : grid_->SelectedField());
    if (index < 0 && edField->count() > 0)
        index = 0;
    edField->setCurrentIndex(index);
    filling_ = false;
}

QString TGridFind_f::SelectedFieldName() const { return edField->currentData().toString(); }

// Sets the editor, the default comparison and the search state for the selected field. Boolean and
// Blob fields bring the message, while an empty selection finds no field and passes silently.
void TGridFind_f::ApplyFieldKind()
{
    const Field* field = target_ ? target_->FindField(SelectedFieldName()) : nullptr;
    kind_ = field ? FindKindOf(*field) : FindKind::None;
    if (field && kind_ == FindKind::None)
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"無法搜尋該類型欄位"), QString(), QStringLiteral("001"));

    for (QWidget* editor : {static_cast<QWidget*>(edKeyStr), static_cast<QWidget*>(edKeyFloat),
                            static_cast<QWidget*>(edKeyDate)})
        editor->hide();
    // Text starts with "LA", numbers and dates with "=". The choice is made anew at each field
    // change, so a comparison the user picked earlier is replaced.
    const bool text = kind_ == FindKind::Text || kind_ == FindKind::None;
    edMeth->setCurrentIndex(edMeth->findData(text ? QStringLiteral("LA") : QStringLiteral("=")));
    QWidget* editor = KeyEditor();
    // QRect::right() is the last pixel inside, hence the + 1 before the gap of 4. With the list at
    // 222 and 64 wide this gives 285 + 1 + 4 = 290, the place set in BuildControls.
    editor->move(edMeth->geometry().right() + 1 + 4, edField->y());
    editor->show();
    editor->setFocus();
    // The same key in another field is a new search and has to start on the current record.
    search_.ForgetKey();
}

// The row is closed and created anew at each opening and then put into edit state, so the picker
// can write the date at once. Edit has to follow CreateDataSet, as it needs an open dataset.
void TGridFind_f::OpenDateRow()
{
    dateRow_.Close();
    dateRow_.CreateDataSet();
    dateRow_.Edit();
}

// x, y and width are passed back unchanged from the frame, so only the height changes. extra has
// to cover what the form holds besides the search bar, such as the status bar.
void TGridFind_f::SetHeightBelowTop(int extra)
{
    const QRect frame = frameGeometry();
    SetBounds(frame.x(), frame.y(), frame.width(), plTop->height() + extra);
}

// Walks up the parents because the focus may sit in a part of an editor, such as the line edit
// inside an editable combo. The comparison list counts too, so Enter searches from there as well.
// Null gives false.
bool TGridFind_f::InKeyEditor(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (w == edKeyStr || w == edKeyFloat || w == edKeyDate || w == edMeth)
            return true;
    }
    return false;
}

// A key used here is set to 0 and does not reach FormKeyNav; the rest goes there. F3 searches from
// any control, but Enter only from a key editor or the comparison list, so elsewhere it is left to
// FormKeyNav.
void TGridFind_f::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    QWidget* focus = QApplication::focusWidget();
    switch (key) {
    case Qt::Key_Escape:
        key = 0;
        done(QDialog::Rejected);
        return;
    case Qt::Key_F3:
        key = 0;
        FindNext();
        return;
    case Qt::Key_F1:
        // F1 presses the button of a focused DBComboDlg only when it belongs to no grid; otherwise
        // the key goes on to FormKeyNav.
        if (auto* dlg = qobject_cast<DBComboDlg*>(focus); dlg && !OwningGrid(dlg)) {
            key = 0;
            dlg->ButtonClick();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (InKeyEditor(focus)) {
            key = 0;
            FindNext();
            return;
        }
        break;
    default:
        break;
    }
    FormKeyNav(*this, key, shift);
}

// The panel stays 26 narrower than the form, as when it was made: 620 gives 594. The test covers a
// resize before the status bar has its panel, and the maximum keeps the width from going negative.
void TGridFind_f::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    if (sbMsg && sbMsg->PanelCount() > 0)
        sbMsg->SetPanelWidth(0, std::max(0, width() - 26));
}

} // namespace kx
