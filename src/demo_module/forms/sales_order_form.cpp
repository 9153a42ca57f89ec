/*
 * Builds a master and detail window over two cached datasets and takes their changes through one
 * save. Moving to another order loads its items, and a move with unsaved changes saves first. Save
 * writes head and items in one transaction and adds the change document where the order is logged.
 * Reports, closing and jumps to another order go through SettleChanges, which asks whether to
 * save, drop or stay. The fields are defined first, then the controls are built and bound, and the
 * data is opened last.
 */
#include "demo_module/forms/sales_order_form.h"

#include "demo_module/forms/change_log_viewer.h"
#include "demo_module/forms/customer_form.h"
#include "demo_module/forms/demo_tables.h"
#include "demo_module/forms/sales_order_reports.h"
#include "framework/change_log/db_log.h"
#include "framework/core/module_starter.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/dialogs/input_dialog.h"
#include "framework/dialogs/signin_dialog.h"
#include "framework/reports/show_report.h"
#include "platform/base/silent_abort.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/data_controls/db_lookup_combo.h"
#include "platform/widgets/data_controls/db_memo.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <cmath>

namespace kx {

namespace {

// Key fields per table, separated by semicolons, as SaveTable takes them. An item is told apart
// within its order by NN_D alone, so NewItem must not hand out a number the order already has.
const QString kOrderKeys = QStringLiteral("COMP_DH;NO_DH");
const QString kItemKeys = QStringLiteral("COMP_D;NO_D;NN_D");
// Save gives this type to the log and ShowChangeLog gives it to the viewer. Change both together,
// or the viewer asks for another type than the one stored.
const QString kLogType = QStringLiteral("HVED");

// Returns the control in its own type, so that it can be bound inline and BuildHead can still call
// members of DBEdit or DBLookupCombo on the result.
template <class T>
T* Bind(T* control, DataSource* source, const char* field)
{
    control->SetDataSource(source);
    control->SetDataField(QString::fromLatin1(field));
    return control;
}

} // namespace

// The connection is kept by reference and used by every later load and save, so it must outlive
// the form.
TSalesOrder_f::TSalesOrder_f(Connection& connection, QWidget* parent)
    : DemoForm(QStringLiteral("SalesOrder_f"), parent), connection_(connection)
{
    setWindowTitle(QStringLiteral(u"訂單資料維護"));
    resize(1010, 620);
    DefineFields(orders,
                 {
                     {"COMP_DH", FieldType::WideString, 3, nullptr, 0},
                     {"NO_DH", FieldType::WideString, 20, u"訂單編號", 12},
                     {"DAT_DH", FieldType::DateTime, 0, u"訂單日期", 10},
                     {"NUM_DH", FieldType::WideString, 20, u"客戶編號", 8},
                     {"SALE_DH", FieldType::WideString, 10, u"業務", 6},
                     {"UN2_DH", FieldType::WideString, 10, u"稅別", 4},
                     {"UN3_DH", FieldType::WideString, 10, u"幣別", 4},
                     {"AMO_DH", FieldType::Decimal, 0, u"未稅金額", 12},
                     {"AMO3_DH", FieldType::Decimal, 0, u"稅額", 10},
                     {"REM_DH", FieldType::WideString, 200, u"備註", 30},
                 });
    // COMP_D, NO_D and NN_D have width 0 and stay out of the grid, yet they are the item's key.
    // The user cannot fill them, so NewItem does.
    DefineFields(items,
                 {
                     {"COMP_D", FieldType::WideString, 3, nullptr, 0},
                     {"NO_D", FieldType::WideString, 20, nullptr, 0},
                     {"NN_D", FieldType::Integer, 0, nullptr, 0},
                     {"SEQ_D", FieldType::Integer, 0, u"項次", 4},
                     {"NUM_D", FieldType::WideString, 30, u"產品編號", 10},
                     {"PRO_D", FieldType::WideString, 80, u"品名", 18},
                     {"QUAN_D", FieldType::Decimal, 0, u"數量", 8},
                     {"UNIX_D", FieldType::WideString, 10, u"單位", 5},
                     {"UNA_D", FieldType::Decimal, 0, u"單價", 9},
                     {"AM_D", FieldType::Decimal, 0, u"金額", 10},
                     {"DAT_D", FieldType::DateTime, 0, u"交期", 10},
                     {"REM_D", FieldType::WideMemo, 0, u"備註", 16},
                 });
    // The amount is derived from quantity and price. PriceItem lifts this flag for its own write
    // and sets it again.
    items.FieldByName(QStringLiteral("AM_D"))->SetReadOnly(true);
    ordersSource.SetDataSet(&orders);
    itemsSource.SetDataSet(&items);

    QWidget* tools = AddPanel(QStringLiteral("plTool"), Align::Top, 36);
    connect(AddButton(tools, QStringLiteral("btCustomer"), QStringLiteral(u"客戶資料"), 6),
            &QPushButton::clicked, this, [this] { OpenCustomers(); });
    connect(AddButton(tools, QStringLiteral("btSignin"), QStringLiteral(u"表尾格式"), 102),
            &QPushButton::clicked, this, [this] { PickFooter(); });
    connect(AddButton(tools, QStringLiteral("btNote"), QStringLiteral(u"輸入備註"), 198),
            &QPushButton::clicked, this, [this] { AskNote(); });
    connect(AddButton(tools, QStringLiteral("btSave"), QStringLiteral(u"存檔"), 310), &QPushButton::clicked,
            this, [this] { Save(); });
    connect(AddButton(tools, QStringLiteral("btUndo"), QStringLiteral(u"取消異動"), 406),
            &QPushButton::clicked, this, [this] { Undo(); });
    BuildReportMenu(tools);
    connect(AddButton(tools, QStringLiteral("btLog"), QStringLiteral(u"異動記錄"), 910),
            &QPushButton::clicked, this, [this] { ShowChangeLog(); });
    BuildGrids();
    BuildHead(AddPanel(QStringLiteral("plHead"), Align::Top, 104));
    // The item grid fills the rest; created last so it docks below the head.
    SetControlAlign(gdDetail, Align::Client);
    gdDetail->raise();

    FormStatusBar()->SetText(0, QStringLiteral(u"Enter 下一欄　Ctrl+F 搜尋　Esc 放棄　F5 輸入設定"));
    // Staying, or a save that fails, makes SettleChanges return false and keeps the window open.
    OnCloseQuery = [this](Form&, bool& canClose) { canClose = SettleChanges(); };
    OpenData();
}

// Each menu action carries two values to ReportCommand: which of the two reports to run, and
// whether to preview, print or design it.
void TSalesOrder_f::BuildReportMenu(QWidget* panel)
{
    btReport = AddButton(panel, QStringLiteral("btReport"), QStringLiteral(u"報表"), 502);
    pmReport = new QMenu(this);
    pmReport->setObjectName(QStringLiteral("pmReport"));
    // The inner lambda copies orderForm and mode, because these parameters are gone by the time an
    // action is triggered.
    const auto add = [this](const char* name, const QString& caption, bool orderForm, int mode) {
        QAction* action = pmReport->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, orderForm, mode] { ReportCommand(orderForm, mode); });
    };
    add("miPreviewList", QStringLiteral(u"預覽訂單一覽表"), false, FRPreview);
    add("miPrintList", QStringLiteral(u"列印訂單一覽表"), false, FRPrint);
    pmReport->addSeparator();
    add("miPreviewForm", QStringLiteral(u"預覽訂購單"), true, FRPreview);
    add("miPrintForm", QStringLiteral(u"列印訂購單"), true, FRPrint);
    pmReport->addSeparator();
    // The layout of the chosen order form in the designer; a new layout saved there joins the
    // format list.
    add("miDesignForm", QStringLiteral(u"設計訂購單格式"), true, FRDesign);
    add("miDesignList", QStringLiteral(u"設計訂單一覽表格式"), false, FRDesign);
    // The point (0, height) of the button, turned into screen coordinates, opens the menu right
    // under its left edge.
    connect(btReport, &QPushButton::clicked, this,
            [this] { pmReport->popup(btReport->mapToGlobal(QPoint(0, btReport->height()))); });

    AddLabel(panel, QStringLiteral(u"訂購單格式"), 604, 3, 70);
    cbReport = Own(QStringLiteral("cbReport"), new DBComboBox(panel));
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbReport->setGeometry(676, 6, 130, 24);
    // ReportCommand hands this same box to RunOrderForm, so the entry selected in it decides the
    // layout that runs.
    FillOrderFormLayouts(cbReport);
    // The customers as their own module, a second process found by its window's caption.
    connect(AddButton(panel, QStringLiteral("btCustomerModule"), QStringLiteral(u"客戶模組"), 814),
            &QPushButton::clicked, this, [this] { OpenCustomerModule(); });
}

