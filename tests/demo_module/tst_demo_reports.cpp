// The demo module's reports driven as a user would: the report menu of the sales-order window
// opens the order list and the order form in the preview window (its prepared pages read back
// against the database), the order form's layout list keeps the user's choice across a restart,
// the list prints through the test queue, and a missing template is told without harm. The
// program folder is a copy of what the build delivers next to KXDemo (DefReport/, Sign/).
#include "demo_module/db/demo_database.h"
#include "demo_module/forms/sales_order_form.h"
#include "framework/core/form_place.h"
#include "framework/core/main_window.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/open_exported_file.h"
#include "framework/core/pub_form.h"
#include "framework/core/session.h"
#include "framework/core/startup.h"
#include "framework/fax_mail/install_fax_mail.h"
#include "framework/reports/designer_mode.h"
#include "framework/reports/export_excel_dialog.h"
#include "framework/reports/export_rtf_dialog.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/report_designer_hook.h"
#include "framework/reports/report_file_name_dialog.h"
#include "framework/reports/report_list.h"
#include "framework/reports/report_output.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/report/designer/design_canvas.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/preview/report_preview.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include "../framework/fax_mail/fax_mail_driver.h"
#include "../framework/fax_mail/smtp_sink.h"
#include "../framework/reports/preview_driver.h"
#include "cups_pdf.h"
#include "modal_driver.h"
#include "screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

using namespace kx;
using namespace Qt::StringLiterals;
using test::WhenPreviewPrepared;

