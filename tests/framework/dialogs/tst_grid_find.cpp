// The grid find dialog on a real dataset loaded from a SQLite file: the search by field kind,
// find next and its last-key rule, find all with the hit list, the field list, the number
// editor, the unsearchable-field message and the hit text cut, driven through the real window
// with keys and clicks.
#include "framework/core/form_hooks.h"
#include "framework/core/form_place.h"
#include "framework/core/kind_icons.h"
#include "framework/core/layout_store.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/dialogs/grid_find_dialog.h"
#include "framework/dialogs/grid_find_search.h"
#include "framework/dialogs/show_grid_find.h"
#include "platform/data/dataset_connection.h"
#include "platform/data/query.h"
#include "platform/format/decimal.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include "../core/framework_db_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace kx;
using namespace kx::test;
using format::Decimal;

namespace {

const QString kSpecial = QStringLiteral(u"特殊");

// Pass only text that parses as a number, because the result is dereferenced at once.
QVariant Dec(const char* text) { return QVariant::fromValue(*Decimal::FromText(QString::fromLatin1(text))); }

// A table of 1000 items in the demo database: N 1.., CODE "C0001".., NAME "品名 N" ("特殊"
// in rows 250, 500, 750), QTY N % 10 + 0.5 (null in row 999), AMT N * 1.25, DT 2026/01/01 plus
// N % 30 days, OK odd rows.
void CreateItems(DemoDb& db, int rows = 1000)
{
    db.Exec(QStringLiteral("CREATE TABLE GF_ITEM (N INT, CODE NVARCHAR(20), NAME NVARCHAR(200), "
                           "QTY DECIMAL(18,6), AMT FLOAT, DT DATETIME, OK BIT)"));
    // One transaction holds all the inserts. Without it SQLite would commit each row by itself,
    // and the table is built anew for every test.
    db.db().StartTransaction();
    Query insert(&db.db());
    insert.SetSQL(QStringLiteral("insert into GF_ITEM (N, CODE, NAME, QTY, AMT, DT, OK) "
                                 "values (:N, :CODE, :NAME, :QTY, :AMT, :DT, :OK)"));
    for (int i = 1; i <= rows; ++i) {
        const bool special = i == 250 || i == 500 || i == 750;
        insert.ParamByName(QStringLiteral("N")).SetValue(i);
        // Padding to four digits makes text order equal number order up to row 1000, which the
        // "text greater" row needs.
        insert.ParamByName(QStringLiteral("CODE"))
            .SetValue(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')));
        insert.ParamByName(QStringLiteral("NAME"))
            .SetValue(special ? QStringLiteral(u"%1 零件 %2").arg(kSpecial).arg(i)
                              : QStringLiteral(u"品名 %1").arg(i));
        // Row 7 gets 7.5 and row 19 gets 9.5. Row 999 would be 9.5 as well, so its null takes one
        // hit away from a search for that value.
        insert.ParamByName(QStringLiteral("QTY"))
            .SetValue(i == 999 ? QVariant() : QVariant::fromValue(Decimal::FromDouble(i % 10 + 0.5)));
        insert.ParamByName(QStringLiteral("AMT")).SetValue(i * 1.25);
        insert.ParamByName(QStringLiteral("DT")).SetValue(QDate(2026, 1, 1).addDays(i % 30).startOfDay());
        insert.ParamByName(QStringLiteral("OK")).SetValue(i % 2 == 1);
        insert.ExecSQL();
    }
    db.db().Commit();
}

// The order by N makes the record number equal to N, and the tests rely on this when they compare
// RecNo with row numbers.
void LoadItems(DemoDb& db, Dataset& items)
{
    Query query(&db.db());
    query.SetSQL(QStringLiteral("select N, CODE, NAME, QTY, AMT, DT, OK from GF_ITEM order by N"));
    query.Open();
    LoadQuery(items, query);
}

// A form with a grid on the items, as a module would show it.
class ItemsForm : public Form {
public:
    ItemsForm()
    {
        resize(700, 400);
        source.SetDataSet(&items);
        gdItems = Own(QStringLiteral("gdItems"), new DataGrid(this));
        SetControlAlign(gdItems, Align::Client);
        // Each entry is field name, width and title, split by tabs. The dots and spaces around two
        // of the titles are there on purpose: fieldListAndPreselection expects the dialog to list
        // them without these.
        gdItems->SetSelected({QStringLiteral(u"N\t6\t序號"), QStringLiteral(u"CODE\t10\t代號..."),
                              QStringLiteral(u"NAME\t30\t 名稱… "), QStringLiteral(u"QTY\t10\t數量"),
                              QStringLiteral(u"AMT\t10\t金額"), QStringLiteral(u"DT\t10\t日期"),
                              QStringLiteral(u"OK\t4\t確認")},
                             false);
        gdItems->SetDataSource(&source);
    }
    // The grid points to source, a member of this class. Members are destroyed before the QWidget
    // base deletes its children, so the grid has to go here, while source and items still exist.
    ~ItemsForm() override { delete gdItems; }
    Dataset items;
    DataSource source;
    DataGrid* gdItems;
};

// What a message dialog showed; its kind read from its icon.
struct Message {
    // A default Message, with this false, stands for no message at all, and a test can compare
    // against it.
    bool shown = false;
    QString kind;
    QString text;
    QStringList buttons;
};

// Notes the next message dialog and answers it with its one button. Call it right before the
// key or click that shows the message; when none comes, nothing is touched.
void AnswerMessage(Message& m)
{
    // The message is held by reference, so m must live until the action has run or been cancelled.
    WhenModalShown(
        [&m](QWidget* w) {
            auto* d = qobject_cast<TMsg_f*>(w);
            if (!d)
                return;
            m.shown = true;
            m.text = d->lbMsg1->text();
            // The dialog is asked for its picture, not its kind: the image is compared with the
            // icon of each kind in turn, and kind stays empty when none is equal.
            const QImage icon = d->imIcon->pixmap().toImage();
            for (const char* kind : {"E", "I", "W", "C"}) {
                if (icon == KindIconPixmap(KindIconFor(QString::fromLatin1(kind))).toImage()) {
                    m.kind = QString::fromLatin1(kind);
                    break;
                }
            }
            // This ends as the last visible button. The dialog has to be closed in either branch
            // below, or its modal loop would hold up the test.
            QPushButton* visible = nullptr;
            for (int i = 1; i <= 3; ++i) {
                if (d->Button(i)->isVisible()) {
                    m.buttons << d->Button(i)->text();
                    visible = d->Button(i);
                }
            }
            if (visible)
                QTest::mouseClick(visible, Qt::LeftButton);
            else
                d->done(-1);
        },
        3000);
}

// The caption is taken from the button table, so this expected value follows a change of wording
// there.
Message NotFound()
{
    return {true, QStringLiteral("I"), QStringLiteral(u"查無資料!"), {ButtonRowFor(u'1')->caption}};
}

bool operator==(const Message& a, const Message& b)
{
    return a.shown == b.shown && a.kind == b.kind && a.text == b.text && a.buttons == b.buttons;
}

// QCOMPARE finds this function through the type's namespace and prints its result on a failure.
// The returned buffer is allocated by QTest::toString and released by Qt Test.
char* toString(const Message& m)
{
    return QTest::toString(QStringLiteral("%1 %2 %3 [%4]")
                               .arg(m.shown ? QStringLiteral("shown") : QStringLiteral("none"), m.kind,
                                    m.text, m.buttons.join(u',')));
}

// A key as the user presses it: to the control with the focus.
void Press(TGridFind_f* d, Qt::Key key)
{
    // When nothing has the focus, or a widget of another window has it, the key goes to the dialog
    // itself.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == d ? target : d, key);
}

// Typed text: Latin letters as keys, everything else committed by the input method, as
// Chinese text arrives.
void TypeInto(QWidget* edit, const QString& text)
{
    // The text is sent one UTF-16 unit at a time, so it should hold no characters that need a
    // surrogate pair.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

// Clears the editor and refills it by key events, so key filters act as they do for a user;
// numberEditorMaskAndHistory depends on that. An empty text just leaves the editor empty. The box
// must be editable, or it has no line edit.
void Type(QComboBox* box, const QString& text)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    TypeInto(box->lineEdit(), text);
}

// Fields are chosen by the field name in the item data, not by the title shown. A name not in the
// list gives index -1, which leaves the box without a selection. The change acts on the dialog at
// once and can open a message before this returns.
void ChooseField(TGridFind_f* d, const QString& name)
{
    d->edField->setCurrentIndex(d->edField->findData(name));
}

void ChooseMethod(TGridFind_f* d, const QString& method)
{
    d->edMeth->setCurrentIndex(d->edMeth->findData(method));
}

// Runs steps inside the open dialog, then closes it with Escape.
void WithDialog(const std::function<void(TGridFind_f*)>& steps)
{
    // Call this before the dialog is opened: the call that opens it returns only after it closes,
    // so the steps run from inside its event loop. Steps should record values and leave the checks
    // to the test function, since a failed QCOMPARE returns only from the function it stands in,
    // here the lambda.
    WhenModalShown(
        [steps](QWidget* w) {
            auto* d = qobject_cast<TGridFind_f*>(w);
            // Some other modal window came up. It is closed so that the test can go on and fail in
            // its checks rather than hang.
            if (!d) {
                w->close();
                return;
            }
            d->activateWindow();
            // Keys go to the focus widget, which needs an active window. If the dialog is not
            // active within two seconds, the steps are left out and the recorded values keep their
            // initial state.
            if (QTest::qWaitForWindowActive(d, 2000))
                steps(d);
            if (d->isVisible())
                Press(d, Qt::Key_Escape);
            if (d->isVisible())
                d->done(QDialog::Rejected); // Escape failed: the check after the dialog says so
        },
        5000);
}

} // namespace

// A dialog test first arms WithDialog with its steps, then opens the dialog with ShowGridFind, and
// compares the recorded values once that call has returned. The search test calls GridSearch
// directly, without a window.
class TestGridFind : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a test may change the
    // table, the records or the grid without affecting the next one. The table must exist before
    // LoadItems reads it.
    void init()
    {
        db = std::make_unique<DemoDb>();
        CreateItems(*db);
        form = std::make_unique<ItemsForm>();
        LoadItems(*db, form->items);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        // Goes first: an armed action that found no window, such as the answer to a message that
        // did not come, holds references to locals of the finished test and must not run in the
        // next one.
        CancelModalActions();
        form.reset();
        db.reset();
    }