void TSalesOrder_f::ReportCommand(bool orderForm, int mode)
{
    // Reports read what is saved.
    if (!SettleChanges())
        return;
    // The order number is read only after SettleChanges, since a save or an undo there can change
    // what the dataset holds. With no orders an empty number is passed, and RunOrderForm answers
    // that with a message.
    if (orderForm)
        RunOrderForm(connection_, cbReport,
                     orders.IsEmpty() ? QString() : orders.FieldByName(QStringLiteral("NO_DH"))->AsString(),
                     mode);
    else
        RunOrderList(connection_, mode);
}

void TSalesOrder_f::BuildGrids()
{
    gdMaster = Own(QStringLiteral("gdMaster"), new DataGrid(this));
    gdMaster->resize(width(), 150);
    gdMaster->SetDataSource(&ordersSource);
    gdMaster->SetUseTFields(true);
    // Orders are picked here as whole rows and changed in the head's edits: dgEditing is cleared,
    // dgRowSelect is added and the other options stay as they were.
    gdMaster->SetOptions((gdMaster->Options() & ~GridOptions(dgEditing)) | dgRowSelect);
    SetControlAlign(gdMaster, Align::Top);
    spMaster = Own(QStringLiteral("spMaster"), new Splitter(this));
    // The tool panel takes 36 and the grid 150, so the splitter starts at 186. With its own 4 the
    // head panel follows at 190, the position BuildHead gives it.
    spMaster->setGeometry(0, 186, width(), 4);
    spMaster->SetSplitterAlign(Align::Top);

    // No alignment is set yet; the constructor does that once the head panel exists.
    gdDetail = Own(QStringLiteral("gdDetail"), new DataGrid(this));
    gdDetail->SetDataSource(&itemsSource);
    gdDetail->SetUseTFields(true);
    gdDetail->SetRecNO(true, QString()); // the items are still closed: the 序 column can be made
}

