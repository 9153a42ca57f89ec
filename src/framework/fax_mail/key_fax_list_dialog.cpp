/*
 * Runs two kept modal dialogs: a grid for the fax numbers or mail addresses of the recipients, and
 * a picker that adds a customer's contacts to an address. ShowKeyFaxList copies the caller's list
 * into the in-memory qyFax with Fill, shows the form and, only after OK, copies the edited columns
 * back with WriteBack, matching rows to items by SEQ. In mail mode PickContacts opens the picker
 * for the current row; ShowKeyFaxMail loads the contacts and leaves the joined addresses in the
 * shared DlgResult, which has to be read before another dialog fills it.
 */
#include "framework/fax_mail/key_fax_list_dialog.h"

#include "framework/core/help_doc.h"
#include "framework/core/layout_store.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"
#include "platform/data/dataset_connection.h"
#include "platform/data/query.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/data_controls/db_combo_dlg.h"
#include "platform/widgets/grid/data_grid.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPointer>
#include <QPushButton>

namespace kx {

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 26;
constexpr int kButtonTop = 9;
const QColor kTeal(0x00, 0x80, 0x80);

QPointer<TKeyFaxList_f> g_list;
QPointer<TKeyFaxMail_f> g_contacts;

// Runs while QCoreApplication is being destroyed and serves both forms; one that was never made is
// null here, and deleting null does nothing.
void ReleaseForms()
{
    delete g_list.data();
    delete g_contacts.data();
}

// Both form functions call this, and the flag keeps the routine from being registered a second
// time.
void RegisterRelease()
{
    static bool registered = false;
    if (!registered) {
        qAddPostRoutine(ReleaseForms);
        registered = true;
    }
}

QFrame* ButtonPanel(Form& form)
{
    auto* panel = form.Own(QStringLiteral("plButtons"), new QFrame(&form));
    panel->resize(form.width(), 44);
    SetControlAlign(panel, Align::Bottom);
    return panel;
}

QPushButton* MakeButton(Form& form, const QString& name, const QString& text, QWidget* parent)
{
    auto* button = form.Own(name, new QPushButton(text, parent));
    button->resize(kButtonWidth, kButtonHeight);
    return button;
}

// For display only, as WriteBack does not read it: pages 2 and 5 show as 2-5, and if either end is
// 0 the text stands for all pages.
QString PageText(const TKXFaxList& item)
{
    return item.BeginPage != 0 && item.EndPage != 0
        ? QStringLiteral("%1-%2").arg(item.BeginPage).arg(item.EndPage)
        : QStringLiteral(u"全部");
}

} // namespace

// ---------------------------------------------------------------- recipient list

TKeyFaxList_f::TKeyFaxList_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("KeyFaxList_f"));
    resize(640, 320);
    QFrame* buttons = ButtonPanel(*this);
    btOK = MakeButton(*this, QStringLiteral("btOK"), QStringLiteral(u"確定"), buttons);
    btCancel = MakeButton(*this, QStringLiteral("btCancel"), QStringLiteral(u"取消"), buttons);
    btHelp = MakeButton(*this, QStringLiteral("btHelp"), QStringLiteral(u"說明"), buttons);
    SetButtonModalResult(btOK, mrOk);
    SetButtonModalResult(btCancel, mrCancel);

    // The layout of RPTFAX; the rows live only in memory.
    qyFax.AddField(QStringLiteral("SEQ"), FieldType::Integer);
    // Fill appends its values by position, so the order of these fields and of the values there
    // must change together.
    qyFax.AddField(QStringLiteral("ID"), FieldType::WideString, 20);
    qyFax.AddField(QStringLiteral("NAM"), FieldType::WideString, 60);
    qyFax.AddField(QStringLiteral("PAGE"), FieldType::WideString, 20);
    qyFax.AddField(QStringLiteral("FAX"), FieldType::WideString, 40);
    qyFax.AddField(QStringLiteral("MAIL"), FieldType::WideString, 100);
    qyFax.AddField(QStringLiteral("PDFPW"), FieldType::WideString, 30);
    dsFax.SetDataSet(&qyFax);

    edMail = Own(QStringLiteral("edMail"), new DBComboDlg(this));
    edMail->setMaxLength(200);
    edMail->setToolTip(QStringLiteral(u"F1 選取連絡人"));
    edMail->SetDataSource(&dsFax);
    edMail->SetDataField(QStringLiteral("MAIL"));
    edMail->hide();
    edMail->OnCustomDlg = [this](DBComboDlg&) { PickContacts(); };

    gdFax = Own(QStringLiteral("gdFax"), new DataGrid(this));
    SetControlAlign(gdFax, Align::Client);
    gdFax->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs
                      | dgEnterToTab | dgAlwaysShowSelection);
    gdFax->SetTitleFontColor(ColorToValue(kTeal));
    gdFax->SetDataSource(&dsFax);
    // Names the control that edits the MAIL column, so edMail here must match the object name
    // given to the DBComboDlg above.
    gdFax->SetControlType({QStringLiteral("MAIL;CustomEdit;edMail")});

    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        // The column counts as well as the editor, because the cell can be selected while its
        // editor does not have the focus.
        const bool inMail = edMail->hasFocus()
            || (gdFax->SelectedField() && gdFax->SelectedField()->FieldName() == QStringLiteral("MAIL"));
        if (key == Qt::Key_F1 && shift == Qt::NoModifier && Mode == flmMail && inMail) {
            PickContacts();
            return true;
        }
        return false;
    });
    connect(btHelp, &QPushButton::clicked, this, [this] {
        ShowHelpDoc(Mode == flmFax ? QStringLiteral("GKeyFaxList01.doc")
                                   : QStringLiteral("GKeyFaxList02.doc"));
    });
    OnShow = [](Form& form) { LoadFormSet(form, false); };
    OnClose = [](Form& form) { SaveFormSet(form, false); };
    PlaceButtons();
}

