// The form layout store on real forms and a real demo database: a layout saved and restored on
// a new form (place relative to the main window, splitters, grid columns, settings text), what
// the company options keep, grids that gained or lost columns, the default-layout file of the
// layout author, fixed-size forms, broken stored texts, database errors and the main window's
// caption.
#include "framework/core/form_place.h"
#include "framework/core/form_zoom.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/core/session.h"
#include "platform/data/data_source.h"
#include "platform/data/database_error.h"
#include "platform/data/dataset.h"
#include "platform/widgets/controls/control_extras.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include "framework_db_fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <stdexcept>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// A dialog as modules write them, designed at 500 x 400: a top panel, a top splitter, a left
// panel with a grid on its dataset's fields, a left splitter, a grid on a selected-columns list
// and a grid whose columns cannot be resized.
class Order_f : public Form {
public:
    // Both splitters stand right after the panel they size, and gdLines sits inside pnLeft, so a
    // move of spLeft also resizes a grid. The widths and positions set here are the values the
    // tests expect wherever a stored layout says nothing.
    Order_f()
    {
        // Order_f has no Q_OBJECT, so Qt's class name for it is that of a base class. The object
        // name carries the text the tests look up in FNAM_F and in the layout file names.
        setObjectName(u"Order_f"_s);
        SetBounds(0, 0, 500, 400);
        pnTop = Own(u"pnTop"_s, new QWidget(this));
        pnTop->setGeometry(0, 0, 500, 80);
        SetControlAlign(pnTop, Align::Top);
        spTop = Own(u"spTop"_s, new Splitter(this));
        spTop->setGeometry(0, 80, 500, 4);
        spTop->SetSplitterAlign(Align::Top);
        pnLeft = Own(u"pnLeft"_s, new QWidget(this));
        pnLeft->setGeometry(0, 84, 120, 300);
        SetControlAlign(pnLeft, Align::Left);
        spLeft = Own(u"spLeft"_s, new Splitter(this));
        spLeft->setGeometry(120, 84, 3, 300);
        spLeft->SetSplitterAlign(Align::Left);

        lines.AddField(u"A"_s, FieldType::WideString, 5)->SetDisplayWidth(5);
        lines.AddField(u"B"_s, FieldType::WideString, 8)->SetDisplayWidth(8);
        lines.AddField(u"C"_s, FieldType::Integer)->SetDisplayWidth(4);
        lines.CreateDataSet();
        lines.AppendRecord({u"a1"_s, u"b1"_s, 1});
        linesSource.SetDataSet(&lines);
        gdLines = Own(u"gdLines"_s, new DataGrid(pnLeft));
        SetControlAlign(gdLines, Align::Client);
        // With field columns the grid has no column list of its own: order and widths come from
        // the dataset's fields. That is why Arrange reorders and widens this grid through lines
        // and not through gdLines.
        gdLines->SetUseTFields(true);
        gdLines->SetDataSource(&linesSource);

        items.AddField(u"CODE"_s, FieldType::WideString, 10)->SetDisplayWidth(10);
        items.AddField(u"NAME"_s, FieldType::WideString, 20)->SetDisplayWidth(20);
        items.AddField(u"QTY"_s, FieldType::Integer)->SetDisplayWidth(6);
        items.CreateDataSet();
        items.AppendRecord({u"P001"_s, u"品一"_s, 10});
        itemsSource.SetDataSet(&items);
        gdItems = Own(u"gdItems"_s, new DataGrid(this));
        SetControlAlign(gdItems, Align::Client);
        // An entry is field name, width and title, parted by tabs. NAME has a fourth part, T,
        // which makes its column read-only; the tests check that it survives a restore, though the
        // stored grid text holds just names and widths.
        gdItems->SetSelected({u"CODE\t10\t代號"_s, u"NAME\t20\t品名\tT"_s, u"QTY\t6\t數量"_s});
        gdItems->SetDataSource(&itemsSource);

        gdFixed = Own(u"gdFixed"_s, new DataGrid(pnTop));
        // Without dgColumnResize the user cannot change this grid's widths, so the store leaves it
        // out of GRID_F when saving and ignores a section for it when loading.
        gdFixed->SetOptions(gdFixed->Options() & ~GridOptions(dgColumnResize));
        gdFixed->SetSelected({u"CODE\t10\t代號"_s});
        Realign(this);
        Realign(pnLeft);
    }

    QStringList ItemColumns() const { return Columns(*gdItems); }
    QStringList LineColumns() const { return Columns(*gdLines); }
    static QStringList Columns(const DataGrid& grid)
    {
        QStringList names;
        for (int i = 0; i < grid.ColumnCount(); ++i)
            names << grid.Column(i).fieldName;
        return names;
    }

