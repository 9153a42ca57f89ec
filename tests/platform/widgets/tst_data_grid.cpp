// The data grid on real datasets: the grid and the cursor move together, cells edit the
// fields (and reach a real SQLite file), Escape follows the discard rule, the column lists
// are read as far as they go, tab stops and next-row columns, the record-number column, and a
// million rows.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/grid/grid_indicator.h"
#include "platform/widgets/grid/selected_columns.h"

#include "screenshot.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// Rows CODE "P001".., NAME, QTY i*10, OK "Y"/"N".
void FillItems(Dataset& ds, int rows)
{
    // Fields are added only to a dataset that has none, so a closed dataset can be filled again
    // and keeps its fields, including a record-number field that the grid put in.
    if (ds.FieldCount() == 0) {
        ds.AddField(QStringLiteral("CODE"), FieldType::WideString, 10);
        // NAME alone gets a label that differs from its field name, which lets tests tell whether
        // a title came from the label or from the name.
        ds.AddField(QStringLiteral("NAME"), FieldType::WideString, 20)
            ->SetDisplayLabel(QStringLiteral(u"品名"));
        ds.AddField(QStringLiteral("QTY"), FieldType::Integer);
        ds.AddField(QStringLiteral("OK"), FieldType::String, 1);
    }
    ds.CreateDataSet();
    // Counting from 1 makes row 1 "P001", 品1, 10, "Y" and row 2 "P002", 品2, 20, "N": odd rows are
    // checked, even rows are not.
    for (int i = 1; i <= rows; ++i)
        ds.AppendRecord({QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral(u"品%1").arg(i), i * 10,
                         i % 2 ? QStringLiteral("Y") : QStringLiteral("N")});
    ds.CommitUpdates();
    // Leaves the cursor on the first record, where the tests expect to start.
    ds.First();
}

// A form with one grid over its whole area. The dataset has neither fields nor rows when the grid
// is connected, so the grid has to pick them up when the dataset is filled and opened later.
class GridForm : public Form {
public:
    GridForm()
    {
        resize(520, 320);
        source.SetDataSet(&items);
        gdItems = Own(QStringLiteral("gdItems"), new DataGrid(this));
        SetControlAlign(gdItems, Align::Client);
        gdItems->SetDataSource(&source);
    }
    // The source is declared after the dataset and is therefore destroyed first. The grid is a
    // child of the form and outlives both.
    Dataset items;
    DataSource source;
    DataGrid* gdItems;
};

// Keys go where the user's keyboard sends them: to the focused widget (the cell editor once open).
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The focus is looked up for each key, since an earlier key may have opened or closed a cell
    // editor.
    QTest::keyClick(QApplication::focusWidget(), key, mods);
    QCoreApplication::processEvents(); // the cell editor commits Enter from the event loop
}
void Type(const QString& text)
{
    // Going one character at a time matters: the first one opens the cell editor and moves the
    // focus, and the rest must go to that editor.
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            continue;
        }
        // What an input method delivers: a key event that carries only its text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        // The focus is read again for the release, because the press may just have opened the
        // editor.
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

// Reads the titles from the model, the same place the header gets them, so fallbacks for empty
// titles are included.
QStringList Titles(const DataGrid& g)
{
    QStringList out;
    for (int c = 0; c < g.ColumnCount(); ++c)
        out << g.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

} // namespace

class DataGridTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        form = std::make_unique<GridForm>();
        FillItems(form->items, 20);
        // Each line is field name, width in characters and title, split by tabs. NAME has an empty
        // title here on purpose.
        form->gdItems->SetSelected({QStringLiteral("CODE\t6\t編號"), QStringLiteral("NAME\t12\t"),
                                    QStringLiteral("QTY\t5\t數量"), QStringLiteral("OK\t3\tOK")});
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Key() and Type() send to the focused widget, so each test relies on the grid having the
        // focus from the start.
        form->gdItems->setFocus();
    }
    void cleanup()
    {
        // The hooks are static and so shared by all grids. Tests set them to lambdas that refer to
        // their own local variables, so they must be cleared before another test runs; cleanup()
        // does this even after a failed check.
        DataGrid::DiscardHook = nullptr;
        DataGrid::GridKeyHook = nullptr;
        form.reset();
    }

    void selectedColumnsParse_data();
    void selectedColumnsParse();
    void brokenListsNeverBreakTheGrid();
    void controlTypesParse();
    void cursorFollowsBothWays();
    void typingInACellWritesTheField();
    void editingReachesTheSqliteFile();
    void escapeInTheEditorOnlyDropsTheCell();
    void escapeAsksBeforeDiscardingChanges();
    void escapeCancelsUntouchedNewRow();
    void checkBoxColumnStoresItsValues();
    void customEditColumnBorrowsTheFormsControl();
    void fieldsDecideColumnsWithUseTFields();
    void resizingAColumnIsKept();
    void tabStopsAndNextRowColumns();
    void recordNumberColumn();
    void keysTheGridLeavesReachTheHook();
    void colours();
    void rowSelectPicksWholeRows();
    void indicatorButtonIsTheGridsOwn();
    void widthsSurviveNewAndDeletedRows();
    void fixedColumnsStayInPlace();
    void datasetGoneLeavesNoFieldBehind();
    void fixedColumnSetWhileHiddenKeepsItsTitle();
    void millionRowsOpenAndScroll();

