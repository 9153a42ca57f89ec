#pragma once
// The demo module's sales orders (HVED with their items in VED): the orders in a grid, the
// current order's head in data-aware edits, its items in a second grid below a splitter, and a
// report menu with the order list and the order form in the layout chosen beside it. Each save
// is logged as a change document of the order, which 異動記錄 lists.
#include "demo_module/forms/demo_form.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"

class QMenu;
class QPushButton;

namespace kx {

class Connection;
class DataGrid;
class DBComboBox;
class DBEdit;
class DBMemo;
class Splitter;

class TSalesOrder_f : public DemoForm {
    Q_OBJECT
public:
    explicit TSalesOrder_f(Connection& connection, QWidget* parent = nullptr);

    // Writes the head and items of the current order; false (and the user told) on failure.
    bool Save();
    // Drops every change not yet saved and reads the order again.
    void Undo();
    // Starts the customer module (A19), or brings it to the front, on the order's customer.
    void OpenCustomerModule();
    // Shows the order another module handed over; true when there is one with that number.
    bool GoToOrder(const QString& number);

    Dataset orders;
    Dataset items;
    Dataset customers;
    DataSource ordersSource;
    DataSource itemsSource;
    DataGrid* gdMaster = nullptr;
    Splitter* spMaster = nullptr;
    DataGrid* gdDetail = nullptr;
    DBMemo* mmREM_DH = nullptr;
    QPushButton* btReport = nullptr;
    QMenu* pmReport = nullptr; // 預覽/列印 訂單一覽表 and 訂購單
    DBComboBox* cbReport = nullptr; // the order form's layouts

private:
    void BuildHead(QWidget* panel);
    void BuildGrids();
    void OpenData();
    void LoadItems();
    bool HasChanges() const;
    // Leaving an order or the form with changes: save them, drop them or stay.
    bool SettleChanges();
    void NewItem(Dataset& data);
    void PriceItem(Dataset& data);
    void PickFooter();
    void AskNote();
    void OpenCustomers();
    void BuildReportMenu(QWidget* panel);
    // Runs a report command once the changes of the window are settled.
    void ReportCommand(bool orderForm, int mode);
    QString CurrentOrderNo() const;
    // Stores the change document of the order just written, inside the save's transaction.
    void LogSavedOrder(const QString& orderNo);
    void ShowChangeLog();

    Connection& connection_;
    bool loadingItems_ = false;
    int lastItemNo_ = 0;
    bool displayRead_ = false; // the form's captions are recorded once per window
};

} // namespace kx