    void search_data();
    void search();
    void findNextWalksAndRemembersTheKey();
    void findAllListsHitsAndFollowsThem();
    void fieldListAndPreselection();
    void unsearchableFieldIsSearchedAsText();
    void numberEditorMaskAndHistory();
    void dateKey();
    void hitTextsAreCutTo80();
    void closedDatasetDoesNotOpen();
    void ctrlFInGridOpensItAndEnterMovesOn();
    void layoutIsKeptPerUser();
    void longFindAllShowsProgress();

private:
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<ItemsForm> form;
};

// Text keys are strings, number keys Decimal, date keys QDateTime, and a null QVariant stands for
// an empty number or date editor. The expected records and counts follow from the formulas in
// CreateItems, so a change there has to be worked through here.
void TestGridFind::search_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QList<int>>("first"); // up to three record numbers found
    QTest::addColumn<int>("count");

    const QDateTime jan5 = QDate(2026, 1, 5).startOfDay();
    QTest::newRow("text equal") << "CODE"
                                << "=" << QVariant(QStringLiteral("C0010")) << QList<int>{10} << 1;
    QTest::newRow("text equal is case-sensitive")
        << "CODE"
        << "=" << QVariant(QStringLiteral("c0010")) << QList<int>{} << 0;
    QTest::newRow("text contains") << "NAME"
                                   << "LA" << QVariant(kSpecial) << QList<int>{250, 500, 750} << 3;
    // Every text contains the empty string, yet an empty key is expected to find nothing.
    QTest::newRow("contains empty finds nothing") << "NAME"
                                                  << "LA" << QVariant(QString()) << QList<int>{} << 0;
    // The four hits are C0997, C0998, C0999 and C1000.
    QTest::newRow("text greater") << "CODE"
                                  << ">" << QVariant(QStringLiteral("C0996")) << QList<int>{997, 998, 999}
                                  << 4;
    QTest::newRow("integer less") << "N"
                                  << "<" << Dec("3") << QList<int>{1, 2} << 2;
    QTest::newRow("integer equal to a whole decimal") << "N"
                                                      << "=" << Dec("5.000") << QList<int>{5} << 1;
    QTest::newRow("integer equal to a fraction") << "N"
                                                 << "=" << Dec("5.5") << QList<int>{} << 0;
    // A remainder of 9 occurs in 100 of the 1000 rows; row 999 is null, which leaves 99.
    QTest::newRow("decimal equal, null row skipped") << "QTY"
                                                     << "=" << Dec("9.5") << QList<int>{9, 19, 29} << 99;
    QTest::newRow("decimal contains as text") << "QTY"
                                              << "LA" << Dec("7.5") << QList<int>{7, 17, 27} << 100;
    // Multiples of 1.25 are exact in binary floating point, so comparing for equality is reliable:
    // 10 * 1.25 is exactly 12.5.
    QTest::newRow("float equal") << "AMT"
                                 << "=" << Dec("12.5") << QList<int>{10} << 1;
    // Row 999 holds exactly 1248.75 and is not greater, so only row 1000 is left.
    QTest::newRow("float greater") << "AMT"
                                   << ">" << Dec("1248.75") << QList<int>{1000} << 1;
    QTest::newRow("null number key") << "QTY"
                                     << "=" << QVariant() << QList<int>{} << 0;
    // January 5 is four days after the start date, so it falls on rows with N % 30 = 4: 4, 34 and
    // so on to 994, 34 rows.
    QTest::newRow("date equal") << "DT"
                                << "=" << QVariant(jan5) << QList<int>{4, 34, 64} << 34;
    QTest::newRow("date less") << "DT"
                               << "<" << QVariant(QDate(2026, 1, 2).startOfDay()) << QList<int>{30, 60, 90}
                               << 33;
    QTest::newRow("null date key") << "DT"
                                   << "=" << QVariant() << QList<int>{} << 0;
    // Even rows are false, which makes 500. The key is the word itself because a boolean is
    // compared through its text.
    QTest::newRow("boolean as text") << "OK"
                                     << "=" << QVariant(QStringLiteral("False")) << QList<int>{2, 4, 6}
                                     << 500;
}