    QWidget* pnTop;
    Splitter* spTop;
    QWidget* pnLeft;
    Splitter* spLeft;
    Dataset lines, items;
    // Declared after the datasets and so destroyed before them: a source does not outlive the
    // dataset it points to.
    DataSource linesSource, itemsSource;
    DataGrid* gdLines;
    DataGrid* gdItems;
    DataGrid* gdFixed;
};

// A main window whose class has a display name in the demo APPLIST.
class TDemoMain_f : public Form {
    Q_OBJECT
public:
    // The corner at 200,100 is the origin of the expected places: a stored L_F of 30 and T_F of 40
    // put a form at 230,140.
    TDemoMain_f() { SetBounds(200, 100, 900, 700); }
};

// Compared character by character with the statement log, so the odd blanks, such as the one
// before ", IMM_F", are part of the expectation. One statement updates the row if its four key
// columns match and inserts it otherwise.
const QString kUpsert =
    u"if exists(select * from SET_F where COMP_F=:COMP_F and PRG_F=:PRG_F and "
    u"FNAM_F=:FNAM_F and USER_F=:USER_F) update SET_F set T_F=:T_F, L_F=:L_F, H_F=:H_F, "
    u"W_F=:W_F, MAX_F=:MAX_F, GRID_F=:GRID_F, CONTROL_F=:CONTROL_F , IMM_F=:IMM_F where "
    u"COMP_F=:COMP_F and PRG_F=:PRG_F and FNAM_F=:FNAM_F and USER_F=:USER_F else insert "
    u"into SET_F (COMP_F, PRG_F, FNAM_F, USER_F, T_F, L_F, H_F, W_F, MAX_F, GRID_F, "
    u"CONTROL_F,IMM_F) values (:COMP_F, :PRG_F, :FNAM_F, :USER_F, :T_F, :L_F, :H_F, :W_F, "
    u":MAX_F, :GRID_F, :CONTROL_F,:IMM_F)"_s;

// Row reads and StoreRow writes in this order, with top before left and height before width. An
// index into Row's result counts along this list: 0 is T_F, 4 is MAX_F, 5 is GRID_F, 6 is
// CONTROL_F.
const QString kRowColumns = u"T_F, L_F, H_F, W_F, MAX_F, GRID_F, CONTROL_F, IMM_F"_s;

// The layout a user leaves on the dialog: 100 right of and 50 below the main window's corner
// (main at 200,100), 520 x 430, both splitters moved, one grid column widened, the field grid
// reordered.
void Arrange(Order_f& form)
{
    // QVERIFY returns from the function it stands in. If a splitter refuses to move, the test is
    // marked as failed, but the caller goes on with a half-arranged form.
    form.SetBounds(300, 150, 520, 430);
    QVERIFY(form.spTop->MoveTo(120));
    QVERIFY(form.spLeft->MoveTo(200));
    form.gdItems->SetColumnWidth(0, 14);
    // Index 0 puts C in front and gives C, A, B. Together with A's new width of 9 this is the
    // gdLines section of kArrangedGrids, where B still has its designed 8.
    form.lines.FieldByName(u"C"_s)->SetIndex(0);
    form.lines.FieldByName(u"A"_s)->SetDisplayWidth(9);
}

// A grid's section is [kx_gn], its name, [kx_gs] and then one line per column with field name, tab
// and width. Column order is the order of the lines. gdFixed is absent because it cannot be
// resized.
const QString kArrangedGrids = u"[kx_gn]gdLines[kx_gs]C\t4\r\nA\t9\r\nB\t8\r\n"
                               u"[kx_gn]gdItems[kx_gs]CODE\t14\r\nNAME\t20\r\nQTY\t6\r\n"_s;
// The property follows the splitter's direction: a splitter aligned to the top is stored by its
// Top, one aligned to the left by its Left.
const QString kArrangedSplitters = u"spTop.Top=120\r\nspLeft.Left=200\r\n"_s;

} // namespace

class TestLayoutStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void roundTripOnANewForm();
    void offsetFollowsAMovedMainWindow();
    void companyOptionsDecideWhatIsKept_data();
    void companyOptionsDecideWhatIsKept();
    void gridsGainAndLoseColumns();
    void defaultLayoutFileOfTheLayoutAuthor();
    void fixedSizeFormKeepsItsSize();
    void maximisedFormIsMaximised();
    void brokenStoredTextsGoAsFarAsTheyCan();
    void brokenDefaultLayoutFiles_data();
    void brokenDefaultLayoutFiles();
    void saveSwallowsErrorsLoadReportsDatabaseErrors();
    void formAsksToClearItsRow();
    void mainWindowGetsItsModuleCaption();
    void withoutSessionNothingHappens();
    void zoomedSessionZoomsTheFormFirst();