void TSalesOrder_f::BuildHead(QWidget* panel)
{
    panel->move(0, 190);
    // Gives the control its name and the common height of 24. The memo is taller, so it is
    // registered and placed without this helper.
    auto place = [&](QWidget* control, const QString& name, int left, int top, int width) {
        Own(name, control);
        control->setGeometry(left, top, width, 24);
    };
    AddLabel(panel, QStringLiteral(u"訂單編號"), 8, 6);
    auto* no = Bind(new DBEdit(panel), &ordersSource, "NO_DH");
    // The order number is part of the head's key and links the items to it, so it is shown but
    // cannot be typed over.
    no->setReadOnly(true);
    place(no, QStringLiteral("edNO_DH"), 72, 6, 130);
    AddLabel(panel, QStringLiteral(u"訂單日期"), 216, 6);
    place(Bind(new DBDateTimePicker(panel), &ordersSource, "DAT_DH"), QStringLiteral("dtDAT_DH"), 280, 6,
          120);
    AddLabel(panel, QStringLiteral(u"客戶"), 416, 6, 40);
    auto* customer = Bind(new DBLookupCombo(panel), &ordersSource, "NUM_DH");
    // NUM is the value kept in NUM_DH, while the list shows NAM_4 and NUM. The customers are still
    // closed at this point; OpenData loads them.
    customer->SetLookup(&customers, QStringLiteral("NUM"), QStringLiteral("NAM_4;NUM"));
    place(customer, QStringLiteral("lcNUM_DH"), 460, 6, 180);
    AddLabel(panel, QStringLiteral(u"業務"), 656, 6, 40);
    place(Bind(new DBEdit(panel), &ordersSource, "SALE_DH"), QStringLiteral("edSALE_DH"), 700, 6, 90);

    // Numbered pair: Enter in 稅別 carries its value into an empty 幣別... as any numbered pair.
    AddLabel(panel, QStringLiteral(u"稅別"), 8, 38);
    place(Bind(new DBEdit(panel), &ordersSource, "UN2_DH"), QStringLiteral("EDUN2"), 72, 38, 60);
    AddLabel(panel, QStringLiteral(u"幣別"), 216, 38);
    place(Bind(new DBEdit(panel), &ordersSource, "UN3_DH"), QStringLiteral("EDUN3"), 280, 38, 60);
    AddLabel(panel, QStringLiteral(u"備註"), 416, 38, 40);
    mmREM_DH = Bind(new DBMemo(panel), &ordersSource, "REM_DH");
    Own(QStringLiteral("mmREM_DH"), mmREM_DH);
    mmREM_DH->setGeometry(460, 38, 330, 58);
}