private:
    std::unique_ptr<GridForm> form;
};

// Each row gives one line and the parts expected from it. A width of -1 means that the line had no
// usable width.
void DataGridTest::selectedColumnsParse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("full") << "CODE\t10\t編號"
                          << "CODE" << 10 << u"編號"_qs << false;
    // The fourth part, "T", marks the column read-only; the fifth has no effect on the values
    // compared here.
    QTest::newRow("read-only mark") << "QTY\t5\t數量\tT\tgroup"
                                    << "QTY" << 5 << u"數量"_qs << true;
    QTest::newRow("field only") << "NAME"
                                << "NAME" << -1 << "" << false;
    QTest::newRow("width not a number") << "NAME\tabc\tX"
                                        << "NAME" << -1 << "X" << false;
    // A negative number is treated like a missing width and does not come through as -4.
    QTest::newRow("negative width") << "NAME\t-4\tX"
                                    << "NAME" << -1 << "X" << false;
    // Lists may come with their line ends still on, and these must not become part of the title.
    QTest::newRow("line end kept off") << "NAME\t7\tTitle\r\n"
                                       << "NAME" << 7 << "Title" << false;
    // Spaces are trimmed from the name and the width, so " 8 " reads as 8, while the "~" in the
    // title is kept as it is.
    QTest::newRow("spaces round the name") << "  NAME \t 8 \tT~2"
                                           << "NAME" << 8 << "T~2" << false;
    // The other parts are still read when the name is missing, so a caller has to look at the
    // field name to tell whether the line is usable.
    QTest::newRow("no field") << "\t10\tX"
                              << "" << 10 << "X" << false;
    QTest::newRow("empty") << ""
                           << "" << -1 << "" << false;
    QTest::newRow("tabs only") << "\t\t\t"
                               << "" << -1 << "" << false;
}

void DataGridTest::selectedColumnsParse()
{
    QFETCH(QString, line);
    const SelectedColumn c = ParseSelectedLine(line);
    // QTEST compares with the named column of the current data row, so one body serves all the
    // lines.
    QTEST(c.fieldName, "field");
    QTEST(c.width, "width");
    QTEST(c.title, "title");
    QTEST(c.ReadOnly(), "readOnly");
    // Lines without a field are left out of the list; the others write back as they were read.
    const QList<SelectedColumn> list = ParseSelected({line});
    // ParseSelected() drops a line without a field name, while ParseSelectedLine() still returns a
    // column for it.
    QCOMPARE(list.size(), c.fieldName.isEmpty() ? 0 : 1);
    // Only the width is compared after writing the line out and reading it again, and only where
    // there was one: 10 has to come back as 10.
    if (!c.fieldName.isEmpty() && c.width >= 0)
        QCOMPARE(ParseSelectedLine(SelectedLine(c)).width, c.width);
}

void DataGridTest::brokenListsNeverBreakTheGrid()
{
    DataGrid* g = form->gdItems;
    // Two of the seven lines name no field and are dropped, which leaves five columns. A field the
    // dataset does not have still gets its column, so ";;;" counts as a name too.
    g->SetSelected({QString(), QStringLiteral("\t\t"), QStringLiteral("NOPE\t5\t沒有"),
                    QStringLiteral("NAME\tx"), QStringLiteral("QTY\t99999999999999\t大"),
                    QStringLiteral(";;;"), QStringLiteral("CODE\t0")});
    QCOMPARE(g->ColumnCount(), 5);
    QCOMPARE(Titles(*g),
             (QStringList{QStringLiteral(u"沒有"), QStringLiteral(u"品名"), QStringLiteral(u"大"),
                          QStringLiteral(";;;"), QStringLiteral("CODE")}));
    QCOMPARE(g->Column(1).width, 20); // not a number: the field's own display width
    QCOMPARE(g->model()->data(g->model()->index(0, 0)).toString(), QString()); // unknown field: empty cells
    QCOMPARE(g->model()->data(g->model()->index(0, 1)).toString(), QStringLiteral(u"品1"));
    // These are a check box without its two values, an entry without a field and a custom edit
    // without a control name. The grid has to accept all three and still draw.
    g->SetControlType({QStringLiteral("NAME;CheckBox"), QStringLiteral(";CustomEdit;x"),
                       QStringLiteral("QTY;CustomEdit;")});
    QVERIFY(!g->grab().isNull()); // draws
    form->items.Close();
    // Grabbing the grid runs its painting code, here with the columns still listed but no open
    // dataset behind them.
    QVERIFY(!g->grab().isNull());
    QCOMPARE(g->model()->rowCount(), 0);
}