void TestGridFind::search()
{
    QFETCH(QString, field);
    QFETCH(QString, method);
    QFETCH(QVariant, key);
    QFETCH(QList<int>, first);
    QFETCH(int, count);

    Dataset& items = form->items;
    // Starting in the middle shows two things: hits before record 600 are still found, and the
    // walk comes back to where it began.
    items.SetRecNo(600);
    int scrolls = 0;
    // FindAll has to move through the records without firing this handler, or a form would react
    // to each step of a search.
    items.AfterScroll = [&scrolls](Dataset&) { ++scrolls; };
    GridSearch search;
    const std::vector<FindHit> hits = search.FindAll(items, *items.FieldByName(field), method, key);
    // The count is compared first because a mismatch leaves the function, which keeps the index
    // into hits within range below.
    QCOMPARE(int(hits.size()), count);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(hits[size_t(i)].recNo, first[i]);
    QCOMPARE(items.RecNo(), 600);
    QCOMPARE(scrolls, 0);
    QVERIFY(items.AfterScroll); // handed back after the walk
}

void TestGridFind::findNextWalksAndRemembersTheKey()
{
    Dataset& items = form->items;
    items.SetRecNo(3);
    int scrolls = 0;
    items.AfterScroll = [&scrolls](Dataset&) { ++scrolls; };
    // Expected trace: from record 3, "C000" finds 3 and then 4; "C0004" finds 4 again, as a new
    // key includes the current record; "C0010" finds 10; the two failed searches after the jump to
    // record 1 both stay at 1.
    QList<int> at;
    Message upNoMatch, emptyContains, none;
    WithDialog([&](TGridFind_f* d) {
        ChooseField(d, QStringLiteral("CODE"));
        Type(d->edKeyStr, QStringLiteral("C000"));
        Press(d, Qt::Key_F3); // the current record matches: it is found
        at << items.RecNo();
        Press(d, Qt::Key_F3); // the same key again moves on
        at << items.RecNo();
        Type(d->edKeyStr, QStringLiteral("C0004"));
        QTest::mouseClick(d->btFindNext, Qt::LeftButton); // a new key restarts at the current record
        at << items.RecNo();
        // No message is expected here. If one came, it would be noted and answered, so the test
        // would fail in a comparison instead of waiting on an open dialog.
        AnswerMessage(none);
        Type(d->edKeyStr, QStringLiteral("C0010"));
        Press(d, Qt::Key_Return); // Enter in the key editor: find next
        QTest::qWait(60); // room for a message that must not come
        at << items.RecNo();

        items.SetRecNo(1);
        // Record 1 has nothing above it, and the search does not wrap round, so C0002 is not found
        // although it is the very next record below.
        QTest::mouseClick(d->rbUp, Qt::LeftButton);
        Type(d->edKeyStr, QStringLiteral("C0002"));
        AnswerMessage(upNoMatch);
        Press(d, Qt::Key_F3);
        at << items.RecNo();

        QTest::mouseClick(d->rbDown, Qt::LeftButton);
        Type(d->edKeyStr, QString());
        AnswerMessage(emptyContains);
        Press(d, Qt::Key_F3);
        at << items.RecNo();
    });
    // The dialog is closed with Escape, and ShowGridFind then returns false.
    QVERIFY(!ShowGridFind(*form->gdItems, nullptr));

    QCOMPARE(at, (QList<int>{3, 4, 4, 10, 1, 1}));
    QCOMPARE(none, Message());
    QCOMPARE(upNoMatch, NotFound());
    QCOMPARE(emptyContains, NotFound());
    // The four successful searches moved the record without firing AfterScroll.
    QCOMPARE(scrolls, 1); // only the test's own jump to record 1
    QCOMPARE(form->gdItems->ActiveRow(), 0);
}