void TSalesOrder_f::OpenData()
{
    // A failed read is told to the user and the window stays open. If one of the first two selects
    // fails, none of the handlers below is attached.
    try {
        OpenTable(customers, connection_,
                  QStringLiteral("select NUM, NAM_4 from CUS where COMP=:COMP order by NUM"), {CompCode});
        OpenTable(orders, connection_,
                  QStringLiteral("select * from HVED where COMP_DH=:COMP_DH order by NO_DH"), {CompCode});
        // The handlers are attached after the orders are loaded, so that load starts neither a
        // save nor an item query. For the same reason the first order's items need the direct
        // LoadItems call at the end.
        orders.BeforeScroll = [this](Dataset&) {
            // Each save writes (and logs) one order, so changes are saved before leaving it.
            if (!loadingItems_ && (orders.UpdatesPending() || (items.Active() && items.UpdatesPending())))
                Save();
        };
        orders.AfterScroll = [this](Dataset&) { LoadItems(); };
        items.OnNewRecord = [this](Dataset& data) { NewItem(data); };
        items.BeforePost = [this](Dataset& data) { PriceItem(data); };
        LoadItems();
    } catch (const std::exception& e) {
        ShowFailure(QStringLiteral(u"訂單資料讀取失敗"), e);
    }
}

void TSalesOrder_f::LoadItems()
{
    // Keeps BeforeScroll from starting a save while the items are being replaced. It is cleared
    // after the catch block, so a failed read does not leave saving on scroll switched off.
    loadingItems_ = true;
    try {
        OpenTable(
            items, connection_,
            QStringLiteral("select * from VED where COMP_D=:COMP_D and NO_D=:NO_D order by SEQ_D, NN_D"),
            {CompCode,
             orders.IsEmpty() ? QVariant(QString()) : orders.FieldByName(QStringLiteral("NO_DH"))->Value()});
        // New items are numbered after the highest number the order has.
        lastItemNo_ = 0;
        // The controls are off so that the grid does not follow the scan. Rows come sorted by
        // SEQ_D, so the last one need not have the highest NN_D: with 1, 5 and 3 the loop ends at
        // 5, and the next new item gets 6.
        items.DisableControls();
        for (items.First(); !items.Eof(); items.Next())
            lastItemNo_ = std::max(lastItemNo_, items.FieldByName(QStringLiteral("NN_D"))->AsInteger());
        items.First();
        items.EnableControls();
        ShowStatus(QStringLiteral(u"訂單 %1 / %2").arg(orders.RecNo()).arg(orders.RecordCount()));
    } catch (const std::exception& e) {
        ShowFailure(QStringLiteral(u"訂單明細讀取失敗"), e);
    }
    loadingItems_ = false;
}

// Runs for each new item record. The counter also rises for a record that is cancelled later, so
// numbers can have gaps, but none is repeated before LoadItems counts again. SEQ_D only starts out
// equal to NN_D; it is visible and not part of the key.
void TSalesOrder_f::NewItem(Dataset& data)
{
    const int number = ++lastItemNo_;
    data.FieldByName(QStringLiteral("COMP_D"))->SetValue(CompCode);
    data.FieldByName(QStringLiteral("NO_D"))->SetValue(orders.FieldByName(QStringLiteral("NO_DH"))->Value());
    data.FieldByName(QStringLiteral("NN_D"))->SetValue(number);
    data.FieldByName(QStringLiteral("SEQ_D"))->SetValue(number);
}