void DataGridTest::controlTypesParse()
{
    const QList<ControlTypeEntry> e = ParseControlTypes(
        {QStringLiteral("OK;CheckBox;Y;N"), QStringLiteral("CUST;CustomEdit;lcCust"),
         QStringLiteral("broken"), QStringLiteral("X;Spin;1"), QStringLiteral("Z;CustomEdit;"), QString()});
    // Of the six lines, "broken" has no kind and the last is empty; both are dropped, and the
    // other four keep their order.
    QCOMPARE(e.size(), 4);
    QCOMPARE(e[0].kind, ControlTypeEntry::CheckBox);
    QCOMPARE(e[0].param1, QStringLiteral("Y"));
    QCOMPARE(e[0].param2, QStringLiteral("N"));
    QCOMPARE(e[1].kind, ControlTypeEntry::CustomEdit);
    QCOMPARE(e[1].param1, QStringLiteral("lcCust"));
    // A kind the parser does not know is kept as Other, so the entry can still be found by its
    // field.
    QCOMPARE(e[2].kind, ControlTypeEntry::Other);
    QCOMPARE(e[3].kind, ControlTypeEntry::Other); // a custom edit without a control name
    // Field names are matched without regard to case. A field that is not listed gives a null
    // pointer, so callers have to check before using the result.
    QCOMPARE(FindControlType(e, QStringLiteral("ok"))->fieldName, QStringLiteral("OK"));
    QCOMPARE(FindControlType(e, QStringLiteral("none")), nullptr);
}