void TestGridFind::findAllListsHitsAndFollowsThem()
{
    Dataset& items = form->items;
    // This lies behind the last hit, so a list that holds all three hits shows that find all does
    // not start at the current record.
    items.SetRecNo(900);
    QList<int> recNos;
    QStringList texts;
    int grown = 0, top = 0, alignment = 0;
    bool hitsShown = false;
    int afterClick = 0;
    Message noHits;
    QString layouts;
    WithDialog([&](TGridFind_f* d) {
        top = d->plTop->height();
        ChooseField(d, QStringLiteral("NAME"));
        Type(d->edKeyStr, kSpecial);
        QTest::mouseClick(d->btFindAll, Qt::LeftButton);
        Dataset& hits = d->Hits();
        // Writes a field as name:type:size, so one string comparison covers the layout of both
        // in-memory tables.
        const auto layout = [](const Field* f) {
            return QStringLiteral("%1:%2:%3").arg(f->FieldName()).arg(int(f->DataType())).arg(f->Size());
        };
        layouts = layout(hits.Fields(0)) + u' ' + layout(hits.Fields(1)) + u' '
            + layout(d->NumberRow().FieldByName(QStringLiteral("F1")));
        for (hits.First(); !hits.Eof(); hits.Next()) {
            recNos << hits.FieldByName(QStringLiteral("RECNO"))->AsInteger();
            texts << hits.FieldByName(QStringLiteral("TXT"))->AsString();
        }
        // The loop left the hit table at its end; going back to the first hit gives the screenshot
        // and the click a known start.
        hits.First();
        grown = d->frameGeometry().height();
        hitsShown = d->gdHits->isVisible();
        alignment = d->gdHits->GridModel()->index(0, 1).data(Qt::TextAlignmentRole).toInt();
        SaveScreenshot(d, QStringLiteral("grid_find_hits"));

        DataGrid* g = d->gdHits;
        // Row 2 is the third hit, record 750. The rectangle is in viewport coordinates, so the
        // click has to go to the viewport and not to the grid. Clicking a hit is expected to move
        // the searched dataset to its record.
        const QRect cell = g->visualRect(g->GridModel()->index(2, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        afterClick = items.RecNo();

        Type(d->edKeyStr, QStringLiteral(u"沒有這個"));
        AnswerMessage(noHits);
        QTest::mouseClick(d->btFindAll, Qt::LeftButton);
    });
    ShowGridFind(*form->gdItems, nullptr);

    // The adapter gives the empty selects their declared types on SQLite.
    QCOMPARE(layouts,
             QStringLiteral("RECNO:%1:0 TXT:%2:80 F1:%3:0")
                 .arg(int(FieldType::Integer))
                 .arg(int(FieldType::WideString))
                 .arg(int(FieldType::Decimal)));
    QCOMPARE(recNos, (QList<int>{250, 500, 750}));
    QCOMPARE(texts,
             (QStringList{QStringLiteral(u"特殊 零件 250"), QStringLiteral(u"特殊 零件 500"),
                          QStringLiteral(u"特殊 零件 750")}));
    // With the hit list open the frame is 300 higher than the search bar; layoutIsKeptPerUser
    // expects only 80 without it.
    QCOMPARE(grown, top + 300);
    QVERIFY(hitsShown);
    QCOMPARE(alignment & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    QCOMPARE(afterClick, 750);
    QCOMPARE(noHits, NotFound());
    QCOMPARE(items.RecNo(), 750); // a search without hits leaves the record alone

    // Both in-memory tables come from the framework connection, as written.
    const QStringList statements = db->Statements();
    // The condition 1=2 is never true, so these selects return no rows and serve only for their
    // column layout. The texts are compared exactly: a change of even one space in the dialog's
    // SQL has to be made here too.
    QVERIFY(statements.contains(QStringLiteral("SELECT C30_1, F1 from PRT where 1=2")));
    QVERIFY(statements.contains(QStringLiteral(
        "SELECT CAST(NULL AS INT) AS RECNO , CAST(NULL AS NVARCHAR(80)) AS TXT from PRO where 1=2")));
}

void TestGridFind::fieldListAndPreselection()
{
    struct Seen {
        QStringList titles, names;
        QString selected, method;
        QWidget* editor = nullptr;
        bool editorVisible = false;
        int editorLeft = 0, methRight = 0, editorTop = 0, fieldTop = 0;
    };
    const auto look = [](TGridFind_f* d, Seen& s) {
        for (int i = 0; i < d->edField->count(); ++i) {
            s.titles << d->edField->itemText(i);
            s.names << d->edField->itemData(i).toString();
        }
        s.selected = d->edField->currentData().toString();
        s.method = d->edMeth->currentData().toString();
        s.editor = d->KeyEditor();
        // The second half fails when the text editor is still showing although another editor is
        // in use, or is hidden although it is the one in use.
        s.editorVisible = s.editor->isVisible() && d->edKeyStr->isVisible() == (s.editor == d->edKeyStr);
        s.editorLeft = s.editor->x();
        s.editorTop = s.editor->y();
        s.methRight = d->edMeth->geometry().right();
        s.fieldTop = d->edField->y();
    };

    Seen bySelected, byField;
    form->gdItems->SetSelectedField(QStringLiteral("QTY"));
    WithDialog([&](TGridFind_f* d) { look(d, bySelected); });
    ShowGridFind(*form->gdItems, nullptr);
    // QTY is still selected in the grid, so this shows that the field passed in goes before the
    // grid's own selection.
    WithDialog([&](TGridFind_f* d) { look(d, byField); });
    ShowGridFindForField(*form->gdItems, *form->items.FieldByName(QStringLiteral("DT")));

    QCOMPARE(bySelected.titles,
             (QStringList{QStringLiteral(u"序號"), QStringLiteral(u"代號"), QStringLiteral(u"名稱"),
                          QStringLiteral(u"數量"), QStringLiteral(u"金額"), QStringLiteral(u"日期"),
                          QStringLiteral(u"確認")}));
    QCOMPARE(bySelected.names, (QStringList{"N", "CODE", "NAME", "QTY", "AMT", "DT", "OK"}));
    QCOMPARE(bySelected.selected, QStringLiteral("QTY"));
    QCOMPARE(bySelected.method, QStringLiteral("="));
    QCOMPARE(bySelected.editor->objectName(), QStringLiteral("edKeyFloat"));
    QVERIFY(bySelected.editorVisible);
    // QRect::right() is the last pixel inside the box, so 1 gives the edge and 4 is the gap to the
    // editor.
    QCOMPARE(bySelected.editorLeft, bySelected.methRight + 1 + 4);
    QCOMPARE(bySelected.editorTop, bySelected.fieldTop);
    QCOMPARE(byField.selected, QStringLiteral("DT"));
    QCOMPARE(byField.editor->objectName(), QStringLiteral("edKeyDate"));
    QCOMPARE(byField.method, QStringLiteral("="));

    // From a menu item in a grid that selects whole rows: the field under the mouse.
    QString underMouse;
    // With whole rows selected, no single column is marked, so the field has to come from the
    // mouse position. Column 2 of the grid is NAME.
    form->gdItems->SetOptions(form->gdItems->Options() | dgRowSelect);
    const QRect cell = form->gdItems->visualRect(form->gdItems->GridModel()->index(1, 2));
    QCursor::setPos(form->gdItems->viewport()->mapToGlobal(cell.center()));
    // Where setting the cursor has no effect, no field lies under it and the last check could not
    // succeed. The checks above have passed by then.
    if (form->gdItems->FieldAt(form->gdItems->viewport()->mapFromGlobal(QCursor::pos())) == nullptr)
        QSKIP("this platform does not move the mouse");
    QAction menuItem(QStringLiteral(u"快速搜尋字串"));
    WithDialog([&](TGridFind_f* d) { underMouse = d->edField->currentData().toString(); });
    ShowGridFind(*form->gdItems, &menuItem);
    QCOMPARE(underMouse, QStringLiteral("NAME"));
}

void TestGridFind::unsearchableFieldIsSearchedAsText()
{
    Message unsearchable;
    QString method;
    bool textEditor = false;
    int found = 0;
    WithDialog([&](TGridFind_f* d) {
        // Has to be armed before the field is chosen, because the message opens during that change
        // and waits for an answer.
        AnswerMessage(unsearchable);
        ChooseField(d, QStringLiteral("OK"));
        method = d->edMeth->currentData().toString();
        textEditor = d->KeyEditor() == d->edKeyStr && d->edKeyStr->isVisible() && !d->edKeyFloat->isVisible();
        // "als" occurs in "False" but not in "True". Record 5 is odd and therefore true, so the
        // next hit downward is record 6.
        Type(d->edKeyStr, QStringLiteral("als"));
        form->items.SetRecNo(5);
        Press(d, Qt::Key_F3);
        found = form->items.RecNo();
    });
    ShowGridFind(*form->gdItems, nullptr);

    QCOMPARE(unsearchable,
             (Message{true,
                      QStringLiteral("E"),
                      QStringLiteral(u"無法搜尋該類型欄位"),
                      {ButtonRowFor(u'1')->caption}}));
    QCOMPARE(method, QStringLiteral("LA"));
    QVERIFY(textEditor);
    QCOMPARE(found, 6);
}

void TestGridFind::numberEditorMaskAndHistory()
{
    QStringList typed;
    QStringList history;
    QList<int> at;
    int hitCount = 0, alignment = 0;
    Message signOnly;
    WithDialog([&](TGridFind_f* d) {
        ChooseField(d, QStringLiteral("QTY"));
        // Expected from the keys: letters and the comma are dropped ("1,5" becomes "15"), the
        // whole part stops at 8 digits and the fraction at 6, and a leading minus is kept.
        for (const QString& text : {QStringLiteral("ab12"), QStringLiteral("123456789"),
                                    QStringLiteral("-1.1234567"), QStringLiteral("1,5")}) {
            Type(d->edKeyFloat, text);
            typed << d->edKeyFloat->currentText();
        }
        // The hits are rows whose N ends in 7 or 3: 7.5 finds row 7, 3.5 then goes on from there
        // to 13, and its repeat to 23.
        Type(d->edKeyFloat, QStringLiteral("7.5"));
        Press(d, Qt::Key_F3);
        at << form->items.RecNo();
        Type(d->edKeyFloat, QStringLiteral("3.5"));
        Press(d, Qt::Key_F3);
        at << form->items.RecNo();
        Press(d, Qt::Key_F3);
        at << form->items.RecNo();
        // The newest key comes first, and a key searched twice is listed once. The four texts
        // typed earlier are missing because no search was made with them.
        history = d->edKeyFloat->Items();
        Type(d->edKeyFloat, QStringLiteral("-")); // a sign alone is no number yet
        AnswerMessage(signOnly);
        Press(d, Qt::Key_F3);

        ChooseField(d, QStringLiteral("N"));
        ChooseMethod(d, QStringLiteral(">"));
        // Greater than 995 leaves 996 to 1000, five hits.
        Type(d->edKeyFloat, QStringLiteral("995"));
        QTest::mouseClick(d->btFindAll, Qt::LeftButton);
        hitCount = d->Hits().RecordCount();
        // Hits of a number field are aligned right; findAllListsHitsAndFollowsThem checks the left
        // alignment of text.
        alignment = d->gdHits->GridModel()->index(0, 1).data(Qt::TextAlignmentRole).toInt();
    });
    ShowGridFind(*form->gdItems, nullptr);

    QCOMPARE(typed, (QStringList{"12", "12345678", "-1.123456", "15"}));
    QCOMPARE(at, (QList<int>{7, 13, 23}));
    QCOMPARE(history, (QStringList{"3.5", "7.5"}));
    QCOMPARE(signOnly, NotFound());
    QCOMPARE(hitCount, 5);
    QCOMPARE(alignment & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
}

// January 5 is first found in row 4. Emptying the editor then gives no date to search for, which
// has to end in the not-found message rather than match something.
void TestGridFind::dateKey()
{
    int found = 0;
    Message empty;
    WithDialog([&](TGridFind_f* d) {
        ChooseField(d, QStringLiteral("DT"));
        d->edKeyDate->setFocus();
        TypeInto(d->edKeyDate, QStringLiteral("2026/01/05"));
        Press(d, Qt::Key_Return);
        found = form->items.RecNo();
        d->edKeyDate->setFocus();
        d->edKeyDate->selectAll();
        QTest::keyClick(d->edKeyDate, Qt::Key_Delete);
        AnswerMessage(empty);
        Press(d, Qt::Key_F3);
    });
    ShowGridFind(*form->gdItems, nullptr);
    QCOMPARE(found, 4);
    QCOMPARE(empty, NotFound());
}

void TestGridFind::hitTextsAreCutTo80()
{
    const QString surrogate = QStringLiteral(u"\U00020000"); // one character, two UTF-16 units
    QCOMPARE(TGridFind_f::HitText(QString(80, u'a')), QString(80, u'a'));
    QCOMPARE(TGridFind_f::HitText(QString(81, u'a')), QString(80, u'a'));
    // The pair would fill units 80 and 81. Cutting at 80 would leave half a character, so the
    // whole pair is dropped and 79 units remain.
    QCOMPARE(TGridFind_f::HitText(QString(79, u'a') + surrogate + u'b'), QString(79, u'a'));
    // Here the pair ends exactly at unit 80 and is kept.
    QCOMPARE(TGridFind_f::HitText(QString(78, u'a') + surrogate + u'b'), QString(78, u'a') + surrogate);

    // Two plus 98 characters make 100, more than the 80 that the hit table's TXT field holds,
    // while the start still matches the search key.
    const QString longName = kSpecial + QString(98, u'長');
    db->Exec(QStringLiteral("update GF_ITEM set NAME=N'%1' where N=500").arg(longName));
    // The form works on records loaded earlier, so they have to be read again to contain the
    // update.
    form->items.Close();
    LoadItems(*db, form->items);
    QString text;
    WithDialog([&](TGridFind_f* d) {
        ChooseField(d, QStringLiteral("NAME"));
        Type(d->edKeyStr, kSpecial);
        QTest::mouseClick(d->btFindAll, Qt::LeftButton);
        // The hits come in record order, 250, 500 and 750, so the changed row is the second one.
        d->Hits().SetRecNo(2);
        text = d->Hits().FieldByName(QStringLiteral("TXT"))->AsString();
    });
    ShowGridFind(*form->gdItems, nullptr);
    QCOMPARE(text, longName.left(80));
}

void TestGridFind::closedDatasetDoesNotOpen()
{
    bool opened = false;
    // No window is expected. One that did open would be noted and closed, so that the calls below
    // still return.
    WhenModalShown([&opened](QWidget* w) {
        opened = true;
        w->close();
    });
    form->items.Close();
    QVERIFY(!ShowGridFind(*form->gdItems, nullptr));
    // A grid without any data source has to be refused as well.
    DataGrid loose;
    QVERIFY(!ShowGridFind(loose, nullptr));
    QTest::qWait(100);
    QVERIFY(!opened);
}

void TestGridFind::ctrlFInGridOpensItAndEnterMovesOn()
{
    InstallFormHooks();
    InstallGridFind();
    form->items.SetRecNo(2);
    form->gdItems->SetSelectedField(QStringLiteral("CODE"));
    form->gdItems->setFocus();
    QString opened, afterEnter, afterEnterOnMethod;
    int found = 0;
    WithDialog([&](TGridFind_f* d) {
        opened = d->edField->currentData().toString();
        d->edField->setFocus();
        Press(d, Qt::Key_Return); // the field list hands on to the comparison list
        afterEnter = QApplication::focusWidget()->objectName();
        ChooseMethod(d, QStringLiteral("="));
        // Sets the text without key events and without moving the focus, so the search is started
        // by Enter in the comparison list alone.
        d->edKeyStr->setEditText(QStringLiteral("C0010"));
        d->edMeth->setFocus();
        Press(d, Qt::Key_Return); // Enter in the comparison list searches
        afterEnterOnMethod = QApplication::focusWidget()->objectName();
        found = form->items.RecNo();
    });
    // The key click returns only once the dialog it opens has been closed, so the recorded values
    // are complete afterwards.
    QTest::keyClick(form->gdItems, Qt::Key_F, Qt::ControlModifier);
    // The hook is global and would otherwise stay in place for the tests that follow.
    ShowGridFindHook = nullptr;

    QCOMPARE(opened, QStringLiteral("CODE"));
    QCOMPARE(afterEnter, QStringLiteral("edMeth"));
    QCOMPARE(afterEnterOnMethod, QStringLiteral("btFindNext"));
    QCOMPARE(found, 10);
}

void TestGridFind::layoutIsKeptPerUser()
{
    CompCode = QStringLiteral("001");
    UserNo = 1;
    PrgId = QStringLiteral("A81");
    ResetLayoutOptions();
    // A fixed work area keeps the stored position independent of the screen the test runs on.
    SetWorkAreaOverride(QRect(0, 0, 1600, 1200));
    // A failed check returns early, so the globals are reset by a guard rather than at the end of
    // the function.
    const auto restore = qScopeGuard([] {
        SetWorkAreaOverride(QRect());
        ResetLayoutOptions();
        CompCode.clear();
        UserNo = 0;
        PrgId.clear();
    });

    int top = 0;
    WithDialog([&](TGridFind_f* d) {
        d->SetBounds(120, 90, 660, 400);
        top = d->plTop->height();
    });
    ShowGridFind(*form->gdItems, nullptr);
    QRect reopened;
    WithDialog([&](TGridFind_f* d) { reopened = d->frameGeometry(); });
    ShowGridFind(*form->gdItems, nullptr);

    // PRG_F is empty although PrgId is A81: the layout belongs to the company and user, not to the
    // program from which the dialog was opened.
    QCOMPARE(
        db->Column(QStringLiteral("select FNAM_F from SET_F where COMP_F=N'001' and PRG_F='' and USER_F=1")),
        QStringList(QStringLiteral("GridFind_f")));
    QCOMPARE(reopened.topLeft(), QPoint(120, 90));
    QCOMPARE(reopened.width(), 660);
    QCOMPARE(reopened.height(), top + 80); // the search bar alone, whatever was stored
}

void TestGridFind::longFindAllShowsProgress()
{
    Dataset& items = form->items;
    items.Close();
    int n = 0;
    // The records are generated without the database. The callback fills one row per call and ends
    // the load by returning false; every thousandth row holds the key, which makes 10 hits in
    // 10000.
    items.Load(
        {{QStringLiteral("N"), FieldType::Integer, 0}, {QStringLiteral("NAME"), FieldType::WideString, 20}},
        [&n](QVariantList& row) {
            if (n >= 10000)
                return false;
            ++n;
            row = {n, n % 1000 == 0 ? kSpecial : QStringLiteral(u"品名")};
            return true;
        });
    // With no delay, progress shows however fast the machine is. The value is static, so the guard
    // puts 300 back even when a check fails.
    TGridFind_f::ProgressDelayMs = 0;
    const auto restore = qScopeGuard([] { TGridFind_f::ProgressDelayMs = 300; });

    QStringList texts;
    bool waitCursor = false, cursorBack = false;
    QString textAfter;
    int hits = 0;
    WithDialog([&](TGridFind_f* d) {
        ChooseField(d, QStringLiteral("NAME"));
        Type(d->edKeyStr, kSpecial);
        // Runs while find all lets the window repaint.
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            texts << d->sbMsg->Text(0);
            // Once seen, the wait cursor stays noted, since a later tick may find it gone already.
            waitCursor = waitCursor
                || (QApplication::overrideCursor()
                    && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        });
        watch.start();
        QTest::mouseClick(d->btFindAll, Qt::LeftButton);
        watch.stop();
        // Read right after the click returns: an override cursor left behind would stay for the
        // whole application.
        cursorBack = QApplication::overrideCursor() == nullptr;
        textAfter = d->sbMsg->Text(0);
        hits = d->Hits().RecordCount();
    });
    ShowGridFind(*form->gdItems, nullptr);

    QCOMPARE(hits, 10);
    QVERIFY(waitCursor);
    QVERIFY(cursorBack);
    // Progress appears at multiples of 4096 records and the percentage is cut, not rounded: 4096
    // of 10000 is 40.96 and shows as 40, and 8192 is 81.92 and shows as 81.
    QVERIFY2(texts.contains(QStringLiteral(u"搜尋中... 4096 / 10000 筆 (40%)")),
             qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral(u"搜尋中... 8192 / 10000 筆 (81%)")));
    QCOMPARE(textAfter, QString());
}

QTEST_MAIN(TestGridFind)
#include "tst_grid_find.moc"