namespace {

// Copies the plain files of one folder; subfolders are not followed. QFile::copy does not
// overwrite, so a file of the same name already in the target makes it return false. It stops at
// the first failure and leaves behind what was copied until then.
bool CopyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    // A missing source counts as a failure, so a wrong path is not taken for an empty folder.
    // mkpath makes missing parents too and succeeds when the folder is already there.
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QString& name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

// Amounts as the reports show them with two decimals: 1,234.00.
QString Amount(double value) { return QLocale(QLocale::English).toString(value, 'f', 2); }

// The texts of every memo called name, page after page.
QStringList Texts(const report::PreparedReport& prepared, const QString& name)
{
    // Duplicates and empty texts are kept, so a comparison with an expected list checks count and
    // order as well as content. A name no memo carries gives an empty list.
    QStringList texts;
    for (const report::PreparedPage& page : prepared.pages)
        for (const report::PreparedMemo* memo : report::MemosOf(page))
            if (memo->name == name)
                texts << memo->text;
    return texts;
}

// Returns the first picture with this name in page, band and object order, or nullptr. The pointer
// leads into prepared and must not be used once that report is gone.
const report::PreparedPicture* Picture(const report::PreparedReport& prepared, const QString& name)
{
    for (const report::PreparedPage& page : prepared.pages)
        for (const report::PreparedBand& band : page.bands)
            for (const report::PreparedObject& object : band.objects)
                if (const auto* picture = std::get_if<report::PreparedPicture>(&object);
                    picture && picture->name == name)
                    return picture;
    return nullptr;
}

// Clicks entry of the export button's menu once the menu has popped up.
void ClickExportEntry(TFRPreview_f* f, QAction* entry)
{
    // The click on the entry is queued before the button is pressed, so it still gets its turn if
    // the press stays inside the menu's own event loop.
    QTimer::singleShot(0, f, [entry] {
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
        // actionGeometry is in the menu's own coordinates, which mouseClick expects. The entry
        // must be visible in the menu to have a place to click.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    });
    QTest::mouseClick(f->btExport, Qt::LeftButton);
}

// Types file into the next save dialog of an export and accepts it.
void WhenSaveDialog(const QString& file)
{
    // Call this before the action that opens the dialog, because the handler has to be waiting
    // when the dialog appears. The edit is found by the object name it has in Qt's own file
    // dialog, so a native dialog would fail here.
    test::WhenModalShown([file](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY2(dialog, w->metaObject()->className());
        auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QVERIFY(edit);
        edit->setText(file);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// A file that cannot be opened gives an empty string, which then fails the caller's contains or
// startsWith check.
QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Waits up to two minutes and returns standard output alone. Exit code and error output are not
// looked at, and a program that does not start gives an empty text, so callers have to check the
// content.
QString CommandOutput(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test slot. The framework and
// the program folder therefore last for the whole run, while the database, the connection, the
// Report folder and the window are made anew for each test.
class DemoReportsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void orderListGroupsTheCustomersWithTheirTotals();
    void orderFormShowsTheCurrentOrderWithItsSignOff();
    void namedLayoutIsOfferedAndTheChoiceComesBack();
    void printedListReachesThePrinter();
    void missingTemplateIsToldAndTheWindowGoesOn();
    void listExportsThroughTheMenuToEveryFormat();
    void orderFormFaxesAndMailsItsCustomer();
    void orderFormLayoutDesignedAsANewVariant();

private:
    void Open();
    // Clicks the 報表 button and then the menu entry called item, as a user would.
    void ChooseReport(const char* item);
    // Runs the menu entry item and hands the preview window to check once it is prepared.
    void Preview(const char* item, const std::function<void(TFRPreview_f*)>& check);
    void GoToOrder(const QString& orderNo);
    QString Value(const QString& sql);
    QString AppDir() const { return dir.filePath(u"app"_s); }

    // Holds the program folder, the database and the exported files; QTemporaryDir removes them
    // when the test object is destroyed.
    QTemporaryDir dir;
    // Owned here and lent to both the framework and the form, so it has to outlive the form.
    std::unique_ptr<Connection> db;
    // Owned by the test. It is replaced when a test deletes the window and calls Open again, so do
    // not keep a copy of the pointer across that.
    TSalesOrder_f* form = nullptr;
};

// The folders are put in place before FrameworkStartup, which is handed the copy as its program
// folder.
void DemoReportsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Creates the app folder along the way, as the parent of ini.
    QVERIFY(QDir().mkpath(dir.filePath(u"app/ini"_s)));
    for (const char* folder : {"DefReport", "Sign"})
        QVERIFY2(CopyFolder(QStringLiteral(KX_DEMO_APP_DIR "/") + QLatin1String(folder),
                            AppDir() + u'/' + QLatin1String(folder)),
                 folder);
    StartupOptions startup;
    startup.developmentMode = false;
    startup.exeDir = AppDir();
    // The list is positional, so the empty strings hold their places. Checks further down depend
    // on values given here: their queries ask for company 001, and the order form's note date is
    // expected to start with 20261214.
    startup.arguments = {u"001"_s,  u"ZENKA"_s,      u"ZENKA"_s,        u"1"_s, u"KXDEMO"_s,
                         u"47"_s,   u"2026/12/14"_s, u"yyyy/mm/dd"_s,   u"2"_s, u"N"_s,
                         QString(), QString(),       u"0,0,700,1000"_s, u"F"_s, u"0"_s};
    FrameworkStartup(startup);
    SetWorkAreaOverride(QRect(0, 0, 1280, 1024));
    QCOMPARE(ExeDir, AppDir());
}

void DemoReportsTest::init()
{
    const QString file = dir.filePath(u"KXDemo.db"_s);
    // The result is ignored because there is no file yet before the first test. The connection of
    // the test before was already closed in cleanup.
    QFile::remove(file);
    CreateDemoDatabase(file, false, DemoRows::WithSampleOrders);
    db = std::make_unique<Connection>(u"sqlite:"_s + file);
    // The framework gets a plain pointer to the connection; cleanup takes it back before the
    // connection is destroyed.
    SetFrameworkConnection(db.get());
    // Every test starts as a first run: the report folder is filled from DefReport.
    QDir(AppDir() + u"/Report"_s).removeRecursively();
    // Comes last, since the form is built on the new connection and the emptied report folder.
    Open();
}

// Needs db to be set. Waits until the window is active, so the clicks that follow meet a window
// ready for input.
void DemoReportsTest::Open()
{
    form = Form::Create<TSalesOrder_f>(*db);
    SetAppMainWindow(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

// Runs after failed tests too, so it has to cope with whatever state a test stopped in.
void DemoReportsTest::cleanup()
{
    // Handlers still waiting are dropped first, so that one left over from a test that stopped
    // early cannot act on a dialog of the next test.
    test::CancelModalActions();
    // The form goes before the connection it was created on, and the framework's pointer is
    // cleared before the connection object is destroyed.
    delete form;
    form = nullptr;
    SetFrameworkConnection(nullptr);
    db.reset();
}

// Runs once after the last cleanup, when form and connection are already gone.
void DemoReportsTest::cleanupTestCase() { FrameworkFinalize(); }

// Whatever should answer a dialog or preview must be set up before this call: the entry's action
// runs during the last click, and callers check its outcome as soon as this returns.
void DemoReportsTest::ChooseReport(const char* item)
{
    QTest::mouseClick(form->btReport, Qt::LeftButton);
    QMenu* menu = form->pmReport;
    QVERIFY(menu->isVisible());
    // Entries are found by object name and not by their caption, so a changed caption does not
    // disturb the tests.
    QAction* action = menu->findChild<QAction*>(QLatin1String(item));
    QVERIFY(action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

void DemoReportsTest::Preview(const char* item, const std::function<void(TFRPreview_f*)>& check)
{
    // Without this flag a preview that never opened would pass unnoticed, since the checks inside
    // the callback would simply not run. It is set through the pointer while ChooseReport is still
    // running.
    bool ran = false;
    WhenPreviewPrepared(check, &ran);
    ChooseReport(item);
    QVERIFY2(ran, item);
}

// Moves the form's own order cursor, which decides the order the form report prints. The number is
// read back to prove that the cursor really stands there.
void DemoReportsTest::GoToOrder(const QString& orderNo)
{
    QVERIFY(form->orders.Locate(u"NO_DH"_s, orderNo));
    QCOMPARE(form->orders.FieldByName(u"NO_DH"_s)->AsString(), orderNo);
}

QString DemoReportsTest::Value(const QString& sql)
{
    // A second connection sees what has been committed to the file, not changes still pending on
    // the form's connection.
    Connection other(u"sqlite:"_s + dir.filePath(u"KXDemo.db"_s));
    Query query(&other);
    query.SetSQL(sql);
    query.Open();
    return query.Eof() ? u"<none>"_s : query.Fields(0).AsString();
}

void DemoReportsTest::orderListGroupsTheCustomersWithTheirTotals()
{
    QStringList orderNos, customers, customerTotals, grandTotal, orderCount, footers, titles;
    int pages = 0;
    // The texts are copied into local lists while the preview is open, because the prepared report
    // is reached through the preview form. The comparisons follow once it has closed.
    Preview("miPreviewList", [&](TFRPreview_f* f) {
        test::SaveScreenshot(f, u"demo_order_list_preview"_s);
        const report::PreparedReport& prepared = f->Prepared();
        pages = int(prepared.pages.size());
        QCOMPARE(f->FPreview->PageCount(), pages);
        orderNos = Texts(prepared, u"mmNo"_s);
        customers = Texts(prepared, u"mmCustomer"_s);
        customerTotals = Texts(prepared, u"mmCustomerTotal"_s);
        grandTotal = Texts(prepared, u"mmGrandTotal"_s);
        orderCount = Texts(prepared, u"mmOrderCount"_s);
        footers = Texts(prepared, u"mmFooter"_s);
        titles = Texts(prepared, u"mmTitle1"_s);
    });

    // Every order once, grouped by customer in customer order.
    Query all(db.get());
    // The sort order is the one the report must show, so this one comparison catches left out,
    // repeated and misplaced orders alike.
    all.SetSQL(u"select NO_DH from HVED where COMP_DH='001' order by NUM_DH, NO_DH"_s);
    all.Open();
    QStringList expected;
    for (; !all.Eof(); all.Next())
        expected << all.Fields(0).AsString();
    QCOMPARE(orderNos, expected);

    // One group per customer, each closed by its subtotal.
    Query groups(db.get());
    // Sorted by customer number like the groups in the report, so captions and subtotals can be
    // compared position by position.
    groups.SetSQL(u"select h.NUM_DH, c.NAM_4, sum(h.AMO_DH) from HVED h join CUS c on c.COMP=h.COMP_DH "
                  u"and c.NUM=h.NUM_DH where h.COMP_DH='001' group by h.NUM_DH, c.NAM_4 order by h.NUM_DH"_s);
    groups.Open();
    QStringList expectedCustomers, expectedTotals;
    for (; !groups.Eof(); groups.Next()) {
        // The two-argument arg fills both places in one pass, so a percent sign in a customer's
        // name is not taken for a placeholder. The gap between number and name is a full-width
        // space.
        expectedCustomers << u"客戶：%1　%2"_s.arg(groups.Fields(0).AsString(), groups.Fields(1).AsString());
        expectedTotals << u"客戶小計："_s + Amount(groups.Fields(2).AsFloat());
    }
    QCOMPARE(customers, expectedCustomers);
    QCOMPARE(customerTotals, expectedTotals);

    const double total = Value(u"select sum(AMO_DH) from HVED where COMP_DH='001'"_s).toDouble();
    // Comparing with a list of one also proves that the grand total is printed exactly once and
    // not on each page.
    QCOMPARE(grandTotal, QStringList{u"總計："_s + Amount(total)});
    QCOMPARE(orderCount, QStringList{u"共 %1 筆訂單"_s.arg(expected.size())});

    // More than one page, each numbered against the total, under the notes' company title.
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // Exactly one footer per page, checked before the loop indexes footers by page number.
    QCOMPARE(footers.size(), pages);
    // With two pages the expected texts are 第 1 頁／共 2 頁 and 第 2 頁／共 2 頁.
    for (int i = 0; i < pages; ++i)
        QCOMPARE(footers[i], u"第 %1 頁／共 %2 頁"_s.arg(i + 1).arg(pages));
    // value(0) gives an empty string for an empty list, so a title that was not printed fails the
    // comparison instead of indexing past the end.
    QCOMPARE(titles.value(0), u"科沃司資訊股份有限公司"_s);
}

void DemoReportsTest::orderFormShowsTheCurrentOrderWithItsSignOff()
{
    // O240405003: five items, 69,620 before 3,481 tax, sold by E003.
    GoToOrder(u"O240405003"_s);
    QStringList no, seqs, amounts, total, english, title, signOff, noteDate, titles;
    bool salesPicture = false, preparerPicture = false;
    QRectF signRect, salesRect, amountCaption, lastAmount;
    Preview("miPreviewForm", [&](TFRPreview_f* f) {
        test::SaveScreenshot(f, u"demo_order_form_preview"_s);
        const report::PreparedReport& prepared = f->Prepared();
        no = Texts(prepared, u"mmNo"_s);
        seqs = Texts(prepared, u"mmSeq"_s);
        amounts = Texts(prepared, u"mmLineAmount"_s);
        total = Texts(prepared, u"mmTotal"_s);
        english = Texts(prepared, u"mmEnglish"_s);
        title = Texts(prepared, u"mmReportTitle"_s);
        signOff = Texts(prepared, u"mmNoteSignin"_s);
        noteDate = Texts(prepared, u"mmNoteDate"_s);
        titles = Texts(prepared, u"mmTitle1"_s);
        const report::PreparedPicture* sales = Picture(prepared, u"imgKin_0"_s);
        const report::PreparedPicture* preparer = Picture(prepared, u"imgKin_1"_s);
        // A picture object without a loaded image does not count, so an object left empty because
        // its picture was not found fails the test.
        salesPicture = sales && !sales->image.isNull();
        preparerPicture = preparer && !preparer->image.isNull();
        if (sales)
            salesRect = sales->rect;
        // Later finds overwrite earlier ones, so each rectangle ends up being the last one found,
        // and lastAmount is that of the last item line printed.
        for (const report::PreparedPage& page : prepared.pages) {
            if (const report::PreparedMemo* memo = report::FindMemo(page, u"mmNoteSignin"_s))
                signRect = memo->rect;
            if (const report::PreparedMemo* memo = report::FindMemo(page, u"lbAmount"_s))
                amountCaption = memo->rect;
            for (const report::PreparedMemo* memo : report::MemosOf(page))
                if (memo->name == u"mmLineAmount"_s)
                    lastAmount = memo->rect;
        }
    });

    QCOMPARE(no, QStringList{u"訂單編號：O240405003"_s});
    QCOMPARE(seqs, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    // The five amounts add up to 69,620.00, the order's sum before tax.
    QCOMPARE(amounts,
             (QStringList{u"1,350.00"_s, u"3,250.00"_s, u"19,320.00"_s, u"5,520.00"_s, u"40,180.00"_s}));
    // 69,620.00 plus 3,481.00 tax makes 73,101.00, so this proves that the printed total includes
    // the tax. The English wording below must spell out the same figure.
    QCOMPARE(total, QStringList{u"73,101.00"_s});
    // Amounts take their text's width and stay right-aligned under their caption.
    QVERIFY(lastAmount.width() < amountCaption.width());
    // The edges are floating-point numbers, so they are compared with a small tolerance.
    QVERIFY(qAbs(lastAmount.right() - amountCaption.right()) < 0.01);
    QCOMPARE(english, QStringList{u"英文金額：SAY TOTAL NTD SEVENTY THREE THOUSAND ONE HUNDRED ONE ONLY"_s});
    // Title and sign-off come from the company's report notes.
    QCOMPARE(title, QStringList{u"訂購單（客戶聯）"_s});
    QCOMPARE(titles, QStringList{u"科沃司資訊股份有限公司"_s});
    QCOMPARE(signOff.size(), 1);
    // Matches the whole line: the three captions with nothing but ordinary and full-width spaces
    // after them. A name printed as text in the sign-off line would fail it.
    static const QRegularExpression signShape(u"^核准：　+業務： +　+製表： +$"_s);
    QVERIFY2(signShape.match(signOff[0]).hasMatch(), qPrintable(signOff[0]));
    // The sales person's (E003) and the printing user's (ZENKA is E001) signatures, from the
    // pictures next to the program, on the sign-off row.
    QVERIFY(salesPicture);
    QVERIFY(preparerPicture);
    QCOMPARE(salesRect.top(), signRect.top());
    QVERIFY(salesRect.left() > signRect.left());
    // The text after the date is left unchecked; only the start is fixed by the date given at
    // startup.
    QVERIFY2(noteDate.value(0).startsWith(u" (20261214 "_s), qPrintable(noteDate.value(0)));
}

void DemoReportsTest::namedLayoutIsOfferedAndTheChoiceComesBack()
{
    DBComboBox* list = form->cbReport;
    // Each item is the shown text, a tab and the layout's name. The standard layout has nothing
    // after the tab, and currentText gives the part before it.
    QCOMPARE(list->Items(), (QStringList{u"標準格式\t"_s, u"英文\t英文"_s}));
    QCOMPARE(list->currentText(), u"標準格式"_s);
    QLabel* count = ReportCountLabel(list);
    QVERIFY(count);
    QCOMPARE(count->text(), u"2"_s);
    // A named layout's file is the report's name, an underscore and the layout's name; the
    // standard layout is plain KXDEMO.FR3.
    QVERIFY(QFileInfo::exists(AppDir() + u"/Report/KXDEMO_英文.FR3"_s));

    GoToOrder(u"O240301001"_s);
    // findText looks for the shown text, not for the whole item with its tab.
    list->setCurrentIndex(list->findText(u"英文"_s));
    QStringList title, date, english, signOff;
    Preview("miPreviewForm", [&](TFRPreview_f* f) {
        test::SaveScreenshot(f, u"demo_order_form_english_preview"_s);
        title = Texts(f->Prepared(), u"mmReportTitle"_s);
        date = Texts(f->Prepared(), u"mmDate"_s);
        english = Texts(f->Prepared(), u"mmEnglish"_s);
        signOff = Texts(f->Prepared(), u"mmNoteSignin"_s);
    });
    QCOMPARE(title, QStringList{u"SALES ORDER CONFIRMATION"_s});
    QCOMPARE(date, QStringList{u"Date: MAR 01, 2024"_s});
    QCOMPARE(english, QStringList{u"SAY TOTAL NTD TWELVE THOUSAND NINE HUNDRED FIFTEEN ONLY"_s});
    QVERIFY2(signOff.value(0).startsWith(u"Approved by:"_s), qPrintable(signOff.value(0)));
    // Read through a separate connection while the window is still open, which proves that the
    // choice has been stored by then and does not wait for the window to close.
    QCOMPARE(
        Value(u"select RPTNAM_SR from SETUSRPT where COMP_SR='001' and USER_SR=1 and RPTID_SR='KXDEMO'"_s),
        u"英文"_s);

    // A new window (as after a restart) starts on the layout chosen last.
    delete form;
    // Database, connection and report folder stay as they are, so the new window can learn the
    // choice just from what was stored. cleanup then deletes this second window.
    Open();
    QCOMPARE(form->cbReport->currentText(), u"英文"_s);
}

void DemoReportsTest::printedListReachesThePrinter()
{
    const QDir out(test::CupsPdfOutputDir());
    // Remembers the files already in the output folder, so that the result of an earlier print is
    // not taken for this one.
    const QSet<QString> before = [&] {
        const QStringList names = out.entryList({u"*.pdf"_s}, QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }();
    // A message here means the print failed; a print dialog, when one shows, is accepted.
    QString message;
    // Set up before the menu click. A message is read and then rejected, so the print call can
    // return and the check below can show its text.
    test::WhenModalShown(
        [&message](QWidget* w) {
            if (auto* msg = qobject_cast<TMsg_f*>(w)) {
                message = msg->lbMsg1->text() + u' ' + msg->lbSol1->text();
                msg->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
                dialog->accept();
            }
        },
        3000);
    ChooseReport("miPrintList");
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(RptRights.Printed);

    QString pdf;
    // The lambda is run again and again until it finds a new file or 30 seconds have passed. It
    // leaves the file's path in pdf as a side effect, which the text check needs.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString& name : out.entryList({u"SalesOrderList*.pdf"_s}, QDir::Files))
                if (!before.contains(name))
                    pdf = test::WaitForCupsPdf(name, 10000);
            return !pdf.isEmpty();
        }(),
        30000);
    const QString text = test::PdfText(pdf);
    const double total = Value(u"select sum(AMO_DH) from HVED where COMP_DH='001'"_s).toDouble();
    // The total comes from the database, so this ties the printed paper to the data; on failure
    // the first 400 characters of the text are shown.
    QVERIFY2(text.contains(u"總計："_s + Amount(total)), qPrintable(text.left(400)));
    QVERIFY(text.contains(u"O240621009"_s));
}

void DemoReportsTest::missingTemplateIsToldAndTheWindowGoesOn()
{
    // Removes the working copy in Report and leaves DefReport alone. The next init empties Report,
    // so other tests do not notice.
    QVERIFY(QFile::remove(AppDir() + u"/Report/KXDEMO.FR3"_s));
    QString message, detail;
    test::WhenModalShown([&](QWidget* w) {
        auto* msg = qobject_cast<TMsg_f*>(w);
        // An unexpected window is closed so that the menu call can return; message then stays
        // empty and the comparison below fails.
        if (!msg) {
            w->close();
            return;
        }
        message = msg->lbMsg1->text();
        detail = msg->lbSol1->text();
        msg->accept();
    });
    // Called directly and not through Preview, which would fail because no preview is expected
    // here.
    ChooseReport("miPreviewForm");
    QCOMPARE(message, u"找不到報表檔"_s);
    QCOMPARE(detail, u"找不到報表檔,請洽詢電腦公司協助處理!"_s);
    // Drops a handler that did not fire, so it cannot catch the preview opened next.
    test::CancelModalActions();

    // The window goes on: the next order and the other report still work.
    QVERIFY(form->isVisible());
    // Moving to the next order must bring the item lines along; the two order numbers below show
    // whether the items followed.
    form->orders.Next();
    QCOMPARE(form->items.FieldByName(u"NO_D"_s)->AsString(),
             form->orders.FieldByName(u"NO_DH"_s)->AsString());
    bool listShown = false;
    Preview("miPreviewList", [&](TFRPreview_f* f) { listShown = !f->Prepared().pages.empty(); });
    QVERIFY(listShown);
}

void DemoReportsTest::listExportsThroughTheMenuToEveryFormat()
{
    const QString out = dir.filePath(u"exports"_s);
    QVERIFY(QDir().mkpath(out));
    // Exports that choose their own file name write here, which is why the expected paths below
    // start with out.
    TmpDir = out;
    QStringList opened;
    // Records each path instead of opening a viewer. It refers to the local list, so it has to be
    // taken out again before this test ends.
    OpenExportedFileHook = [&opened](const QString& path) {
        opened << path;
        return true;
    };
    const auto saved = [&out](const char* name) { return out + u'/' + QLatin1String(name); };
    Preview("miPreviewList", [&](TFRPreview_f* f) {
        // The entries a user sees, from the menu.
        ClickExportEntry(f, f->mFRExportPDF);
        ClickExportEntry(f, f->mFRExportTEXT);
        // Each dialog's handler is set up just before the entry that opens the dialog.
        test::WhenModalShown(
            [](QWidget* w) { QTest::mouseClick(qobject_cast<TExportRTFDlg_f*>(w)->btOK, Qt::LeftButton); });
        ClickExportEntry(f, f->mGtExportWord);
        test::WhenModalShown([](QWidget* w) {
            auto* d = qobject_cast<TExportExcelDlg_f*>(w);
            // A radio button reacts on its mark and its text, not across its full width, so the
            // click goes to the mark at the left edge, halfway down.
            QTest::mouseClick(d->rbClass3, Qt::LeftButton, {}, QPoint(6, d->rbClass3->height() / 2));
            QTest::mouseClick(d->ckMasterData, Qt::LeftButton);
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        });
        ClickExportEntry(f, f->mGtExportExcel);
        // The entries programs reach (hidden in the menu), each asking for its file.
        const std::pair<QAction*, const char*> asking[] = {
            {f->mFRExportWord, "list.rtf"},  {f->mFRExportExcelXML, "list.xlsx"},
            {f->mFRExportHTML, "list.html"}, {f->mFRExportCSV, "list.csv"},
            {f->mFRExportBmp, "list.bmp"},   {f->mFRExportTIFF, "list.tif"},
            {f->mFRExportGIF, "list.gif"},
        };
        // Hidden entries have no place in the menu to click, so they are triggered directly. The
        // name typed into the save dialog decides where the file goes.
        for (const auto& [entry, name] : asking) {
            WhenSaveDialog(saved(name));
            entry->trigger();
        }
        // These two ask for no file: they pick their own names, FRJPEG1 with a page number and
        // FRPDF1.pdf.
        f->mFRExportJPEG->trigger();
        f->mGtExportPDF->trigger();
    });
    OpenExportedFileHook = nullptr;
    // Five exports hand their file to be opened. FRPDF1.pdf comes twice, first from the entry
    // clicked in the menu and last from mGtExportPDF. Neither the files named in a save dialog nor
    // the JPEG pictures are opened.
    QCOMPARE(opened,
             (QStringList{out + u"/FRPDF1.pdf"_s, out + u"/FRTEXT1.txt"_s, out + u"/FRWord1.rtf"_s,
                          out + u"/FRExcel1.xlsx"_s, out + u"/FRPDF1.pdf"_s}));
    // Thirteen exports ran but eleven names are logged: PDF and Word were each exported through
    // two entries and stand here once, at the place of their first use.
    QCOMPARE(ExportLog, u"PDF,Text,Word,Excel,ExcelXML,HTML,CSV,BMP,TIFF,GIF,JPEG"_s);

    const QString lastOrder = u"O240621009"_s;
    QVERIFY(CommandOutput(u"pdftotext"_s, {out + u"/FRPDF1.pdf"_s, u"-"_s}).contains(lastOrder));
    QVERIFY(ReadAll(out + u"/FRTEXT1.txt"_s).contains(lastOrder));
    QVERIFY(ReadAll(saved("list.html")).contains(lastOrder));
    QVERIFY(ReadAll(saved("list.csv")).contains(lastOrder));
    QVERIFY(ReadAll(saved("list.rtf")).startsWith(u"{\\rtf1"_s));
    QVERIFY(ReadAll(out + u"/FRWord1.rtf"_s).startsWith(u"{\\rtf1"_s));
    // Picture exports write one file per page with the page number before the extension, so
    // list.bmp becomes list.1.bmp. The first page of each must load as an image.
    for (const char* picture : {"list.1.bmp", "list.1.tif", "list.1.gif", "FRJPEG1.1.jpg"})
        QVERIFY2(!QImage(saved(picture)).isNull(), picture);

    // The data export of the master data: one cell per order number, all in one column, the
    // amounts as numbers; the customers' group headers stay out.
    const QString reader = qEnvironmentVariable("KX_TEST_SOURCE_DIR")
        + u"/tests/platform/report/read_xlsx.py"_s;
    const QJsonObject cells =
        QJsonDocument::fromJson(
            CommandOutput(u"/usr/bin/python3"_s, {reader, out + u"/FRExcel1.xlsx"_s}).toUtf8())
            .object()
            .value(u"cells"_s)
            .toObject();
    // If the reader script fails, its output does not parse and the object is empty. The loop
    // below would then check nothing, so this is tested first.
    QVERIFY(!cells.isEmpty());
    QSet<QString> orderColumns;
    int orders = 0, numbers = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject cell = it.value().toObject();
        // Going through a variant gives a text for number cells as well as for text cells.
        const QString text = cell.value(u"value"_s).toVariant().toString();
        QVERIFY2(!text.startsWith(u"客戶："_s), qPrintable(text));
        // Recognises order numbers by shape: O2 at the start and ten characters in all, as in
        // O240621009.
        if (text.startsWith(u"O2"_s) && text.size() == 10) {
            ++orders;
            // Taking the digits off a cell name leaves its column, so B12 becomes B. One entry in
            // the set at the end means that all order numbers share a column.
            orderColumns << it.key().remove(QRegularExpression(u"[0-9]"_s));
        }
        if (cell.value(u"type"_s).toString() == u"float"_s || cell.value(u"type"_s).toString() == u"int"_s) {
            ++numbers;
            QVERIFY2(cell.value(u"format"_s).toString().startsWith(u"###,##0"_s)
                         || cell.value(u"format"_s).toString().startsWith(u"#####0"_s),
                     qPrintable(cell.value(u"format"_s).toString()));
        }
    }
    QCOMPARE(QString::number(orders), Value(u"select count(*) from HVED where COMP_DH='001'"_s));
    QCOMPARE(orderColumns.size(), 1);
    // More number cells than orders means that the rows carry further figures and that these were
    // not written as text.
    QVERIFY(numbers > orders);
}

void DemoReportsTest::orderFormFaxesAndMailsItsCustomer()
{
    // Has to come before the preview opens, since the test expects the fax and mail entries to be
    // visible there.
    InstallFaxMail();
    const QString out = dir.filePath(u"faxmail"_s);
    QVERIFY(QDir().mkpath(out));
    TmpDir = out;
    GoToOrder(u"O240301001"_s);
    // Number and address are looked up from the order's own customer, so the test does not rest on
    // fixed sample values for them.
    const QString customer = Value(u"select NUM_DH from HVED where NO_DH='O240301001'"_s);
    const QString faxNo = Value(u"select FAX_C from CUS where COMP='001' and NUM='%1'"_s.arg(customer));
    const QString mail = Value(u"select EMAIL_C from CUS where COMP='001' and NUM='%1'"_s.arg(customer));

    // The fax program is a recording one; the mail goes to a local SMTP server.
    const QString log = out + u"/fax.jsonl"_s;
    // arg fills in just the script and the log file. The names in braces stay in the command and
    // are replaced when the fax is sent; the customer's number is later found among the recorded
    // arguments.
    qputenv("KX_FAX_COMMAND",
            u"/usr/bin/python3 \"%1\" \"%2\" -n {number} -p {pages} {files}"_s
                .arg(test::FaxMailScript("record_fax.py"), log)
                .toUtf8());
    // Must be listening before the mail is sent, and its port is known once it runs, so the
    // environment is filled in afterwards.
    test::SmtpSink sink;
    QVERIFY(sink.port() > 0);
    qputenv("KX_SMTP_HOST", "127.0.0.1");
    qputenv("KX_SMTP_PORT", QByteArray::number(sink.port()));
    qputenv("KX_SMTP_TLS", "none");
    qputenv("KX_MAIL_FROM", "sales@kx-demo.example");
    ExportSettings.SendDirect = true;
    ExportSettings.MailSubject = u"訂購單 O240301001"_s;

    QStringList recipients, results;
    test::MessageAnswerer messages;
    Preview("miPreviewForm", [&](TFRPreview_f* f) {
        QVERIFY(f->mExportFax->isVisible() && f->mFRExportEmail->isVisible());
        // The template names the order's customer as the recipient.
        QCOMPARE(f->FaxList.size(), size_t(1));
        recipients << f->FaxList[0].FaxNum << f->FaxList[0].Mail;
        test::When<TKeyFaxList_f>([](TKeyFaxList_f* d) {
            test::SaveScreenshot(d, u"demo_fax_recipients"_s);
            d->btOK->click();
        });
        ClickExportEntry(f, f->mExportFax);
        // Mailing shows three windows in turn: the choice of content, the recipients and the
        // result. All three handlers are waiting before the click. The recipients' handler is set
        // a second time because the fax used up the first one.
        test::When<TChoMail_f>([](TChoMail_f* d) {
            d->rbFile->click();
            d->rbPDF->click();
            test::SaveScreenshot(d, u"demo_mail_content"_s);
            d->btOK->click();
        });
        test::When<TKeyFaxList_f>([](TKeyFaxList_f* d) { d->btOK->click(); });
        test::When<TMail_f>([&results](TMail_f* d) {
            for (int i = 0; i < d->lvResult->topLevelItemCount(); ++i)
                results << d->lvResult->topLevelItem(i)->text(0) + u" | "_s
                        + d->lvResult->topLevelItem(i)->text(1);
            test::SaveScreenshot(d, u"demo_mail_result"_s);
            d->btOK->click();
        });
        ClickExportEntry(f, f->mFRExportEmail);
    });
    // Environment and settings are put back before the checks that follow, because a failing check
    // leaves the test at once and the changes would reach later tests.
    for (const char* name : {"KX_FAX_COMMAND", "KX_SMTP_HOST", "KX_SMTP_PORT", "KX_SMTP_TLS", "KX_MAIL_FROM"})
        qunsetenv(name);
    ExportSettings = {};
    // Guards the next comparison: with an empty number and address in the database, two empty
    // recipients would match as well.
    QVERIFY(!faxNo.isEmpty() && !mail.isEmpty());
    QCOMPARE(recipients, (QStringList{faxNo, mail}));
    // The fax program took the pages over; the mail needs no message of its own.
    QCOMPARE(messages.seen.size(), 1);
    QVERIFY2(messages.seen[0].startsWith(u"報表已傳送到傳真軟體"_s), qPrintable(messages.seen.join(u'\n')));

    // The fax program got the customer's number and the order's pages as fax pictures.
    const QJsonObject fax = QJsonDocument::fromJson(ReadAll(log).toUtf8()).object();
    const QStringList args = fax.value(u"args"_s).toVariant().toStringList();
    QVERIFY2(args.contains(faxNo), qPrintable(args.join(u' ')));
    const QJsonArray pages = fax.value(u"pages"_s).toArray();
    QVERIFY(!pages.isEmpty());
    for (const QJsonValue& page : pages)
        QVERIFY(page.toObject().value(u"tiff"_s).toBool());

    // One mail to the customer with the order form as PDF.
    QCOMPARE(results.size(), 1);
    const QJsonArray mails = sink.Mails();
    QCOMPARE(mails.size(), 1);
    const QJsonObject received = mails[0].toObject();
    QCOMPARE(received.value(u"rcpt"_s).toVariant().toStringList(), QStringList{mail});
    QCOMPARE(received.value(u"subject"_s).toString(), u"訂購單 O240301001"_s);
    const QJsonArray attachments = received.value(u"attachments"_s).toArray();
    QCOMPARE(attachments.size(), 1);
    // The sink tells where it stored the attachment. Reading it as PDF text shows that the file
    // holds this order and not just a PDF by name.
    const QString pdf = attachments[0].toObject().value(u"path"_s).toString();
    QVERIFY2(CommandOutput(u"pdftotext"_s, {pdf, u"-"_s}).contains(u"O240301001"_s), qPrintable(pdf));
}

// The order form's layout from the report menu opens the simplified designer; a changed title
// saved as a new layout becomes the form's chosen layout and prints in the preview.
void DemoReportsTest::orderFormLayoutDesignedAsANewVariant()
{
    // Must run before the menu entry is chosen, because the test expects that entry to open the
    // designer.
    InstallReportDesigner();
    bool simplified = false;
    test::WhenModalShown([&](QWidget* w) {
        auto* d = qobject_cast<report::ReportDesigner*>(w);
        QVERIFY(d);
        simplified = !FullDesignMode && !d->findChild<QAction*>(u"MOpenDefReport"_s)->isVisible();
        auto* title = d->DesignedReport().Find<report::MemoView>(u"mmReportTitle"_s);
        // The title is selected first because the property panel edits what is selected on the
        // canvas.
        d->Canvas()->Select(title);
        d->Canvas()->Nudge(0, 2, false);
        d->Inspector()->EditValue(u"text"_s, u"訂購單(新格式)"_s);
        test::SaveScreenshot(d, u"demo_designer_simplified"_s);
        // The name dialog opens while the designer is still open, so its handler is set inside
        // this one and before the save entry is triggered. It is matched by type, so other windows
        // are left alone.
        test::WhenModalShownMatching(
            [](QWidget* n) { return qobject_cast<TSetRPTFileName_f*>(n) != nullptr; },
            [](QWidget* n) {
                auto* f = static_cast<TSetRPTFileName_f*>(n);
                f->edRPTNam->setText(u"新格式"_s);
                f->btOK->click();
            });
        d->findChild<QAction*>(u"MSaveAs"_s)->trigger();
        // Closing the designer lets the menu call return, and the checks after it can run.
        d->close();
    });
    ChooseReport("miDesignForm");
    QVERIFY(simplified);
    QCOMPARE(form->cbReport->currentText(), u"新格式"_s);
    // The saved file ends in lower-case fr3, unlike the delivered FR3 files. On a case-sensitive
    // file system the two spellings name different files.
    QVERIFY(QFile::exists(AppDir() + u"/Report/KXDEMO_新格式.fr3"_s));

    QStringList titles;
    // No layout is picked here, so the new title appears only if saving has already made the new
    // layout the chosen one.
    Preview("miPreviewForm", [&](TFRPreview_f* f) { titles = Texts(f->Prepared(), u"mmReportTitle"_s); });
    QVERIFY(!titles.isEmpty());
    QCOMPARE(titles.first(), u"訂購單(新格式)"_s);
}

// Supplies main with a QApplication, which the windows need. The moc file is included after it
// because the test class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(DemoReportsTest)
#include "tst_demo_reports.moc"
