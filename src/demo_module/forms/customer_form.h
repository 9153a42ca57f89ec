#pragma once
// The demo module's customers (CUS): the list on the left, beside a splitter, the current
// customer's details in data-aware edits on the right.
#include "demo_module/forms/demo_form.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"

namespace kx {

class Connection;
class DataGrid;
class Splitter;

class TCustomer_f : public DemoForm {
    Q_OBJECT
public:
    explicit TCustomer_f(Connection& connection, QWidget* parent = nullptr);

    bool Save();
    // Shows the customer another module handed over; true when there is one with that number.
    bool GoToCustomer(const QString& number);

    Dataset customers;
    DataSource source;
    DataGrid* gdCustomers = nullptr;
    Splitter* spList = nullptr;

private:
    Connection& connection_;
};

} // namespace kx
