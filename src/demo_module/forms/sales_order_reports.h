#pragma once
// The reports of the sales-order window: the order list (every order of the company by
// customer, with its items) and the order form of one order in the layout the user chose. Both
// run through the framework's report output: report list, file loading with rights and notes,
// page header titles, default formats and ShowFRReport.
#include <QString>

namespace kx {

class Connection;
class DBComboBox;

// The report ids under which the templates, report notes and the user's last layout are kept.
inline const QString kOrderListReportId = QStringLiteral("KXDEMOL");
inline const QString kOrderFormReportId = QStringLiteral("KXDEMO");

// The field dictionary of the demo's report datasets: DATASET.FIELD=caption;kind lines.
QString DemoFieldDescriptions();

// Fills layouts with the order form's standard and named layouts (the user's last choice
// selected) and shows their number beside it.
void FillOrderFormLayouts(DBComboBox* layouts);

// Shows (FRPreview) or prints (FRPrint) the order list. Whatever fails has been told to the user
// when it returns.
void RunOrderList(Connection& connection, int mode);

// The same for the order form of orderNo, in the layout chosen in layouts.
void RunOrderForm(Connection& connection, DBComboBox* layouts, const QString& orderNo, int mode);

} // namespace kx