// Runs before an item is posted, so the amount that enters the cache follows the quantity and
// price last typed.
void TSalesOrder_f::PriceItem(Dataset& data)
{
    Field* quantity = data.FieldByName(QStringLiteral("QUAN_D"));
    Field* price = data.FieldByName(QStringLiteral("UNA_D"));
    // With either value empty there is nothing to multiply, and AM_D keeps what it had.
    if (quantity->IsNull() || price->IsNull())
        return;
    // Rounds to four decimals by scaling: 3 x 12.34567 is 37.03701, times 10000 is 370370.1, which
    // rounds to 370370 and goes back to 37.037. The field below then receives the text 37.0370.
    const double amount = std::round(quantity->AsFloat() * price->AsFloat() * 10000.0) / 10000.0;
    // Users cannot type the amount; the form writes it.
    Field* total = data.FieldByName(QStringLiteral("AM_D"));
    total->SetReadOnly(false);
    // Passed as text with four fixed decimals, so the decimal field does not pick up the binary
    // remainder of the double.
    total->SetValue(QString::number(amount, 'f', 4));
    total->SetReadOnly(true);
}

// True for a change in either dataset, whether it is still being typed or already cached.
// SettleChanges asks its question only then.
bool TSalesOrder_f::HasChanges() const
{
    // Typing puts a dataset in edit state before anything reaches its fields.
    const auto editing = [](const Dataset& data) {
        return data.State() == DatasetState::Edit || data.State() == DatasetState::Insert;
    };
    return editing(orders) || editing(items) || orders.UpdatesPending() || items.UpdatesPending();
}

// The order of steps is fixed. The log's snapshot comes before the first write, because it has to
// hold the old rows; the document is built after both writes, because it reads the new ones; the
// commit covers them all.
bool TSalesOrder_f::Save()
{
    try {
        // Open edits are ended first, so that what was just typed is counted by UpdatesPending.
        // Posting an item also runs PriceItem.
        orders.CheckBrowseMode();
        items.CheckBrowseMode();
        const bool pending = orders.UpdatesPending() || items.UpdatesPending();
        const QString orderNo = CurrentOrderNo();
        // The log snapshots and writes on the framework connection; it joins our transaction only
        // when that is the connection we save on.
        const bool logged = pending && !orderNo.isEmpty() && xDB == &connection_;
        if (logged) {
            // The log is shared by every form, so the definition is set again for each edit.
            DBLog().Init(kLogType, 1, true);
            // The status has to be read while the order still carries its cached state: 1 goes to
            // the log for a newly inserted order, 2 for any other.
            DBLog().RecStart(CompCode, orders.RecordStatus() == UpdateStatus::Inserted ? 1 : 2,
                             {CompCode, orderNo});
        }
        connection_.StartTransaction();
        try {
            SaveTable(orders, connection_, QStringLiteral("HVED"), kOrderKeys);
            SaveTable(items, connection_, QStringLiteral("VED"), kItemKeys);
            if (logged)
                LogSavedOrder(orderNo);
            connection_.Commit();
        } catch (...) {
            try {
                connection_.Rollback();
            } catch (...) {
                // The first error is the one worth reporting.
            }
            // Passed on to the outer handler, which tells the user and returns false, so that
            // SettleChanges does not let its caller go on.
            throw;
        }
        // Reached only after the commit. When a save fails, the cached changes are not marked as
        // saved, so the user can correct them and try again.
        orders.CommitUpdates();
        items.CommitUpdates();
        ShowStatus(QStringLiteral(u"已存檔"));
        return true;
    } catch (const std::exception& e) {
        ShowFailure(QStringLiteral(u"存檔失敗，資料未寫入"), e);
        return false;
    }
}

// Gives an empty text when there is no order, and Save then leaves out the log.
QString TSalesOrder_f::CurrentOrderNo() const
{
    return orders.IsEmpty() ? QString() : orders.FieldByName(QStringLiteral("NO_DH"))->AsString();
}

void TSalesOrder_f::LogSavedOrder(const QString& orderNo)
{
    // The flag is set after both reads, so if one of them fails, the next save reads the captions
    // again.
    if (!displayRead_) {
        DBLog().ReadDisplay(QStringLiteral("HVED"), orders, {gdMaster, this});
        DBLog().ReadDisplay(QStringLiteral("VED"), items, {gdDetail});
        displayRead_ = true;
    }
    // RecUpdate stores nothing without a RID, so it is set before the call.
    DBLog().RID = orderNo;
    DBLog().RecUpdate();
    // The log stores no user; the newest document of this order is ours, in our transaction.
    Query stamp(&connection_);
    stamp.SetSQL(QStringLiteral("update RCLD set USR_RD=:USR where SEQ_RD=(select max(SEQ_RD) from RCLD "
                                "where COMP_RD=:COMP and RID_RD=:RID)"));
    stamp.ParamByName(QStringLiteral("USR")).SetValue(UserCode);
    stamp.ParamByName(QStringLiteral("COMP")).SetValue(CompCode);
    stamp.ParamByName(QStringLiteral("RID")).SetValue(orderNo);
    // An error here leaves this method and reaches Save, which rolls back the order, its items and
    // the document together.
    stamp.ExecSQL();
}

