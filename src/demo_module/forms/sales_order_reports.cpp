/*
 * Runs two reports through one shared path, RunReport, which picks and loads the template, sets
 * titles, printing user and field dictionary, and then runs it in the requested mode. Each report
 * passes in a function that opens its data and binds it as HVED and VED, so its queries run only
 * once the template is loaded. The datasets belong to the calling function and so outlast the run.
 * Standard exceptions and silent aborts raised on the way end in RunReport and do not reach the
 * form.
 */
#include "demo_module/forms/sales_order_reports.h"

#include "demo_module/forms/demo_form.h"
#include "demo_module/forms/demo_tables.h"
#include "framework/change_log/decimal_places.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/reports/page_header.h"
#include "framework/reports/report_file_loading.h"
#include "framework/reports/report_list.h"
#include "framework/reports/report_output.h"
#include "framework/reports/show_report.h"
#include "platform/base/silent_abort.h"
#include "platform/data/dataset.h"
#include "platform/report/model/report.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include <functional>

namespace kx {

namespace {

// Both reports use this select. NN_D decides between items with the same SEQ_D, which keeps their
// order the same as in the form.
const QString kItemsSql = QStringLiteral(
    "select NO_D, NN_D, SEQ_D, NUM_D, PRO_D, QUAN_D, UNIX_D, UNA_D, AM_D, DAT_D from VED "
    "where COMP_D = :COMP and NO_D = :NO order by SEQ_D, NN_D");

// Orders by customer, for the list's customer groups.
const QString kListOrdersSql = QStringLiteral(
    "select h.NO_DH, h.DAT_DH, h.NUM_DH, c.NAM_4, h.SALE_DH, p.NAM_P1 as SALE_NAM, h.UN3_DH, h.AMO_DH, "
    "h.AMO3_DH, h.REM_DH from HVED h "
    "left join CUS c on c.COMP = h.COMP_DH and c.NUM = h.NUM_DH "
    "left join E_PEP1 p on p.COMP_P1 = h.COMP_DH and p.NO_P1 = h.SALE_DH "
    "where h.COMP_DH = :COMP order by h.NUM_DH, h.NO_DH");

// The left joins keep the order on the form when a joined row is missing; the columns of that
// table are then null.
const QString kFormHeadSql = QStringLiteral(
    "select h.NO_DH, h.DAT_DH, h.NUM_DH, c.NAM_1, c.ADDR_C, c.TEL_C, c.FAX_C, c.EMAIL_C, h.SALE_DH, "
    "p.NAM_P1 as SALE_NAM, h.UN3_DH, w.NAM_W4, h.UN2_DH, h.AMO_DH, h.AMO3_DH, h.REM_DH from HVED h "
    "left join CUS c on c.COMP = h.COMP_DH and c.NUM = h.NUM_DH "
    "left join E_PEP1 p on p.COMP_P1 = h.COMP_DH and p.NO_P1 = h.SALE_DH "
    "left join VEW4 w on w.COMP_W4 = h.COMP_DH and w.NO_W4 = h.UN3_DH "
    "where h.COMP_DH = :COMP and h.NO_DH = :NO");

// Replaces the rows of items in place, so the dataset can stay bound to the report while the list
// moves from order to order.
void LoadItems(Connection& connection, Dataset& items, const QString& orderNo)
{
    OpenTable(items, connection, kItemsSql, {CompCode, orderNo});
}

// An empty text stands for no order, so the item query of an empty list still has a value to bind.
QString OrderNo(Dataset& orders)
{
    return orders.IsEmpty() ? QString() : orders.FieldByName(QStringLiteral("NO_DH"))->AsString();
}

// The sign-off row and the footer name the printing user: the employee whose login name is the
// session's user.
void SetPrintingUser(Connection& connection)
{
    Dataset employee;
    OpenTable(employee, connection,
              QStringLiteral("select NO_P1, NAM_P1 from E_PEP1 where COMP_P1 = :COMP and PSNAM_P1 = :USER"),
              {CompCode, UserCode});
    // Without a matching employee the number is left empty and the login name takes the place of
    // the name. Both values are written on each run, so none stays from an earlier user.
    const bool found = !employee.IsEmpty();
    ReportValues.UserPNO = found ? employee.FieldByName(QStringLiteral("NO_P1"))->AsString() : QString();
    ReportValues.UserName = found ? employee.FieldByName(QStringLiteral("NAM_P1"))->AsString() : UserCode;
}

// Loads the chosen layout of reportId with the user's rights, page settings and notes, lets
// bind give it its data and runs it. layouts is the report list of a report with several
// layouts; the others run their standard layout.
void RunReport(Connection& connection, const QString& reportId, DBComboBox* layouts, bool loadSignOff,
               int mode, const std::function<void(report::Report&)>& bind)
{
    try {
        // With a box, its current selection is to count, so the id and the box are only handed
        // over. Without one, the list is filled for the id with no box to show it.
        if (layouts) {
            CurrentReportId = reportId;
            CurrentReportList = layouts;
        } else {
            FillReportList(reportId, nullptr);
        }
        report::Report report;
        // The template has to be in the report before the titles are set on it and bind attaches
        // the datasets.
        LoadReportFile(report, true, loadSignOff);
        SetPageHeaderTitles(report, true);
        SetPrintingUser(connection);
        FieldDescriptions = DemoFieldDescriptions();
        // An exception in bind skips the run below, so a report whose data could not be opened is
        // not shown.
        bind(report);
        ShowFRReport(report, mode);
    } catch (const EAbort&) {
        // The framework has told the user what stopped the report.
    } catch (const std::exception& e) {
        DemoForm::ShowFailure(QStringLiteral(u"報表無法執行"), e);
    }
}

} // namespace

// The part before the dot has to be the name given to BindDataset. For example,
// HVED.AMO_DH=未稅金額;MTI gives AMO_DH of HVED its caption and the kind MTI.
QString DemoFieldDescriptions()
{
    return QStringLiteral(u"HVED.DAT_DH=訂單日期;DATL\n"
                          u"HVED.AMO_DH=未稅金額;MTI\n"
                          u"HVED.AMO3_DH=稅額;MTI\n"
                          u"VED.QUAN_D=數量;QTI\n"
                          u"VED.UNA_D=單價;PTI\n"
                          u"VED.AM_D=金額;MTI\n"
                          u"VED.DAT_D=交期;DATL\n");
}

// Uses the same id as RunOrderForm, so the box offers the layouts of the report that will run.
void FillOrderFormLayouts(DBComboBox* layouts) { FillReportList(kOrderFormReportId, layouts); }

void RunOrderList(Connection& connection, int mode)
{
    Dataset orders;
    Dataset items;
    RunReport(connection, kOrderListReportId, nullptr, false, mode, [&](report::Report& report) {
        OpenTable(orders, connection, kListOrdersSql, {CompCode});
        // The scroll handler is attached only after this, so the first order's items are loaded
        // directly.
        LoadItems(connection, items, OrderNo(orders));
        // Each order brings its own items, as the form's master and detail do.
        orders.AfterScroll = [&](Dataset& data) { LoadItems(connection, items, OrderNo(data)); };
        report.BindDataset(QStringLiteral("HVED"), &orders);
        report.BindDataset(QStringLiteral("VED"), &items);
    });
}

void RunOrderForm(Connection& connection, DBComboBox* layouts, const QString& orderNo, int mode)
{
    // Checked before RunReport, so no shared report setting is touched when there is nothing to
    // print.
    if (orderNo.isEmpty()) {
        ShowMsg(QStringLiteral("W"), QStringLiteral(u"沒有可列印的訂單"),
                QStringLiteral(u"請先新增或選擇一筆訂單。"), QStringLiteral("001"));
        return;
    }
    Dataset head;
    Dataset items;
    RunReport(connection, kOrderFormReportId, layouts, true, mode, [&](report::Report& report) {
        OpenTable(head, connection, kFormHeadSql, {CompCode, orderNo});
        // The order may be gone since the window read it. The message is given here and Abort
        // raises the silent EAbort that RunReport swallows, so the user sees one message and no
        // empty form.
        if (head.IsEmpty()) {
            ShowMsg(QStringLiteral("W"), QStringLiteral(u"找不到訂單 ") + orderNo,
                    QStringLiteral(u"訂單可能已被刪除，請重新查詢。"), QStringLiteral("001"));
            Abort();
        }
        LoadItems(connection, items, orderNo);
        report.BindDataset(QStringLiteral("HVED"), &head);
        report.BindDataset(QStringLiteral("VED"), &items);
    });
}

} // namespace kx
