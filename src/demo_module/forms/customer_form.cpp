/*
 * Puts a customer list and a detail panel over one shared dataset, so the row chosen in the grid
 * is the one the edits show and change. The constructor defines the fields, binds the controls
 * through source and then loads the CUS rows for CompCode. Changes collect in the dataset until
 * Save passes them to SaveTable. Closing with unsaved changes asks whether to save them, drop them
 * or stay.
 */
#include "demo_module/forms/customer_form.h"

#include "demo_module/forms/demo_tables.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QPushButton>

namespace kx {

TCustomer_f::TCustomer_f(Connection& connection, QWidget* parent)
    : DemoForm(QStringLiteral("Customer_f"), parent), connection_(connection)
{
    setWindowTitle(QStringLiteral(u"客戶資料維護"));
    resize(820, 460);
    // COMP is hidden by its width of 0 but has to be present, because Save uses COMP and NUM
    // together as the key.
    DefineFields(customers,
                 {
                     {"COMP", FieldType::WideString, 3, nullptr, 0},
                     {"NUM", FieldType::WideString, 20, u"客戶編號", 8},
                     {"NAM_4", FieldType::WideString, 20, u"簡稱", 10},
                     {"NAM_1", FieldType::WideString, 80, u"全名", 20},
                     {"TEL_C", FieldType::WideString, 40, u"電話", 12},
                     {"FAX_C", FieldType::WideString, 40, u"傳真", 12},
                     {"EMAIL_C", FieldType::WideString, 100, u"電子郵件", 18},
                     {"ADDR_C", FieldType::WideString, 120, u"地址", 24},
                     {"GO_C", FieldType::WideString, 1, u"狀態", 4},
                 });
    source.SetDataSet(&customers);

    QWidget* tools = AddPanel(QStringLiteral("plTool"), Align::Top, 36);
    connect(AddButton(tools, QStringLiteral("btSave"), QStringLiteral(u"存檔"), 6), &QPushButton::clicked,
            this, [this] { Save(); });
    // The left edge of 102 is the first button's 6 plus AddButton's width of 92 and a gap of 4.
    connect(AddButton(tools, QStringLiteral("btClose"), QStringLiteral(u"關閉"), 102), &QPushButton::clicked,
            this, [this] { close(); });

    gdCustomers = Own(QStringLiteral("gdCustomers"), new DataGrid(this));
    gdCustomers->resize(360, height());
    gdCustomers->SetDataSource(&source);
    gdCustomers->SetSelected({QStringLiteral(u"NUM\t8\t客戶編號"), QStringLiteral(u"NAM_4\t10\t簡稱"),
                              QStringLiteral(u"TEL_C\t12\t電話")});
    // The list only selects; changes are made in the detail edits.
    gdCustomers->SetOptions((gdCustomers->Options() & ~GridOptions(dgEditing)) | dgRowSelect);
    SetControlAlign(gdCustomers, Align::Left);
    spList = Own(QStringLiteral("spList"), new Splitter(this));
    // Starts where the grid's width of 360 ends and below the tool panel's height of 36.
    spList->setGeometry(360, 36, 4, height());
    spList->SetSplitterAlign(Align::Left);

    QWidget* details = AddPanel(QStringLiteral("plDetail"), Align::Client, 0);
    struct Row {
        const char16_t* caption;
        const char* field;
        int width;
    };
    const Row rows[] = {{u"客戶編號", "NUM", 120}, {u"簡稱", "NAM_4", 160}, {u"全名", "NAM_1", 300},
                        {u"電話", "TEL_C", 180},   {u"傳真", "FAX_C", 180}, {u"電子郵件", "EMAIL_C", 300},
                        {u"地址", "ADDR_C", 300}};
    int top = 10;
    for (const Row& row : rows) {
        AddLabel(details, QString::fromUtf16(row.caption), 10, top, 64);
        auto* edit = Own(QStringLiteral("ed") + QLatin1String(row.field), new DBEdit(details));
        edit->setGeometry(80, top, row.width, 24);
        edit->SetDataSource(&source);
        edit->SetDataField(QLatin1String(row.field));
        top += 32;
    }
    // After seven edits top is 10 + 7 * 32 = 234, so the state box continues the same column.
    AddLabel(details, QStringLiteral(u"狀態"), 10, top, 64);
    auto* state = Own(QStringLiteral("cbGO_C"), new DBComboBox(details));
    state->setGeometry(80, top, 120, 24);
    // Each item pairs the words shown with a code after the tab; the codes fit GO_C's single
    // character.
    state->SetItems(
        {QStringLiteral(u"停止往來\t0"), QStringLiteral(u"往來中\t1"), QStringLiteral(u"潛在客戶\t2")});
    state->SetDataSource(&source);
    state->SetDataField(QStringLiteral("GO_C"));

    FormStatusBar()->SetText(0, QStringLiteral(u"Enter 下一欄　Ctrl+F 搜尋"));
    // A failed load is reported here and does not leave the constructor, so the form still opens
    // and its close handler is still attached.
    try {
        OpenTable(customers, connection_, QStringLiteral("select * from CUS where COMP=:COMP order by NUM"),
                  {CompCode});
        ShowStatus(QStringLiteral(u"共 %1 筆客戶").arg(customers.RecordCount()));
    } catch (const std::exception& e) {
        ShowFailure(QStringLiteral(u"客戶資料讀取失敗"), e);
    }
    OnCloseQuery = [this](Form&, bool& canClose) {
        // A row still being edited or inserted may not count as a pending update yet, so the state
        // is tested as well as UpdatesPending.
        const bool editing = customers.State() == DatasetState::Edit
            || customers.State() == DatasetState::Insert;
        if (!editing && !customers.UpdatesPending())
            return;
        const int answer = ShowMsg(QStringLiteral("C"), QStringLiteral(u"資料已異動，是否存檔？"), QString(),
                                   QStringLiteral("342"));
        // A failed save returns false, which keeps the form open with the changes still in it.
        if (answer == MsgYes)
            canClose = Save();
        else if (answer == MsgNo) {
            // The open edit is dropped first, then the changes already collected in the dataset.
            // canClose is left as it came in.
            if (customers.State() != DatasetState::Browse)
                customers.Cancel();
            customers.CancelUpdates();
        } else
            canClose = false;
    };
}

bool TCustomer_f::GoToCustomer(const QString& number)
{
    // Searches the rows loaded when the form was built, so a customer added elsewhere since then
    // is not found.
    const bool found = customers.Locate(QStringLiteral("NUM"), number);
    ShowStatus(found ? QStringLiteral(u"已切換到其他模組傳來的客戶 %1").arg(number)
                     : QStringLiteral(u"找不到其他模組傳來的客戶 %1").arg(number));
    return found;
}

// Reports a failure itself and returns false instead of throwing; the close handler relies on that
// result.
bool TCustomer_f::Save()
{
    try {
        SaveTable(customers, connection_, QStringLiteral("CUS"), QStringLiteral("COMP;NUM"));
        ShowStatus(QStringLiteral(u"已存檔"));
        return true;
    } catch (const std::exception& e) {
        ShowFailure(QStringLiteral(u"存檔失敗，資料未寫入"), e);
        return false;
    }
}

} // namespace kx