private:
    // An empty list means that no row matched.
    QStringList Row(const QString& where) const;
    void StoreRow(const QString& prg, int user, const QList<QVariant>& values);
    QString IniFile(const QString& name) const { return iniDir_->path() + u'/' + name; }

    std::unique_ptr<test::DemoDb> demo_;
    std::unique_ptr<QTemporaryDir> iniDir_;
    std::unique_ptr<TDemoMain_f> main_;
    QStringList applied_; // settings texts the settings hook was given
};

// Qt Test runs this before each test function and each data row, so every case starts with a fresh
// database, an empty ini folder and company 001, user 1, program A81.
void TestLayoutStore::init()
{
    demo_ = std::make_unique<test::DemoDb>();
    iniDir_ = std::make_unique<QTemporaryDir>();
    CompCode = u"001"_s;
    UserCode = u"ZENKA"_s;
    UserNo = 1;
    PrgId = u"A81"_s;
    IniDir = iniDir_->path();
    // The company options are read once and then kept for the process. Without this reset a test
    // would go on with what an earlier test's database said.
    ResetLayoutOptions();
    // A fixed work area keeps the expected places independent of the screen the tests run on.
    SetWorkAreaOverride(QRect(0, 0, 1600, 1200));
    main_ = std::make_unique<TDemoMain_f>();
    SetAppMainWindow(main_.get());
    applied_.clear();
    // The hook records the text and applies nothing. It also notes empty texts, so applied_ shows
    // how often the store called it as well as what it passed.
    SetImmOfStringHook = [this](Form&, const QString& text) { applied_ << text; };
}

// Qt Test runs this after a failed test too. The hooks and session values are globals, so
// resetting them here and not at the end of a test keeps one failure from spreading to the next
// test.
void TestLayoutStore::cleanup()
{
    GetImmOfStringHook = nullptr;
    SetImmOfStringHook = nullptr;
    ClearFormSetHook = nullptr;
    // The pointer is taken back before the window is destroyed, so the framework does not hold a
    // dangling main window in between.
    SetAppMainWindow(nullptr);
    main_.reset();
    SetWorkAreaOverride(QRect());
    SetZoomFontSize(12);
    ResetLayoutOptions();
    CompCode.clear();
    UserCode.clear();
    UserNo = 0;
    PrgId.clear();
    IniDir.clear();
    iniDir_.reset();
    demo_.reset();
}

QStringList TestLayoutStore::Row(const QString& where) const
{
    // A second connection does the reading. Its select therefore stays out of the log of the main
    // connection, and tests may call Row before they compare Statements().
    auto other = demo_->OpenAgain();
    Query query(other.get());
    query.SetSQL(u"select "_s + kRowColumns + u" from SET_F where "_s + where);
    query.Open();
    QStringList values;
    if (!query.IsEmpty()) {
        // Nulls get a visible text, so a comparison can tell a null column from an empty one.
        for (int i = 0; i < query.FieldCount(); ++i)
            values << (query.Fields(i).IsNull() ? u"<null>"_s : query.Fields(i).AsString());
    }
    return values;
}

// values: T_F, L_F, H_F, W_F, MAX_F, GRID_F, CONTROL_F, IMM_F for Order_f of company 001.
void TestLayoutStore::StoreRow(const QString& prg, int user, const QList<QVariant>& values)
{
    Query query(&demo_->db());
    query.SetSQL(u"insert into SET_F (COMP_F, PRG_F, FNAM_F, USER_F, "_s + kRowColumns
                 + u") values (N'001', :PRG, N'Order_f', :USR, :T, :L, :H, :W, :M, :G, :C, :I)"_s);
    query.ParamByName(u"PRG"_s).SetAsWideString(prg);
    query.ParamByName(u"USR"_s).SetAsInteger(user);
    const QStringList names{u"T"_s, u"L"_s, u"H"_s, u"W"_s, u"M"_s, u"G"_s, u"C"_s, u"I"_s};
    for (int i = 0; i < names.size(); ++i)
        query.ParamByName(names[i]).SetValue(values.value(i));
    query.ExecSQL();
    // The insert is preparation and must not show up in what a test expects of the store.
    demo_->db().Log().Clear();
}