// Rebuilds the rows from scratch, since the kept form still holds those of the previous call.
void TKeyFaxList_f::Fill(const TKXFaxListArray& list, int mode, int content)
{
    Mode = mode;
    setWindowTitle(mode == flmFax ? QStringLiteral(u"輸入傳真號碼") : QStringLiteral(u"輸入E-Mail"));
    qyFax.Close();
    qyFax.CreateDataSet();
    const char* fixed[] = {"SEQ", "ID", "NAM", "PAGE"};
    // The fields outlast a call and are still read-only from the last Fill, so the mark is lifted
    // while rows are appended and set again before the user can edit.
    for (const char* name : fixed)
        qyFax.FieldByName(QString::fromLatin1(name))->SetReadOnly(false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TKXFaxList& item = list[i];
        // SEQ is the list index plus 1 and the key by which WriteBack finds the item again:
        // list[0] becomes row 1.
        qyFax.AppendRecord(
            {int(i + 1), item.ID, item.Name, PageText(item), item.FaxNum, item.Mail, item.Password});
    }
    for (const char* name : fixed)
        qyFax.FieldByName(QString::fromLatin1(name))->SetReadOnly(true);
    qyFax.First();
    QStringList columns{QStringLiteral(u"SEQ\t4\t序號"), QStringLiteral(u"ID\t8\t代號"),
                        QStringLiteral(u"NAM\t12\t名稱"), QStringLiteral(u"PAGE\t10\t頁次")};
    if (mode == flmFax)
        columns << QStringLiteral(u"FAX\t17\t傳真號碼");
    else
        columns << QStringLiteral(u"MAIL\t30\tE-Mail");
    // 26 is mcPdf, the one content with a password. The fax routes pass 0 and so do not show this
    // column.
    if (content == 26)
        columns << QStringLiteral(u"PDFPW\t20\tPDF檔密碼");
    gdFax->SetSelected(columns);
    gdFax->SetFixedCols(1);
    for (const char* name : {"SEQ", "ID", "NAM", "PAGE"})
        gdFax->SetFieldTabStop(QString::fromLatin1(name), false);
    gdFax->SetSelectedField(mode == flmFax ? QStringLiteral("FAX") : QStringLiteral("MAIL"));
    gdFax->setFocus();
}

void TKeyFaxList_f::WriteBack(TKXFaxListArray& list)
{
    // Finishes an edit still open in the current row, so that a value typed just before OK is
    // among those read below.
    qyFax.CheckBrowseMode();
    // Asks the grid rather than the content code: if the password column was not shown, the items
    // keep the passwords they came with.
    const bool withPassword = gdFax->ColumnOfField(QStringLiteral("PDFPW")) >= 0;
    Field* seq = qyFax.FieldByName(QStringLiteral("SEQ"));
    for (int rec = 1; rec <= qyFax.RecordCount(); ++rec) {
        // A row whose SEQ fits no item is skipped. One added in the grid has no SEQ, which reads
        // as 0 and gives index -1.
        const int index = qyFax.RecordValue(rec, *seq).toInt() - 1;
        if (index < 0 || index >= int(list.size()))
            continue;
        TKXFaxList& item = list[std::size_t(index)];
        const auto text = [&](const char* field) {
            return qyFax.RecordText(rec, *qyFax.FieldByName(QString::fromLatin1(field)));
        };
        if (Mode == flmFax)
            item.FaxNum = text("FAX");
        else
            item.Mail = text("MAIL");
        if (withPassword)
            item.Password = text("PDFPW");
    }
}