void TSalesOrder_f::ShowChangeLog()
{
    // The viewer gets the order number of this moment as a plain text. It opens beside the form
    // and is deleted when it is closed.
    auto* viewer = Form::Create<TChangeLogViewer_f>(connection_, kLogType, CompCode, CurrentOrderNo(), this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

void TSalesOrder_f::Undo()
{
    // Edits still open are cancelled before the cached changes, so that nothing half typed is left
    // in the record.
    if (orders.State() != DatasetState::Browse)
        orders.Cancel();
    if (items.State() != DatasetState::Browse)
        items.Cancel();
    // The orders are put back from their cache. The items are read from the table again instead,
    // which drops their changes and also resets lastItemNo_.
    orders.CancelUpdates();
    LoadItems();
    ShowStatus(QStringLiteral(u"已取消異動"));
}

// True means the caller may go on: nothing had changed, the save worked or the changes were
// dropped. A failed save, or any answer other than yes or no, gives false, and the callers then
// stop.
bool TSalesOrder_f::SettleChanges()
{
    if (!HasChanges())
        return true;
    const int answer = ShowMsg(QStringLiteral("C"), QStringLiteral(u"資料已異動，是否存檔？"), QString(),
                               QStringLiteral("342"));
    if (answer == MsgYes)
        return Save();
    if (answer == MsgNo) {
        Undo();
        return true;
    }
    return false;
}

void TSalesOrder_f::PickFooter()
{
    if (!ShowSignin())
        return;
    // DlgResult is shared, so it is read right after the dialog, before another one can fill it.
    ShowStatus(QStringLiteral(u"表尾格式：%1　%2")
                   .arg(DlgResult.value(0).toString(), DlgResult.value(1).toString()));
}

void TSalesOrder_f::AskNote()
{
    const QString note = ShowInputDlg(QStringLiteral(u"輸入備註"), QStringLiteral(u"備註（最多 20 字）"),
                                      orders.FieldByName(QStringLiteral("REM_DH"))->AsString(), QChar());
    // An empty answer leaves the remark as it was, and without an order there is no record to
    // edit.
    if (note.isEmpty() || orders.IsEmpty())
        return;
    // The note takes the same way as typed text: Post puts it in the cache, and the next Save
    // writes it. Until then Undo can still drop it.
    orders.Edit();
    orders.FieldByName(QStringLiteral("REM_DH"))->SetValue(note);
    orders.Post();
}

void TSalesOrder_f::OpenCustomerModule()
{
    // The module runs as a process of its own and cannot see changes cached in this window, so
    // these are settled first.
    if (!SettleChanges())
        return;
    try {
        RunModule(QStringLiteral("A19"), QStringLiteral("TCustomer_f"),
                  orders.FieldByName(QStringLiteral("NUM_DH"))->AsString(), false, QString(), QString(),
                  QStringLiteral("F"));
    } catch (const EAbort&) {
        // the starter has told the user why
    }
}

bool TSalesOrder_f::GoToOrder(const QString& number)
{
    // This false means that the user stayed or the save failed, not that the number is unknown, so
    // no status about the order is shown.
    if (!SettleChanges())
        return false;
    // A hit moves the orders to that row, and AfterScroll then loads its items.
    const bool found = orders.Locate(QStringLiteral("NO_DH"), number);
    ShowStatus(found ? QStringLiteral(u"已切換到其他模組傳來的訂單 %1").arg(number)
                     : QStringLiteral(u"找不到其他模組傳來的訂單 %1").arg(number));
    return found;
}

// Opens the customers in this process and on the form's own connection, where OpenCustomerModule
// goes to the separate module.
void TSalesOrder_f::OpenCustomers()
{
    auto* form = Form::Create<TCustomer_f>(connection_, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

} // namespace kx