void TestLayoutStore::roundTripOnANewForm()
{
    Order_f first;
    LoadFormSet(first, true); // no row yet: the form stays as designed
    QCOMPARE(first.frameGeometry(), QRect(0, 0, 500, 400));
    QCOMPARE(KeptFormOption(), u"T"_s);
    QCOMPARE(KeptGridOption(), u"T"_s);
    // Even without a row the settings hook is called once, with an empty text.
    QCOMPARE(applied_, QStringList{QString()});
    Arrange(first);
    GetImmOfStringHook = [](Form&) { return u"edCode\tIME=1"_s; };
    SaveFormSet(first, true);

    // The frame at 300,150 less the main window's 200,100 gives T_F 50 and L_F 100; height 430
    // comes before width 520.
    QCOMPARE(Row(u"COMP_F=N'001' and PRG_F=N'A81' and FNAM_F=N'Order_f' and USER_F=1"_s),
             (QStringList{u"50"_s, u"100"_s, u"430"_s, u"520"_s, u"F"_s, kArrangedGrids, kArrangedSplitters,
                          u"edCode\tIME=1"_s}));
    // Three statements for a load and a save: the options, the row, the upsert. Saving does not
    // read the options again.
    QCOMPARE(demo_->Statements(),
             (QStringList{u"select FR_W0, FG_W0 from PAW0 where COMP_W0=N'001'"_s,
                          u"select T_F, L_F, H_F, W_F, MAX_F, GRID_F, CONTROL_F ,IMM_F from SET_F where "
                          u"COMP_F=N'001' and PRG_F=N'A81' and FNAM_F=N'Order_f' and USER_F=1"_s,
                          kUpsert}));

    // A new form, loaded as framework forms are when they are shown.
    demo_->db().Log().Clear();
    Order_f second;
    // Loading from OnShow checks that the places still hold once the window is really shown, when
    // its layout has run.
    second.OnShow = [](Form& f) { LoadFormSet(f, true); };
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    test::SaveScreenshot(&second, u"layout_store_restored"_s);
    QCOMPARE(second.frameGeometry(), QRect(300, 150, 520, 430));
    QCOMPARE(second.spTop->y(), 120);
    // The restored splitter must have resized its panel too, not merely moved itself.
    QCOMPARE(second.pnTop->height(), 120);
    QCOMPARE(second.spLeft->x(), 200);
    // Only CODE's width differs from the design. Titles and NAME's read-only mark come from the
    // form, as the stored text does not hold them.
    QCOMPARE(second.gdItems->Selected(),
             (QStringList{u"CODE\t14\t代號"_s, u"NAME\t20\t品名\tT"_s, u"QTY\t6\t數量"_s}));
    QCOMPARE(second.LineColumns(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    QCOMPARE(second.lines.FieldByName(u"A"_s)->DisplayWidth(), 9);
    QCOMPARE(applied_.last(), u"edCode\tIME=1"_s);
    // The company options were read once for the process.
    QVERIFY(!demo_->Statements().join(u'\n').contains(u"PAW0"_s));
}

void TestLayoutStore::offsetFollowsAMovedMainWindow()
{
    Order_f first;
    // With false the layout is filed under an empty PRG_F, shared by the programs that open this
    // form, instead of under A81.
    LoadFormSet(first, false);
    first.SetBounds(300, 150, 500, 400);
    SaveFormSet(first, false);
    QCOMPARE(Row(u"PRG_F='' and USER_F=1"_s).mid(0, 2), (QStringList{u"50"_s, u"100"_s}));

    // The stored offset 100,50 is added to the new corner: 260 + 100 = 360 and 180 + 50 = 230.
    main_->SetBounds(260, 180, 900, 700);
    Order_f shared;
    LoadFormSet(shared, false);
    QCOMPARE(shared.frameGeometry().topLeft(), QPoint(360, 230));
    QVERIFY(demo_->Statements().contains(u"select T_F, L_F, H_F, W_F, MAX_F, GRID_F, CONTROL_F ,IMM_F from "
                                         u"SET_F where COMP_F=N'001' and PRG_F='' and FNAM_F=N'Order_f' and "
                                         u"USER_F=1"_s));

    // The program's own row is another row: there is none.
    Order_f own;
    LoadFormSet(own, true);
    QCOMPARE(own.frameGeometry().topLeft(), QPoint(0, 0));
}

// fr and fg go into FR_W0 (places and splitters) and FG_W0 (grids). The settings text has no
// option of its own: it is kept as long as one of the two is T.
void TestLayoutStore::companyOptionsDecideWhatIsKept_data()
{
    QTest::addColumn<QVariant>("fr");
    QTest::addColumn<QVariant>("fg");
    QTest::addColumn<bool>("place");
    QTest::addColumn<bool>("grids");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("saves");
    QTest::newRow("both") << QVariant(u"T"_s) << QVariant(u"T"_s) << true << true << u"SETTINGS"_s << true;
    QTest::newRow("grids only") << QVariant(u"F"_s) << QVariant(u"T"_s) << false << true << u"SETTINGS"_s
                                << true;
    QTest::newRow("places only") << QVariant(u"T"_s) << QVariant(u"F"_s) << true << false << u"SETTINGS"_s
                                 << true;
    QTest::newRow("nothing") << QVariant(u"F"_s) << QVariant(u"F"_s) << false << false << QString() << false;
    // In Qt 6 a QVariant holding a null QString is not null itself. FR_W0 thus gets an empty text
    // and FG_W0 a real database null, and both must count as F.
    QTest::newRow("empty counts as F")
        << QVariant(QString()) << QVariant() << false << false << QString() << false;
}

void TestLayoutStore::companyOptionsDecideWhatIsKept()
{
    QFETCH(QVariant, fr);
    QFETCH(QVariant, fg);
    QFETCH(bool, place);
    QFETCH(bool, grids);
    QFETCH(QString, settings);
    QFETCH(bool, saves);
    Query update(&demo_->db());
    update.SetSQL(u"update PAW0 set FR_W0=:FR, FG_W0=:FG where COMP_W0=N'001'"_s);
    update.ParamByName(u"FR"_s).SetAsWideString(fr.toString());
    if (fr.isNull())
        update.ParamByName(u"FR"_s).Clear();
    update.ParamByName(u"FG"_s).SetAsWideString(fg.toString());
    if (fg.isNull())
        update.ParamByName(u"FG"_s).Clear();
    update.ExecSQL();
    // Stored before the load in every case, also where the options say that nothing is kept, so
    // the test shows that an existing row is ignored.
    StoreRow(u"A81"_s, 1,
             {40, 30, 450, 560, u"F"_s, u"[kx_gn]gdItems[kx_gs]QTY\t9\r\nCODE\t11\r\n"_s,
              u"spTop.Top=130\r\n"_s, u"SETTINGS"_s});

    Order_f form;
    LoadFormSet(form, true);
    // The comparison itself is compared with the flag: with places kept the form must be at 200 +
    // 30, 100 + 40, and without them it must not be.
    QCOMPARE(form.frameGeometry() == QRect(230, 140, 560, 450), place);
    QCOMPARE(form.spTop->y() == 130, place);
    QCOMPARE(form.ItemColumns() == (QStringList{u"QTY"_s, u"CODE"_s, u"NAME"_s}), grids);
    // Exactly one call is expected in every case; where nothing is kept, its text is empty.
    QCOMPARE(applied_, QStringList{settings});

    form.SetBounds(400, 300, 500, 400);
    SaveFormSet(form, true);
    const QStringList row = Row(u"PRG_F=N'A81' and USER_F=1"_s);
    // The new top of 300 is 200 below the main window's 100. If nothing is kept, the save leaves
    // the row alone and the old 40 remains.
    QCOMPARE(row.value(0), saves ? u"200"_s : u"40"_s);
    if (saves) {
        // Grids and splitters are stored only where the company keeps them.
        QCOMPARE(row.value(5).isEmpty(), !grids);
        QCOMPARE(row.value(6), place ? u"spTop.Top=130\r\nspLeft.Left=120\r\n"_s : QString());
    }
}

void TestLayoutStore::gridsGainAndLoseColumns()
{
    // Stored when the grids had other columns: GONE and Z are gone, NAME and B were added since.
    StoreRow(u"A81"_s, 1,
             {0, 0, 400, 500, u"F"_s,
              u"[kx_gn]gdFixed[kx_gs]NAME\t3\r\n[kx_gn]gdItems[kx_gs]QTY\t8\r\nGONE\t5\r\nCODE\t12\r\n"
              u"[kx_gn]gdLines[kx_gs]C\t6\r\nZ\t3\r\nA\t9\r\n"_s,
              QString(), QString()});
    Order_f form;
    // Tab stops are set before the load and belong to a field, not to a position. QTY moves from
    // third to first place and must take its setting along.
    form.gdItems->SetFieldTabStop(u"QTY"_s, false);
    form.gdLines->SetFieldTabStop(u"B"_s, false);
    LoadFormSet(form, true);

    // Stored columns come first in stored order, GONE is dropped, and NAME, which the text does
    // not know, follows with its designed width.
    QCOMPARE(form.gdItems->Selected(),
             (QStringList{u"QTY\t8\t數量"_s, u"CODE\t12\t代號"_s, u"NAME\t20\t品名\tT"_s}));
    QCOMPARE(form.ItemColumns(), (QStringList{u"QTY"_s, u"CODE"_s, u"NAME"_s}));
    QVERIFY(!form.gdItems->FieldTabStop(u"QTY"_s));
    QVERIFY(form.gdItems->FieldTabStop(u"CODE"_s));
    QVERIFY(form.gdItems->FieldTabStop(u"NAME"_s));
    QVERIFY(form.gdItems->Column(2).readOnly); // the title and what follows stay with the column

    // The same rule for field columns: C and A get the stored 6 and 9, Z is skipped, and B stays
    // behind them with its own 8.
    QCOMPARE(form.LineColumns(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    QCOMPARE(form.lines.FieldByName(u"C"_s)->DisplayWidth(), 6);
    QCOMPARE(form.lines.FieldByName(u"A"_s)->DisplayWidth(), 9);
    QCOMPARE(form.lines.FieldByName(u"B"_s)->DisplayWidth(), 8);
    QVERIFY(!form.gdLines->FieldTabStop(u"B"_s));

    // A grid whose columns cannot be resized keeps its columns and is never stored.
    QCOMPARE(form.gdFixed->Selected(), QStringList{u"CODE\t10\t代號"_s});
    SaveFormSet(form, true);
    QVERIFY(!Row(u"USER_F=1"_s).value(5).contains(u"gdFixed"_s));
}

void TestLayoutStore::defaultLayoutFileOfTheLayoutAuthor()
{
    demo_->Exec(u"insert into PAW0 (COMP_W0, PDG_W0, FR_W0, FG_W0) values (N'021', N'版面', N'T', N'T')"_s);
    CompCode = LayoutAuthorCompany;
    UserCode = LayoutAuthorUserCode;
    UserNo = 7;
    GetImmOfStringHook = [](Form&) { return u"IMM"_s; };
    Order_f author;
    LoadFormSet(author, true);
    Arrange(author);
    SaveFormSet(author, true);
    // The second save, without the program, writes a second file. The names differ by the program
    // prefix: A81.Order_f and Order_f.
    SaveFormSet(author, false);
    // The file holds the eight values in the order of kRowColumns, with [INI] in front of each
    // one, the first included.
    const QString expected = u"[INI]50[INI]100[INI]430[INI]520[INI]F[INI]"_s + kArrangedGrids + u"[INI]"_s
        + kArrangedSplitters + u"[INI]IMM"_s;
    for (const QString& name : {u"A81.Order_f"_s, u"Order_f"_s}) {
        QFile file(IniFile(name));
        // Opened without the Text flag, so the bytes are compared as they are, line ends \r\n
        // included.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    }

    // Another user of another company has no row of their own: the file is their layout.
    ResetLayoutOptions();
    CompCode = u"001"_s;
    UserCode = u"AMY"_s;
    UserNo = 2;
    applied_.clear();
    Order_f user;
    LoadFormSet(user, true);
    QCOMPARE(user.frameGeometry(), QRect(300, 150, 520, 430));
    QCOMPARE(user.spTop->y(), 120);
    QCOMPARE(user.spLeft->x(), 200);
    QCOMPARE(user.gdItems->Selected().first(), u"CODE\t14\t代號"_s);
    QCOMPARE(user.LineColumns(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    QCOMPARE(applied_, QStringList{u"IMM"_s});

    // Only the author writes the files.
    QVERIFY(QFile::remove(IniFile(u"A81.Order_f"_s)));
    // This save does give the user a row for A81, but none for the shared layout, on which the
    // load further down relies.
    SaveFormSet(user, true);
    QVERIFY(!QFile::exists(IniFile(u"A81.Order_f"_s)));
    // Without an ini folder there is no file to read.
    IniDir.clear();
    Order_f other;
    LoadFormSet(other, false);
    QCOMPARE(other.frameGeometry(), QRect(0, 0, 500, 400));
}

void TestLayoutStore::fixedSizeFormKeepsItsSize()
{
    StoreRow(u"A81"_s, 1, {60, 70, 600, 700, u"F"_s, QString(), QString(), QString()});
    Order_f form;
    form.SetBorder(BorderStyle::Dialog);
    LoadFormSet(form, true);
    // The place is taken from the row, 200 + 70 and 100 + 60, while the stored 700 x 600 is
    // ignored for a dialog border.
    QCOMPARE(form.frameGeometry(), QRect(270, 160, 500, 400));
}

void TestLayoutStore::maximisedFormIsMaximised()
{
    Order_f first;
    LoadFormSet(first, true);
    first.SetMaximized(true);
    SaveFormSet(first, true);
    QCOMPARE(Row(u"USER_F=1"_s).value(4), u"T"_s);
    Order_f second;
    LoadFormSet(second, true);
    QVERIFY(second.Maximized());
}

void TestLayoutStore::brokenStoredTextsGoAsFarAsTheyCan()
{
    // Null numbers, grid sections without markers, names or numbers, unknown grids and
    // splitters, splitter lines of the wrong kind or without a number.
    StoreRow(
        u"A81"_s, 1,
        {QVariant(), 20, QVariant(), 450, QVariant(),
         u"[kx_gn]gdNone[kx_gs]CODE\t3\r\n[kx_gn]gdLines[kx_gn]gdItems[kx_gs]\tabc\r\n\r\nQTY\r\nCODE\tzz\r\n"_s,
         u"spTop.Top=abc\r\nspTop.Left=9\r\nspNone.Top=5\r\nspTop\r\nspLeft.Left=160\r\n"_s, QVariant()});
    Order_f form;
    // One bad part must not stop the others: numbers, grids and splitters are each taken as far as
    // they can be read.
    LoadFormSet(form, true);
    // Null top and height: the form's own values stand in for them.
    QCOMPARE(form.frameGeometry(), QRect(220, 100, 450, 400));
    // spTop keeps its 80: abc is no number, and Left does not fit a splitter that is aligned to
    // the top.
    QCOMPARE(form.spTop->y(), 80);
    QCOMPARE(form.spLeft->x(), 160);
    // The line without a name and the blank line are skipped. QTY and CODE still set the order,
    // and their width texts are taken over unchecked, empty and zz.
    QCOMPARE(form.gdItems->Selected(),
             (QStringList{u"QTY\t\t數量"_s, u"CODE\tzz\t代號"_s, u"NAME\t20\t品名\tT"_s}));
    QCOMPARE(form.gdItems->Column(0).width, 6); // no number: the field's width
    // The gdLines section has no [kx_gs] before the next [kx_gn], so it changes nothing and does
    // not swallow the section of gdItems.
    QCOMPARE(form.LineColumns(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    QCOMPARE(applied_, QStringList{QString()});

    // Texts without any marker change nothing.
    demo_->Exec(u"update SET_F set GRID_F=N'QTY\t1', CONTROL_F=N'=' where USER_F=1"_s);
    Order_f plain;
    LoadFormSet(plain, true);
    QCOMPARE(plain.ItemColumns(), (QStringList{u"CODE"_s, u"NAME"_s, u"QTY"_s}));
    QCOMPARE(plain.spLeft->x(), 120);
}

void TestLayoutStore::brokenDefaultLayoutFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QString>("settings");
    const QRect own(0, 0, 500, 400);
    // One unreadable number rejects the whole file: even the settings text S, which is intact, is
    // not applied.
    QTest::newRow("a number is not one")
        << "[INI]x[INI]1[INI]400[INI]500[INI]F[INI][INI][INI]S"_ba << own << QString();
    QTest::newRow("no markers") << "just text"_ba << own << QString();
    QTest::newRow("not UTF-8") << "[INI]1[INI]2[INI]3\xff\xfe[INI]4"_ba << own << QString();
    QTest::newRow("empty") << QByteArray() << own << QString();
    // Four numbers are enough, in the order top, left, height, width: 200 + 20, 100 + 10 and a
    // size of 400 x 300.
    QTest::newRow("numbers only") << "[INI]10[INI]20[INI]300[INI]400"_ba << QRect(220, 110, 400, 300)
                                  << QString();
    // Seven values: the grid text is empty, the splitter text is there and the eighth value is
    // missing, which counts as empty settings.
    QTest::newRow("without settings") << "[INI]10[INI]20[INI]300[INI]400[INI]F[INI][INI]spLeft.Left=150"_ba
                                      << QRect(220, 110, 400, 300) << QString();
    QTest::newRow("settings") << "[INI]10[INI]20[INI]300[INI]400[INI]F[INI][INI][INI]S"_ba
                              << QRect(220, 110, 400, 300) << u"S"_s;
}

void TestLayoutStore::brokenDefaultLayoutFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QRect, frame);
    QFETCH(QString, settings);
    // No row exists in SET_F for this user, so the load falls back on this file.
    QFile file(IniFile(u"A81.Order_f"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    Order_f form;
    LoadFormSet(form, true);
    QCOMPARE(form.frameGeometry(), frame);
    QCOMPARE(applied_, QStringList{settings});
    if (QTest::currentDataTag() == "without settings"_L1)
        QCOMPARE(form.spLeft->x(), 150);
}

void TestLayoutStore::saveSwallowsErrorsLoadReportsDatabaseErrors()
{
    Order_f form;
    LoadFormSet(form, true);
    // From here on both the upsert and the load's select fail, but with different outcomes: the
    // save keeps quiet, the load throws.
    demo_->Exec(u"drop table SET_F"_s);
    // The author's file is written although the row could not be.
    CompCode = LayoutAuthorCompany;
    UserCode = LayoutAuthorUserCode;
    SaveFormSet(form, true);
    QVERIFY(QFile::exists(IniFile(u"A81.Order_f"_s)));

    // A settings part that fails keeps the whole layout from being saved, and nothing escapes.
    GetImmOfStringHook = [](Form&) -> QString { throw std::runtime_error("settings"); };
    QVERIFY(QFile::remove(IniFile(u"A81.Order_f"_s)));
    SaveFormSet(form, true);
    QVERIFY(!QFile::exists(IniFile(u"A81.Order_f"_s)));

    CompCode = u"001"_s;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadFormSet(form, true));

    // Settings that cannot be applied leave the rest applied.
    demo_.reset();
    demo_ = std::make_unique<test::DemoDb>();
    StoreRow(u"A81"_s, 1, {10, 20, 400, 500, u"F"_s, QString(), QString(), u"S"_s});
    SetImmOfStringHook = [](Form&, const QString&) { throw std::runtime_error("settings"); };
    Order_f other;
    LoadFormSet(other, true);
    // The stored size equals the designed one, so it is the place, 200 + 20 and 100 + 10, that
    // shows the layout was applied despite the throwing hook.
    QCOMPARE(other.frameGeometry(), QRect(220, 110, 500, 400));
}

void TestLayoutStore::formAsksToClearItsRow()
{
    Order_f form;
    LoadFormSet(form, true);
    SaveFormSet(form, true);
    QCOMPARE(Row(u"USER_F=1"_s).size(), 8);
    demo_->db().Log().Clear();
    ClearFormSetHook = [](Form&) { return true; };
    SaveFormSet(form, true);
    QVERIFY(Row(u"USER_F=1"_s).isEmpty());
    // The row is written first and deleted afterwards, so a clearing save still runs the full
    // upsert.
    QCOMPARE(demo_->Statements(),
             (QStringList{kUpsert,
                          u"Delete from SET_F where COMP_F=:COMP_F and PRG_F=:PRG_F and "
                          u"FNAM_F=:FNAM_F and USER_F=:USER_F "_s}));
}

void TestLayoutStore::mainWindowGetsItsModuleCaption()
{
    LoadFormSet(*main_, true);
    QCOMPARE(main_->windowTitle(), u"DEMO 框架示範(001)"_s);
    QCOMPARE(QGuiApplication::applicationDisplayName(), u"DEMO 框架示範(001)"_s);
    // The main window's own place is kept as it is, not relative to itself.
    SaveFormSet(*main_, true);
    // Absolute values, top 100 and left 200. The name is the class name without its leading T, and
    // unlike Order_f this class sets no object name itself.
    QCOMPARE(Row(u"FNAM_F=N'DemoMain_f'"_s).mid(0, 4), (QStringList{u"100"_s, u"200"_s, u"700"_s, u"900"_s}));
    main_->SetBounds(0, 0, 300, 300);
    LoadFormSet(*main_, true);
    QCOMPARE(main_->frameGeometry(), QRect(200, 100, 900, 700));
}

void TestLayoutStore::withoutSessionNothingHappens()
{
    // Round 0 lacks the company, round 1 the program; either one is enough to switch loading and
    // saving off.
    for (int missing = 0; missing < 2; ++missing) {
        CompCode = missing == 0 ? QString() : u"001"_s;
        PrgId = missing == 1 ? QString() : u"A81"_s;
        Order_f form;
        form.SetBounds(3000, 3000, 500, 400); // FitToWorkArea would move it in
        LoadFormSet(form, true);
        SaveFormSet(form, true);
        QCOMPARE(form.frameGeometry().topLeft(), QPoint(3000, 3000));
        // Not even the call with an empty text is made, which a session without a stored row would
        // get.
        QVERIFY(applied_.isEmpty());
    }
    QVERIFY(demo_->Statements().isEmpty());
}

void TestLayoutStore::zoomedSessionZoomsTheFormFirst()
{
    Order_f plain;
    LoadFormSet(plain, true);
    QVERIFY(!KXZoom(&plain).Zoom);
    SetZoomFontSize(14);
    Order_f zoomed;
    LoadFormSet(zoomed, true);
    QVERIFY(KXZoom(&zoomed).Zoom);
    // Both sides grow by 1.25, from 500 to 625 and from 400 to 500. This is not the plain ratio of
    // the font sizes, 14 to 12, which would give about 583.
    QCOMPARE(zoomed.frameGeometry().size(), QSize(625, 500));
}

// The forms need a full QApplication, which this macro creates. The .moc include after it is
// required because classes with Q_OBJECT are declared in this .cpp.
QTEST_MAIN(TestLayoutStore)
#include "tst_layout_store.moc"