// Works on the current row; without a row or a customer ID there is nothing to look contacts up
// by, and it does nothing.
void TKeyFaxList_f::PickContacts()
{
    if (qyFax.IsEmpty())
        return;
    const QString id = qyFax.FieldByName(QStringLiteral("ID"))->AsString();
    if (id.isEmpty())
        return;
    if (!ShowKeyFaxMail(id, qyFax.FieldByName(QStringLiteral("MAIL"))->AsString()))
        return;
    // The row may already be in edit when the picker is opened from its cell, so editing is
    // started only from the browse state.
    if (qyFax.State() == DatasetState::Browse)
        qyFax.Edit();
    // Replaces the whole address. Nothing typed before is lost, because the old text was passed to
    // the picker and comes back at the front of the result.
    qyFax.FieldByName(QStringLiteral("MAIL"))->SetText(DlgResult.value(0).toString());
    qyFax.Post();
}

void TKeyFaxList_f::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    PlaceButtons();
}

// Places the three buttons from the middle of the form: at a width of 640, OK starts at 320 - 37 -
// 75 - 16 = 192, Cancel at 275 and Help at 358.
void TKeyFaxList_f::PlaceButtons()
{
    const int okLeft = width() / 2 - kButtonWidth / 2 - kButtonWidth - 16;
    btOK->move(okLeft, kButtonTop);
    btCancel->move(okLeft + kButtonWidth + 8, kButtonTop);
    btHelp->move(btCancel->x() + kButtonWidth + 8, kButtonTop);
}

TKeyFaxList_f& KeyFaxList_f()
{
    if (!g_list) {
        RegisterRelease();
        g_list = Form::Create<TKeyFaxList_f>();
    }
    return *g_list;
}

bool ShowKeyFaxList(TKXFaxListArray& list, int mode, int content)
{
    TKeyFaxList_f& form = KeyFaxList_f();
    form.Fill(list, mode, content);
    if (ShowModalWithoutMessageHook(form) != mrOk)
        return false;
    // Reached only after OK; otherwise the edits stay in qyFax, where the next Fill discards them,
    // and the caller's list is unchanged.
    form.WriteBack(list);
    return true;
}

// ---------------------------------------------------------------- contact picker

TKeyFaxMail_f::TKeyFaxMail_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("KeyFaxMail_f"));
    setWindowTitle(QStringLiteral(u"選取連絡人"));
    resize(520, 300);
    QFrame* buttons = ButtonPanel(*this);
    btOK = MakeButton(*this, QStringLiteral("btOK"), QStringLiteral(u"確定"), buttons);
    btCancel = MakeButton(*this, QStringLiteral("btCancel"), QStringLiteral(u"取消"), buttons);
    SetButtonModalResult(btOK, mrOk);
    SetButtonModalResult(btCancel, mrCancel);
    dsMan.SetDataSet(&qyMan);
    gdMan = Own(QStringLiteral("gdMan"), new DataGrid(this));
    SetControlAlign(gdMan, Align::Client);
    gdMan->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect
                      | dgAlwaysShowSelection);
    gdMan->SetTitleFontColor(ColorToValue(kTeal));
    gdMan->SetDataSource(&dsMan);
    gdMan->SetControlType({QStringLiteral("TRN;CheckBox;T;F")});
    // A press changes the mark only in the TRN column, found from the centre of the pressed cell;
    // elsewhere it just selects. Model rows count from 0 and records from 1, hence the + 1.
    connect(gdMan, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (Field* f = gdMan->FieldAt(gdMan->visualRect(index).center());
            f && f->FieldName().compare(QStringLiteral("TRN"), Qt::CaseInsensitive) == 0)
            Toggle(index.row() + 1);
    });
    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        // Space works from whichever column is current, as the whole row is selected; an empty
        // dataset has no current record to toggle.
        if (key == Qt::Key_Space && shift == Qt::NoModifier && !qyMan.IsEmpty()) {
            Toggle(qyMan.RecNo());
            return true;
        }
        return false;
    });
    OnShow = [](Form& form) { LoadFormSet(form, false); };
    OnClose = [](Form& form) { SaveFormSet(form, false); };
}