void DataGridTest::cursorFollowsBothWays()
{
    DataGrid* g = form->gdItems;
    Dataset& ds = form->items;
    QCOMPARE(g->currentIndex().row(), 0);
    ds.SetRecNo(15);
    // Grid rows count from 0 and record numbers from 1, so record 15 is row 14.
    QCOMPARE(g->currentIndex().row(), 14);
    QCOMPARE(g->Indicator()->MarkOf(14), GridIndicator::Mark::Current);
    // Row 2, column 1 is the NAME cell of record 3. The click has to move both the record and the
    // selected field.
    const QRect cell = g->visualRect(g->model()->index(2, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(ds.RecNo(), 3);
    QCOMPARE(g->SelectedField()->FieldName(), QStringLiteral("NAME"));
    Key(Qt::Key_Down);
    QCOMPARE(ds.RecNo(), 4);
    Key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(ds.RecNo(), 20);
    // The last move comes from the dataset again, after the mouse and the keys, to show that the
    // grid still follows it.
    ds.First();
    QCOMPARE(g->currentIndex().row(), 0);
    QCOMPARE(g->ActiveRow(), 0);
    test::SaveScreenshot(form.get(), QStringLiteral("widgets_data_grid"));
}

void DataGridTest::typingInACellWritesTheField()
{
    DataGrid* g = form->gdItems;
    Dataset& ds = form->items;
    ds.SetRecNo(2);
    g->SetSelectedField(QStringLiteral("NAME"));
    Type(QStringLiteral("新名"));
    // The focused widget belongs to the grid without being the grid, which is how an open cell
    // editor is recognised.
    QCOMPARE(OwningGrid(QApplication::focusWidget()), g); // the cell editor has the focus
    QVERIFY(QApplication::focusWidget() != g);
    // The dataset enters the edit state with the first key, though the field gets the text only at
    // Enter.
    QCOMPARE(ds.State(), DatasetState::Edit);
    QCOMPARE(g->Indicator()->MarkOf(1), GridIndicator::Mark::Edit);
    Key(Qt::Key_Return);
    QCOMPARE(ds.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral(u"新名"));
    Key(Qt::Key_Down); // leaving the row posts it
    QCOMPARE(ds.State(), DatasetState::Browse);
    QCOMPARE(ds.RecNo(), 3);
    // The cursor is on record 3 by now, so the changed text is read from record 2 by its number.
    QCOMPARE(ds.RecordText(2, *ds.FieldByName(QStringLiteral("NAME"))), QStringLiteral(u"新名"));
    // A number column parses the text for the field's type.
    g->SetSelectedField(QStringLiteral("QTY"));
    Type(QStringLiteral("77"));
    // Tab closes the editor and writes the cell but stays on the row, so the field can be read at
    // once. It holds the number 77.
    Key(Qt::Key_Tab);
    QCOMPARE(ds.FieldByName(QStringLiteral("QTY"))->Value(), QVariant(77));
}

void DataGridTest::editingReachesTheSqliteFile()
{
    // The directory and the database in it are deleted when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.db"));
    {
        // Everything that uses the connection lives in this inner block. Qt wants every database
        // and query object gone before removeDatabase() is called, or it warns that the connection
        // is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("create table ITEM (CODE varchar(10) primary key, NAME nvarchar(20), QTY int)")));
        QVERIFY(q.exec(QStringLiteral(
            "insert into ITEM values ('A1', 'one', 1), ('A2', 'two', 2), ('A3', 'three', 3)")));
        // The dataset is declared before the source, and the grid after both, so at the end of the
        // block the grid goes first and the dataset last.
        Dataset ds;
        DataSource src;
        src.SetDataSet(&ds);
        QSqlQuery load(db);
        // The dataset reads the rows once from front to back, so the query does not need to keep
        // them for going back.
        load.setForwardOnly(true);
        QVERIFY(load.exec(QStringLiteral("select CODE, NAME, QTY from ITEM order by CODE")));
        ds.Load(load);
        DataGrid grid;
        // This grid has no column list, so its three columns come from the fields that the query
        // gave the dataset.
        grid.SetUseTFields(true);
        grid.SetDataSource(&src);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QCOMPARE(grid.ColumnCount(), 3);
        QCOMPARE(grid.model()->rowCount(), 3);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(1, 1)).center());
        QCOMPARE(ds.RecNo(), 2);
        Type(QStringLiteral("二"));
        // Enter writes the cell into the field; moving up then leaves the row and posts it. Both
        // are needed, since ApplyUpdates() is called once the dataset is back in the browse state.
        Key(Qt::Key_Return);
        Key(Qt::Key_Up);
        QCOMPARE(ds.State(), DatasetState::Browse);
        // The arguments are the connection, the table to write and the key column that finds the
        // row. The new name is then read back with a query of its own, so it has to have reached
        // the database.
        ds.ApplyUpdates(db, QStringLiteral("ITEM"), QStringLiteral("CODE"));
        QSqlQuery check(db);
        QVERIFY(check.exec(QStringLiteral("select NAME from ITEM where CODE='A2'")));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral(u"二"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grid"));
}

void DataGridTest::escapeInTheEditorOnlyDropsTheCell()
{
    int asked = 0;
    // The hook counts its calls and would agree to the discard. A count of 0 shows that Escape
    // inside the editor never gets as far as the question.
    DataGrid::DiscardHook = [&](DataGrid&) {
        ++asked;
        return true;
    };
    DataGrid* g = form->gdItems;
    g->SetSelectedField(QStringLiteral("NAME"));
    Type(QStringLiteral("XX"));
    Key(Qt::Key_Escape);
    QCOMPARE(asked, 0);
    QCOMPARE(form->items.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral(u"品1"));
    // The typed text had not reached the field, so dropping it leaves the record without changes.
    QVERIFY(!form->items.Modified());
    QCOMPARE(QApplication::focusWidget(), g); // the editor is gone
}

void DataGridTest::escapeAsksBeforeDiscardingChanges()
{
    // The first question is answered no, the second yes. QList::value() would give false for any
    // further one instead of reading past the end.
    QList<bool> answers{false, true};
    int asked = 0;
    DataGrid::DiscardHook = [&](DataGrid&) { return answers.value(asked++); };
    DataGrid* g = form->gdItems;
    Field* name = form->items.FieldByName(QStringLiteral("NAME"));
    g->SetSelectedField(QStringLiteral("NAME"));
    Type(QStringLiteral("AB"));
    Key(Qt::Key_Return); // the cell is written: the dataset holds a change
    QVERIFY(form->items.Modified());
    Key(Qt::Key_Escape); // answered no: the change stays
    QCOMPARE(asked, 1);
    QCOMPARE(form->items.State(), DatasetState::Edit);
    QCOMPARE(name->AsString(), QStringLiteral("AB"));
    Key(Qt::Key_Escape); // answered yes: cancelled
    QCOMPARE(asked, 2);
    QCOMPARE(form->items.State(), DatasetState::Browse);
    QCOMPARE(name->AsString(), QStringLiteral(u"品1"));
    // The discarded text is still available from the field after the cancel, even though its value
    // is the old one again.
    QCOMPARE(name->CancelValue().toString(), QStringLiteral("AB"));
    // Without a question installed, Escape cancels at once.
    DataGrid::DiscardHook = nullptr;
    Type(QStringLiteral("CD"));
    // Enter closes the editor first, so the one Escape that follows acts on the record and not on
    // the cell.
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    QCOMPARE(name->AsString(), QStringLiteral(u"品1"));
}

void DataGridTest::escapeCancelsUntouchedNewRow()
{
    int asked = 0;
    // The hook would refuse, so asking would have kept the new row. It can only disappear if
    // Escape cancels an untouched row without a question.
    DataGrid::DiscardHook = [&](DataGrid&) {
        ++asked;
        return false;
    };
    form->items.SetRecNo(5);
    form->items.Insert();
    QCOMPARE(form->gdItems->model()->rowCount(), 21);
    // The new row is put in front of record 5, so it takes row 4 and the later rows move down by
    // one.
    QCOMPARE(form->gdItems->currentIndex().row(), 4);
    QCOMPARE(form->gdItems->Indicator()->MarkOf(4), GridIndicator::Mark::Insert);
    Key(Qt::Key_Escape);
    QCOMPARE(asked, 0);
    QCOMPARE(form->items.RecordCount(), 20);
    QCOMPARE(form->gdItems->model()->rowCount(), 20);
}

void DataGridTest::checkBoxColumnStoresItsValues()
{
    DataGrid* g = form->gdItems;
    // After the field and the kind come the checked value and the unchecked one.
    g->SetControlType({QStringLiteral("OK;CheckBox;Y;N")});
    const QModelIndex ok = g->model()->index(0, 3);
    QCOMPARE(ok.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The cell gives no text, so the stored letter is not drawn beside the box.
    QCOMPARE(ok.data(Qt::DisplayRole), QVariant());
    // A single click both toggles the box and makes its cell current, which lets the Space below
    // act on the same cell and turn "N" back into "Y".
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(ok).center());
    QCOMPARE(form->items.FieldByName(QStringLiteral("OK"))->AsString(), QStringLiteral("N"));
    QCOMPARE(g->currentIndex(), ok);
    Key(Qt::Key_Space);
    QCOMPARE(form->items.FieldByName(QStringLiteral("OK"))->AsString(), QStringLiteral("Y"));
    form->items.Post();
    QCOMPARE(g->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void DataGridTest::customEditColumnBorrowsTheFormsControl()
{
    DataGrid* g = form->gdItems;
    // Registering the edit with the form under a name is what lets the control-type line below
    // refer to it as "edName".
    auto* edName = form->Own(QStringLiteral("edName"), new DBEdit(form.get()));
    edName->setGeometry(5, 5, 80, 22);
    // The edit starts hidden at a place of its own, so the checks further down can tell whether
    // the grid gave it back exactly as it was.
    edName->hide();
    edName->SetDataSource(&form->source);
    edName->SetDataField(QStringLiteral("NAME"));
    g->SetControlType({QStringLiteral("NAME;CustomEdit;edName")});
    form->items.SetRecNo(2);
    g->SetSelectedField(QStringLiteral("NAME"));
    Type(QStringLiteral("ab"));
    QCOMPARE(QApplication::focusWidget(), edName);
    QCOMPARE(OwningGrid(edName), g);
    // While the cell is being edited the control is a child of the grid's viewport and covers the
    // cell exactly.
    QCOMPARE(edName->parentWidget(), g->viewport());
    QCOMPARE(edName->geometry(), g->visualRect(g->currentIndex()));
    QCOMPARE(edName->text(), QStringLiteral("ab")); // the opening key was typed there, over the value
    test::SaveScreenshot(form.get(), QStringLiteral("widgets_data_grid_custom_edit"));
    // Tab has to write the value, give the control back and move on to the next column.
    Key(Qt::Key_Tab);
    QCOMPARE(form->items.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("ab"));
    QCOMPARE(g->SelectedField()->FieldName(), QStringLiteral("QTY"));
    // The control went back where the form put it.
    QCOMPARE(edName->parentWidget(), form.get());
    QCOMPARE(edName->geometry(), QRect(5, 5, 80, 22));
    QVERIFY(!edName->isVisible());
    // Escape there drops the typing.
    g->SetSelectedField(QStringLiteral("NAME"));
    // F2 opens the editor without typing anything into the cell.
    Key(Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), edName);
    Type(QStringLiteral("zz"));
    Key(Qt::Key_Escape);
    // The value left is "ab", written by the Tab earlier, so Escape drops only the latest typing.
    QCOMPARE(form->items.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("ab"));
    QCOMPARE(QApplication::focusWidget(), g);
}

void DataGridTest::fieldsDecideColumnsWithUseTFields()
{
    DataGrid* g = form->gdItems;
    // A field that is not visible gets no column when the fields decide.
    form->items.FieldByName(QStringLiteral("OK"))->SetVisible(false);
    g->SetUseTFields(true);
    QCOMPARE(Titles(*g),
             (QStringList{QStringLiteral("CODE"), QStringLiteral(u"品名"), QStringLiteral("QTY")}));
    QCOMPARE(g->Column(1).width, 20);
    // The list set before is replaced by one built from the fields: name, display width and label.
    // The title 編號 from the old list is therefore gone.
    QCOMPARE(g->Selected(),
             (QStringList{QStringLiteral("CODE\t10\tCODE"), QStringLiteral(u"NAME\t20\t品名"),
                          QStringLiteral("QTY\t10\tQTY")}));
    // Moving a field moves its column when the grid is told to look again.
    form->items.FieldByName(QStringLiteral("QTY"))->SetIndex(0);
    // Moving the field alone is not relied on here; this call makes the grid read the field order
    // again.
    g->ApplySelected();
    QCOMPARE(g->Column(0).fieldName, QStringLiteral("QTY"));
}

void DataGridTest::resizingAColumnIsKept()
{
    DataGrid* g = form->gdItems;
    const int charW = g->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // A column is as many pixels wide as its characters times the width of "0", plus 6. With a "0"
    // of 8 pixels, 246 pixels read back as 30 characters.
    g->horizontalHeader()->resizeSection(1, 30 * charW + 6);
    QCOMPARE(g->ColumnWidth(1), 30);
    // Only the width in the line changes. The empty title stays empty and is not filled in with
    // the field's label.
    QCOMPARE(g->Selected().at(1), QStringLiteral("NAME\t30\t"));
    g->SetUseTFields(true);
    g->horizontalHeader()->resizeSection(0, 4 * charW + 6);
    // When the fields decide the columns, the new width is kept in the field's display width.
    QCOMPARE(form->items.FieldByName(QStringLiteral("CODE"))->DisplayWidth(), 4);
    // Without dgColumnResize the user cannot drag the titles.
    g->SetOptions(g->Options() & ~GridOptions(dgColumnResize));
    // In the Fixed mode of a Qt header the user cannot drag a section, but code can still set its
    // size.
    QCOMPARE(g->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
}

void DataGridTest::tabStopsAndNextRowColumns()
{
    DataGrid* g = form->gdItems;
    g->SetSelectedField(QStringLiteral("CODE"));
    // NAME lies between CODE and QTY, so the next Tab from CODE has to pass over it.
    g->SetFieldTabStop(QStringLiteral("NAME"), false);
    Key(Qt::Key_Tab);
    QCOMPARE(g->SelectedField()->FieldName(), QStringLiteral("QTY"));
    // The list may end in a semicolon, and its names are matched without regard to case.
    g->SetNextRowFieldName(QStringLiteral("QTY;"));
    QVERIFY(g->IsNextRowField(QStringLiteral("qty")));
    // OK would be next after QTY, but a next-row field sends Tab to the first column of the
    // following record.
    Key(Qt::Key_Tab);
    QCOMPARE(form->items.RecNo(), 2);
    QCOMPARE(g->SelectedField()->FieldName(), QStringLiteral("CODE"));
    // Tab stops stay with the field when the list is applied again in another order.
    g->SetSelected({QStringLiteral("NAME\t5\t"), QStringLiteral("CODE\t5\t")});
    // The setting was made on NAME when it was column 1. It is column 0 now and still has no tab
    // stop.
    QVERIFY(!g->ColumnTabStop(0));
    QVERIFY(g->ColumnTabStop(1));
    QCOMPARE(g->IndicatorOffset(), 1);
    // Past the last row Tab starts a new row; an untouched new row does not make another.
    form->items.Last();
    // CODE is the last column in the new order, so Tab from here on the last record has nowhere
    // left to go but a new row.
    g->SetSelectedField(QStringLiteral("CODE"));
    Key(Qt::Key_Tab);
    QCOMPARE(form->items.State(), DatasetState::Insert);
    QCOMPARE(form->items.RecNo(), 21);
    Key(Qt::Key_Tab);
    QCOMPARE(form->items.RecNo(), 21);
}

void DataGridTest::recordNumberColumn()
{
    DataGrid* g = form->gdItems;
    Dataset& ds = form->items;
    // Fields can be added only while the dataset is closed, so this call leaves both the dataset
    // and the grid without a number column.
    g->SetRecNO(true, QStringLiteral("ignored"));
    QVERIFY(!ds.FindField(QStringLiteral("_RECNO"))); // an open dataset gets no new field
    QVERIFY(!g->RecNoShown());
    ds.Close();
    g->SetRecNO(true, QString());
    Field* f = ds.FindField(QStringLiteral("_RECNO"));
    QVERIFY(f);
    QCOMPARE(f->Index(), 0);
    // An empty title gives the default 序. The column is put in front of the other fields.
    QCOMPARE(f->DisplayLabel(), QStringLiteral(u"序"));
    QCOMPARE(f->DisplayWidth(), 3);
    QVERIFY(g->Options().testFlag(dgFixedResizable));
    QCOMPARE(ParseSelectedLine(g->Selected().first()).fieldName, QStringLiteral("_RECNO"));
    // The dataset already has fields, so this refill adds none and the number column is still
    // there when the dataset opens.
    FillItems(ds, 5);
    QCOMPARE(g->FixedCols(), 1); // shown again when the data link became active
    QCOMPARE(g->Column(0).fieldName, QStringLiteral("_RECNO"));
    // The cells show the record's position, from 1 to 5, though no such value was put into the
    // rows.
    QCOMPARE(g->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(g->model()->index(4, 0).data().toString(), QStringLiteral("5"));
    QVERIFY(!(g->model()->index(0, 0).flags() & Qt::ItemIsEditable));
    test::SaveScreenshot(form.get(), QStringLiteral("widgets_data_grid_recno"));
    // The dataset is closed again before the column is taken away, just as it was before the
    // column was added.
    ds.Close();
    g->SetRecNO(false, QString());
    QVERIFY(!ds.FindField(QStringLiteral("_RECNO")));
    QCOMPARE(g->FixedCols(), 0);
    FillItems(ds, 2);
    QCOMPARE(g->Column(0).fieldName, QStringLiteral("CODE"));
}

void DataGridTest::keysTheGridLeavesReachTheHook()
{
    QList<int> seen;
    // The hook gets the key by reference and sets it to 0 to say that it has used it. Keys the
    // grid handles itself, such as Down, are not offered to it.
    DataGrid::GridKeyHook = [&](DataGrid& grid, int& key, Qt::KeyboardModifiers mods) {
        seen << key;
        if (key == Qt::Key_F && mods == Qt::ControlModifier && grid.CanGridFind())
            key = 0;
    };
    Key(Qt::Key_F, Qt::ControlModifier);
    Key(Qt::Key_Down);
    QVERIFY(seen.contains(Qt::Key_F));
    QVERIFY(!seen.contains(Qt::Key_Down));
    QCOMPARE(form->items.RecNo(), 2); // arrows stay the grid's own
    QCOMPARE(form->items.State(), DatasetState::Browse);
}

void DataGridTest::colours()
{
    DataGrid* g = form->gdItems;
    // Colour numbers hold blue, green and red from high to low: 0x000000FF is red, 0x00FF0000 is
    // blue and 0x0000FF00 is green.
    form->items.FieldByName(QStringLiteral("QTY"))->SetFontColor(0x000000FF); // red
    QCOMPARE(g->model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // A field without a colour of its own gives no value, so the view uses its normal text colour.
    QVERIFY(!g->model()->index(0, 1).data(Qt::ForegroundRole).isValid());
    g->SetTitleColor(0x00FF0000);
    g->SetTitleFontColor(0x0000FF00);
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::green));
    QFont title(QStringLiteral("Noto Sans CJK TC"));
    title.setPointSize(14);
    g->SetTitleFont(title);
    QCOMPARE(g->horizontalHeader()->font().pointSize(), 14);
    QVERIFY(!g->alternatingRowColors());
    g->SetAlternatingRowColor(0x00E0FFE0);
    QVERIFY(g->alternatingRowColors());
    QCOMPARE(g->palette().color(QPalette::AlternateBase), QColor(0xE0, 0xFF, 0xE0));
    g->SetFixedCols(1);
    // Fixed cells are painted in the title colour, which is the blue set above.
    QCOMPARE(g->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
    test::SaveScreenshot(form.get(), QStringLiteral("widgets_data_grid_colours"));
    // ColorNone is not a colour but the way to switch the alternating rows off again.
    g->SetAlternatingRowColor(ColorNone);
    QVERIFY(!g->alternatingRowColors());
}

void DataGridTest::rowSelectPicksWholeRows()
{
    DataGrid* g = form->gdItems;
    // With this option the click on one cell selects the whole row, while the dataset moves as
    // usual.
    g->SetOptions(g->Options() | dgRowSelect);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(3, 1)).center());
    QCOMPARE(form->items.RecNo(), 4);
    QCOMPARE(g->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(g->selectionModel()->selectedRows().first().row(), 3);
    Type(QStringLiteral("x")); // a whole-row grid opens no cell editor
    QCOMPARE(form->items.State(), DatasetState::Browse);
    // A grid counts as its own owner, and a widget that is not inside any grid has none.
    QCOMPARE(OwningGrid(g), g);
    QCOMPARE(OwningGrid(form.get()), nullptr);
}

void DataGridTest::indicatorButtonIsTheGridsOwn()
{
    DataGrid* g = form->gdItems;
    int clicks = 0;
    connect(g, &DataGrid::indicatorButtonClicked, [&] { ++clicks; });
    // The corner button of a Qt table view normally selects every cell. The grid has to turn the
    // click into its own signal instead.
    auto* corner = g->findChild<QAbstractButton*>();
    QVERIFY(corner);
    QTest::mouseClick(corner, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // Only the current cell is selected, as it was before the click.
    QCOMPARE(g->selectionModel()->selectedIndexes().size(), 1); // it did not select every cell
    g->SetOptions(g->Options() & ~GridOptions(dgIndicator));
    QVERIFY(!g->verticalHeader()->isVisible());
    // Without the indicator nothing comes before the first column, so the offset falls from 1 to
    // 0.
    QCOMPARE(g->IndicatorOffset(), 0);
}

void DataGridTest::widthsSurviveNewAndDeletedRows()
{
    DataGrid* g = form->gdItems;
    const int before = g->columnWidth(1);
    // If the column had the default width, the comparisons below could not tell a kept width from
    // one that was reset.
    QVERIFY(before != g->horizontalHeader()->defaultSectionSize());
    form->items.Insert();
    QCOMPARE(g->model()->rowCount(), 21);
    QCOMPARE(g->columnWidth(1), before);
    // The cancel takes away the new row and returns to P001, which the delete then removes: 19
    // rows are left and P002 comes first.
    form->items.Cancel();
    form->items.Delete();
    QCOMPARE(g->model()->rowCount(), 19);
    QCOMPARE(g->columnWidth(1), before);
    QCOMPARE(g->model()->index(0, 0).data().toString(), QStringLiteral("P002"));
}

void DataGridTest::fixedColumnsStayInPlace()
{
    DataGrid* g = form->gdItems;
    // The three wide columns make the grid much broader than the form, so that it can scroll
    // sideways.
    g->SetSelected({QStringLiteral("CODE\t6\t編號"), QStringLiteral("NAME\t40\t"),
                    QStringLiteral("QTY\t40\t"), QStringLiteral("OK\t40\t")});
    QVERIFY(!g->FixedColumnsView());
    g->SetFixedCols(1);
    QTableView* fixed = g->FixedColumnsView();
    QVERIFY(fixed && fixed->isVisible());
    // The fixed column is drawn by a second view of the same columns, with all but the fixed ones
    // hidden and its width matched to the first column.
    QVERIFY(!fixed->isColumnHidden(0));
    QVERIFY(fixed->isColumnHidden(1));
    QCOMPARE(fixed->width(), g->columnWidth(0));
    // Walking right scrolls the others; the fixed column stays where it was.
    const int fixedX = fixed->x();
    g->SetSelectedField(QStringLiteral("OK"));
    g->scrollTo(g->currentIndex());
    // Makes sure that the grid really scrolled, since otherwise the unchanged position of the
    // fixed view would show nothing.
    QVERIFY(g->horizontalScrollBar()->value() > 0);
    QCOMPARE(fixed->x(), fixedX);
    // The current cell has to end up to the right of the fixed view, not underneath it.
    QVERIFY(g->visualRect(g->currentIndex()).left() >= g->columnWidth(0));
    // Rows scroll together, and a click on a fixed cell moves the dataset.
    form->items.SetRecNo(18);
    QCOMPARE(fixed->verticalScrollBar()->value(), g->verticalScrollBar()->value());
    const QModelIndex row3 = g->model()->index(2, 0);
    // Record 18 was current, so row 2 has to be brought into view before its place on the screen
    // can be clicked.
    g->scrollTo(row3);
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(row3).center());
    QCOMPARE(form->items.RecNo(), 3);
    test::SaveScreenshot(form.get(), QStringLiteral("widgets_data_grid_fixed_column"));
    g->SetFixedCols(0);
    QVERIFY(!g->FixedColumnsView());
}

// A form whose data source goes before its dataset (members destroyed in that order): the grid
// must not keep the dataset's fields once the dataset is gone, or the titles read freed fields.
void DataGridTest::datasetGoneLeavesNoFieldBehind()
{
    auto items = std::make_unique<Dataset>();
    FillItems(*items, 3);
    auto source = std::make_unique<DataSource>();
    source->SetDataSet(items.get());
    // The grid is declared last but outlives what the two pointers hold, because they are emptied
    // by hand below: first the source, then the dataset.
    DataGrid grid;
    grid.SetSelected({QStringLiteral("CODE\t6\t"), QStringLiteral("NAME\t12\t")});
    grid.SetDataSource(source.get());
    // The grid has to hold a field first, so that the null checks below mean something.
    QVERIFY(grid.Column(1).field != nullptr);
    source.reset();
    items.reset();
    QCOMPARE(grid.Column(0).field, nullptr);
    QCOMPARE(grid.Column(1).field, nullptr);
    QCOMPARE(grid.model()->rowCount(), 0);
    // The titles fall back to the field names from the list. The label 品名 belonged to the field
    // and went with it.
    QCOMPARE(Titles(grid), (QStringList{QStringLiteral("CODE"), QStringLiteral("NAME")}));
}

void DataGridTest::fixedColumnSetWhileHiddenKeepsItsTitle()
{
    DataGrid* g = form->gdItems;
    // The fixed view is created while nothing is on the screen, so it has to get its title row and
    // height when the grid is shown.
    g->hide();
    g->SetSelected({QStringLiteral("CODE\t6\t編號"), QStringLiteral("NAME\t40\t")});
    g->SetFixedCols(1);
    g->show();
    QTableView* fixed = g->FixedColumnsView();
    QVERIFY(fixed && fixed->isVisible());
    QVERIFY(fixed->horizontalHeader()->isVisible());
    QCOMPARE(fixed->horizontalHeader()->height(), g->horizontalHeader()->height());
    // The fixed cells start level with the others, below the titles.
    QCOMPARE(fixed->viewport()->mapTo(g, QPoint()).y(), g->viewport()->mapTo(g, QPoint()).y());
}

void DataGridTest::millionRowsOpenAndScroll()
{
    Dataset big;
    int n = 0;
    // Load() takes the field list and a function that fills one row per call and returns false at
    // the end. The first row is 1 and "row 1"; the last is 1000000.
    big.Load(
        {{QStringLiteral("ID"), FieldType::Integer, 0}, {QStringLiteral("TXT"), FieldType::WideString, 20}},
        [&n](QVariantList& row) {
            if (n >= 1000000)
                return false;
            ++n;
            row = {n, QStringLiteral("row %1").arg(n)};
            return true;
        });
    DataSource src;
    src.SetDataSet(&big);
    DataGrid grid;
    grid.SetUseTFields(true);
    grid.SetDataSource(&src);
    grid.resize(400, 300);
    grid.show();
    // Being on the screen is enough here, as this test sends no keys and needs no active window.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.model()->rowCount(), 1000000);
    big.Last();
    QCOMPARE(grid.currentIndex().row(), 999999);
    // Looks up the row under the centre of the current cell, which works out only if the last row
    // really is in view and positions stay exact at this row count.
    QVERIFY(grid.rowAt(grid.visualRect(grid.currentIndex()).center().y()) == 999999);
    QCOMPARE(grid.model()->index(999999, 1).data().toString(), QStringLiteral("row 1000000"));
    grid.verticalScrollBar()->setValue(500000);
    QVERIFY(!grid.grab().isNull());
    // rowAt() gives the row near the top edge of the view, counted from 0, so 1 is added to make
    // it a record number.
    big.SetRecNo(grid.rowAt(5) + 1);
    QCOMPARE(grid.currentIndex().row(), big.RecNo() - 1);
}

// Supplies main() with a widget application. The moc file has to follow because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(DataGridTest)
#include "tst_data_grid.moc"