void TKeyFaxMail_f::Load(const QString& cusId)
{
    qyMan.Close();
    Query query;
    query.SetConnection(xDB);
    // The query itself supplies TRN as 'F' for each contact, so no mark carries over from the
    // customer shown before. Both values are put into the SQL text and so go through QuotedN.
    query.SetSQL(QStringLiteral("select 'F' AS TRN , * from CUS_MAN  where COMP_MN=") + QuotedN(CompCode)
                 + QStringLiteral(" and NUM_MN=") + QuotedN(cusId) + QStringLiteral(" order by SEQ_MN "));
    query.Open();
    // The query ends with this method; the marks are set in qyMan, which keeps the rows while the
    // dialog is open.
    LoadQuery(qyMan, query);
    // Leaves TRN as the one field that can be written, which Toggle needs. The name is compared
    // without regard to case, as a database may return column names in another case.
    for (int i = 0; i < qyMan.FieldCount(); ++i)
        qyMan.Fields(i)->SetReadOnly(
            qyMan.Fields(i)->FieldName().compare(QStringLiteral("TRN"), Qt::CaseInsensitive) != 0);
    gdMan->SetSelected({QStringLiteral(u"TRN\t1\t選"), QStringLiteral(u"SEQ_MN\t4\t序號"),
                        QStringLiteral(u"OCC_MN\t8\t職稱"), QStringLiteral(u"NAM_MN\t12\t連絡人"),
                        QStringLiteral(u"EMAIL_MN\t39\tE-MAIL")});
    for (const char* name : {"SEQ_MN", "OCC_MN", "NAM_MN", "EMAIL_MN"})
        gdMan->SetFieldTabStop(QString::fromLatin1(name), false);
    qyMan.First();
    gdMan->SetSelectedField(QStringLiteral("TRN"));
    gdMan->setFocus();
}

// Also makes recNo, counted from 1, the current record. Any text other than "T" counts as unmarked
// and becomes "T".
void TKeyFaxMail_f::Toggle(int recNo)
{
    if (recNo < 1 || recNo > qyMan.RecordCount())
        return;
    qyMan.SetRecNo(recNo);
    Field* trn = qyMan.FieldByName(QStringLiteral("TRN"));
    qyMan.Edit();
    trn->SetText(trn->AsString() == QStringLiteral("T") ? QStringLiteral("F") : QStringLiteral("T"));
    qyMan.Post();
}

// Appends the marked addresses to mail, with a semicolon only between two entries. With mail A and
// marked contacts B, one without an address, and C, the result is A;B;C; with an empty mail it is
// B;C.
QString TKeyFaxMail_f::Result(const QString& mail) const
{
    QString result = mail;
    Field* trn = qyMan.FieldByName(QStringLiteral("TRN"));
    Field* email = qyMan.FieldByName(QStringLiteral("EMAIL_MN"));
    for (int rec = 1; rec <= qyMan.RecordCount(); ++rec) {
        const QString address = qyMan.RecordText(rec, *email).trimmed();
        if (qyMan.RecordText(rec, *trn) != QStringLiteral("T") || address.isEmpty())
            continue;
        if (!result.isEmpty())
            result += u';';
        result += address;
    }
    return result;
}

void TKeyFaxMail_f::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    // Leaves 20 pixels around the middle: at a width of 520, OK spans 175 to 250 and Cancel starts
    // at 270.
    btOK->move(width() / 2 - 10 - kButtonWidth, kButtonTop);
    btCancel->move(width() / 2 + 10, kButtonTop);
}

TKeyFaxMail_f& KeyFaxMail_f()
{
    if (!g_contacts) {
        RegisterRelease();
        g_contacts = Form::Create<TKeyFaxMail_f>();
    }
    return *g_contacts;
}

bool ShowKeyFaxMail(const QString& cusId, const QString& mail)
{
    TKeyFaxMail_f& form = KeyFaxMail_f();
    form.Load(cusId);
    if (ShowModalWithoutMessageHook(form) != mrOk)
        return false;
    // Set only after OK, so a caller must not read DlgResult when this returns false; it then
    // still holds whatever was there before.
    DlgResult = {form.Result(mail)};
    return true;
}

} // namespace kx
