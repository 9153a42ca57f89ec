// Records applied to a real form: tab stops and text colours of edit controls, descriptions in
// hints, whole-grid colours, column tab stops, next-row columns, field colours drawn in cells,
// and data entry in the grid with next-row and previous-value columns. Then the description
// of the focused control or column with its status-panel colour.
#include "framework/input_settings/form_imm.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_hint.h"

#include "imm_form.h"
#include "screenshot.h"

#include <QLabel>
#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {
bool TabStop(QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

void Key(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QCoreApplication::processEvents();
}

// One key at a time: the first opens the cell editor, which then has the focus.
void Type(const QString& text)
{
    for (QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
    }
}
} // namespace

class TestImmApply : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tabStopOfControls_data();
    void tabStopOfControls();
    void textColourOnlyOnEditControls();
    void descriptionKeepsTheShortHint_data();
    void descriptionKeepsTheShortHint();
    void wholeGridRecordColoursTheGrid();
    void columnRecords();
    void nextRowColumnsAreWholeNames();
    void missingFieldLeavesTheColumnAlone();
    void gridTabStopsFromTheRecords();
    void entryWithNextRowAndPreviousValue();
    void focusedDescriptionAndItsColour();
    void customEditOfAColumn();

private:
    std::unique_ptr<test::ImmForm> form_;
    TKXFormImm* imm_ = nullptr;
};

void TestImmApply::init()
{
    form_ = std::make_unique<test::ImmForm>();
    imm_ = FindFormImm(form_.get());
}

void TestImmApply::cleanup()
{
    imm_ = nullptr;
    form_.reset();
}

void TestImmApply::tabStopOfControls_data()
{
    QTest::addColumn<QString>("tabStop");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("empty leaves on") << QString() << true << true;
    QTest::newRow("0 leaves on") << u"0"_s << true << true;
    QTest::newRow("0 leaves off") << u"0"_s << false << false;
    QTest::newRow("1 turns on") << u"1"_s << false << true;
    QTest::newRow("2 turns off") << u"2"_s << true << false;
    QTest::newRow("other value turns off") << u"3"_s << true << false;
}

void TestImmApply::tabStopOfControls()
{
    QFETCH(QString, tabStop);
    QFETCH(bool, before);
    QFETCH(bool, after);
    for (QWidget* w : std::initializer_list<QWidget*>{form_->edCode, form_->ckFlag}) {
        w->setFocusPolicy(before ? Qt::StrongFocus : Qt::ClickFocus);
        TKXControlIMM* r = imm_->GetControlIMM(w->objectName(), true);
        r->TabStop = tabStop;
        imm_->SetControl(r, w);
        QCOMPARE(TabStop(w), after);
        // Clicking still focuses it: only the tab key is affected.
        QVERIFY(w->focusPolicy() & Qt::ClickFocus);
    }
}

void TestImmApply::textColourOnlyOnEditControls()
{
    const QColor checkText = form_->ckFlag->palette().color(QPalette::Text);
    for (QWidget* w : std::initializer_list<QWidget*>{form_->edCode, form_->edName, form_->ckFlag}) {
        TKXControlIMM* r = imm_->GetControlIMM(w->objectName(), true);
        r->FontColor = 0x0000FF; // red
        imm_->SetControl(r, w);
    }
    QCOMPARE(form_->edCode->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(form_->edName->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(form_->ckFlag->palette().color(QPalette::Text), checkText);
    QVERIFY(IsEditControl(form_->edName));
    QVERIFY(!IsEditControl(form_->ckFlag));
    QVERIFY(!IsEditControl(form_->gdItems));
    // clNone leaves the colour as it is.
    TKXControlIMM* r = imm_->GetControlIMM(u"edCode"_s, false);
    r->FontColor = clNone;
    imm_->SetControl(r, form_->edCode);
    QCOMPARE(form_->edCode->palette().color(QPalette::Text), QColor(Qt::red));
    // Nothing to apply to, or nothing to apply: no effect, no crash.
    imm_->SetControl(nullptr, form_->edCode);
    imm_->SetControl(r, nullptr);
}

void TestImmApply::descriptionKeepsTheShortHint_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("longHint");
    QTest::addColumn<QString>("result");
    QTest::newRow("short and old description") << u"代號|舊說明"_s << u"新說明"_s << u"代號|新說明"_s;
    QTest::newRow("no bar") << u"代號"_s << u"新說明"_s << u"代號|新說明"_s;
    QTest::newRow("no hint") << QString() << u"新說明"_s << u"|新說明"_s;
    QTest::newRow("two bars") << u"a|b|c"_s << u"新"_s << u"a|新"_s;
    QTest::newRow("empty description keeps the hint") << u"代號|舊說明"_s << QString() << u"代號|舊說明"_s;
}

void TestImmApply::descriptionKeepsTheShortHint()
{
    QFETCH(QString, hint);
    QFETCH(QString, longHint);
    QFETCH(QString, result);
    SetControlHint(form_->edCode, hint);
    TKXControlIMM* r = imm_->GetControlIMM(u"edCode"_s, true);
    r->LongHint = longHint;
    imm_->SetControl(r, form_->edCode);
    QCOMPARE(ControlHint(form_->edCode), result);
    QCOMPARE(form_->edCode->toolTip(), GetShortHint(result));
    QCOMPARE(form_->edCode->statusTip(), result.contains(u'|') ? GetLongHint(result) : QString());
}

void TestImmApply::wholeGridRecordColoursTheGrid()
{
    DataGrid* g = form_->gdItems;
    const int altBefore = g->AlternatingRowColor();
    TKXControlIMM* r = imm_->GetControlIMM(u"gdItems"_s, true);
    r->FontColor = 0xFF0000; // blue title text
    r->Color1 = 0x00FFFF; // yellow titles
    r->TabStop = u"2"_s;
    r->LongHint = u"明細"_s;
    imm_->SetControl(r, g);
    QCOMPARE(g->TitleFontColor(), 0xFF0000);
    QCOMPARE(g->TitleColor(), 0x00FFFF);
    QCOMPARE(g->AlternatingRowColor(), altBefore); // Color2 not set
    // A whole-grid record touches neither the grid's tab stop, its columns nor its hint.
    QVERIFY(TabStop(g));
    for (int c = 0; c < g->ColumnCount(); ++c)
        QVERIFY(g->ColumnTabStop(c));
    QVERIFY(ControlHint(g).isEmpty());
    r->Color2 = 0xF0F0F0;
    imm_->SetControl(r, g);
    QCOMPARE(g->AlternatingRowColor(), 0xF0F0F0);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    test::SaveScreenshot(form_.get(), u"input_settings_grid_colours"_s);
}

void TestImmApply::columnRecords()
{
    DataGrid* g = form_->gdItems;
    Field* qty = form_->items.FieldByName(u"QTY"_s);
    TKXControlIMM* r = imm_->GetControlIMM(u"gdItems.QTY"_s, true);
    r->TabStop = u"2"_s;
    r->NextRow = true;
    r->FontColor = 0x0000FF;
    r->DefGetPrev = true;
    imm_->SetGridColumn(r, g, u"QTY"_s);
    imm_->SetGridColumn(r, g, u"QTY"_s); // twice: the column is listed once
    QVERIFY(!g->FieldTabStop(u"QTY"_s));
    QCOMPARE(g->NextRowFieldName(), u"QTY;"_s);
    QCOMPARE(qty->FontColor(), 0x0000FF);
    QVERIFY(qty->DefGetPrev());
    // The grid draws the column's cells in the field's colour, the others as before.
    const int column = g->ColumnOfField(u"QTY"_s);
    QCOMPARE(g->model()->index(0, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!g->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>().isValid());

    r->TabStop = u"1"_s;
    r->NextRow = false;
    r->FontColor = clNone;
    r->DefGetPrev = false;
    imm_->SetGridColumn(r, g, u"QTY"_s);
    QVERIFY(g->FieldTabStop(u"QTY"_s));
    QVERIFY(g->NextRowFieldName().isEmpty());
    QCOMPARE(qty->FontColor(), clNone);
    QVERIFY(!qty->DefGetPrev());
    QVERIFY(!g->model()->index(0, column).data(Qt::ForegroundRole).value<QColor>().isValid());

    // "0" leaves the column's tab stop as the form set it.
    g->SetFieldTabStop(u"QTY"_s, false);
    r->TabStop = u"0"_s;
    imm_->SetGridColumn(r, g, u"QTY"_s);
    QVERIFY(!g->FieldTabStop(u"QTY"_s));
}

void TestImmApply::nextRowColumnsAreWholeNames()
{
    DataGrid* g = form_->gdItems;
    g->SetNextRowFieldName(u"UQTY;NAME;"_s);
    TKXControlIMM* r = imm_->GetControlIMM(u"gdItems.QTY"_s, true);
    r->NextRow = true;
    imm_->SetGridColumn(r, g, u"QTY"_s);
    QCOMPARE(g->NextRowFieldName(), u"UQTY;NAME;QTY;"_s);
    QVERIFY(g->IsNextRowField(u"QTY"_s));
    r->NextRow = false;
    imm_->SetGridColumn(r, g, u"QTY"_s);
    QCOMPARE(g->NextRowFieldName(), u"UQTY;NAME;"_s); // the other name containing it stays
    r = imm_->GetControlIMM(u"gdItems.NAME"_s, true);
    imm_->SetGridColumn(r, g, u"NAME"_s);
    QCOMPARE(g->NextRowFieldName(), u"UQTY;"_s);
}

void TestImmApply::missingFieldLeavesTheColumnAlone()
{
    DataGrid* g = form_->gdItems;
    g->SetNextRowFieldName(u"QTY;"_s);
    TKXControlIMM* r = imm_->GetControlIMM(u"gdItems.GONE"_s, true);
    r->TabStop = u"2"_s;
    r->NextRow = true;
    imm_->SetGridColumn(r, g, u"GONE"_s);
    QCOMPARE(g->NextRowFieldName(), u"QTY;"_s);
    for (int c = 0; c < g->ColumnCount(); ++c)
        QVERIFY(g->ColumnTabStop(c));
    imm_->SetGridColumn(r, nullptr, u"GONE"_s);
    imm_->SetGridColumn(nullptr, g, u"QTY"_s);
    QCOMPARE(g->NextRowFieldName(), u"QTY;"_s);
}

void TestImmApply::gridTabStopsFromTheRecords()
{
    DataGrid* g = form_->gdItems;
    imm_->GetControlIMM(u"gdItems.NAME"_s, true)->TabStop = u"2"_s;
    imm_->GetControlIMM(u"gdItems.QTY"_s, true)->TabStop = u"0"_s;
    imm_->GetControlIMM(u"gdOther.CODE"_s, true)->TabStop = u"2"_s;
    imm_->GetControlIMM(u"gdItems"_s, true)->TabStop = u"2"_s;
    g->SetFieldTabStop(u"QTY"_s, false);
    // The columns are rebuilt (as a stored layout does) with every tab stop back on.
    g->SetSelected({u"CODE\t8\t代號"_s, u"NAME\t12\t品名"_s, u"QTY\t6\t數量"_s, u"PRICE\t8\t單價"_s});
    g->SetFieldTabStop(u"NAME"_s, true);
    SetGridTabStop(imm_, g);
    QVERIFY(g->FieldTabStop(u"CODE"_s));
    QVERIFY(!g->FieldTabStop(u"NAME"_s));
    QVERIFY(!g->FieldTabStop(u"QTY"_s)); // "0": as the form left it
    QVERIFY(g->FieldTabStop(u"PRICE"_s));
    SetGridTabStop(nullptr, g);
}

void TestImmApply::entryWithNextRowAndPreviousValue()
{
    // CODE, NAME, QTY; PRICE is the form's own control. After QTY entry goes on in the next
    // row, and a new row starts with the price of the row above.
    SetImmOfString(form_.get(),
                   u"gdItems.QTY\t0\t0\t536870911\t1\t\t536870911\t0\t536870911\t536870911\r\n"
                   u"gdItems.PRICE\t0\t0\t536870911\t0\t\t536870911\t1\t536870911\t536870911"_s);
    DataGrid* g = form_->gdItems;
    Dataset& ds = form_->items;
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    g->setFocus();
    g->SetSelectedField(u"CODE"_s);
    ds.Last();
    Key(Qt::Key_Tab); // NAME
    Key(Qt::Key_Tab); // QTY
    QCOMPARE(g->SelectedField()->FieldName(), u"QTY"_s);
    Key(Qt::Key_Tab); // past the next-row column on the last row: a new row
    QCOMPARE(ds.State(), DatasetState::Insert);
    QCOMPARE(ds.RecNo(), 3);
    QCOMPARE(g->SelectedField()->FieldName(), u"CODE"_s);
    QCOMPARE(ds.FieldByName(u"PRICE"_s)->AsFloat(), 2.5);
    QVERIFY(ds.FieldByName(u"QTY"_s)->IsNull());
    Type(u"P003"_s);
    Key(Qt::Key_Tab);
    Type(u"N3"_s);
    Key(Qt::Key_Tab);
    Type(u"30"_s);
    Key(Qt::Key_Tab);
    // Row 3 is posted and the next new row follows it, again with the price above.
    QCOMPARE(ds.State(), DatasetState::Insert);
    QCOMPARE(ds.RecNo(), 4);
    QCOMPARE(ds.FieldByName(u"PRICE"_s)->AsFloat(), 2.5);
    ds.Cancel();
    QCOMPARE(ds.RecordCount(), 3);
    ds.SetRecNo(3);
    QCOMPARE(ds.FieldByName(u"CODE"_s)->AsString(), u"P003"_s);
    QCOMPARE(ds.FieldByName(u"QTY"_s)->AsInteger(), 30);
    QCOMPARE(ds.FieldByName(u"PRICE"_s)->AsFloat(), 2.5);

    // Without the next-row record Tab walks on to PRICE.
    SetImmOfString(form_.get(), u"gdItems.QTY\t0\t0\t536870911\t0\t"_s);
    ds.First();
    g->SetSelectedField(u"QTY"_s);
    Key(Qt::Key_Tab);
    QCOMPARE(ds.RecNo(), 1);
    QCOMPARE(g->SelectedField()->FieldName(), u"PRICE"_s);
}

void TestImmApply::focusedDescriptionAndItsColour()
{
    QLabel* panel = imm_->MsgObject();
    QVERIFY(panel);
    const int normal = imm_->DefaultLongColor;
    TKXControlIMM* r = imm_->GetControlIMM(u"edCode"_s, true);
    r->LongHint = u"客戶代號"_s;
    r->LongColor = 0x0000FF;
    SetControlHint(form_->edCode, u"代號"_s);

    imm_->SetControlLongHint(); // nothing focused, no record
    QVERIFY(!imm_->bIsChangLongColor);

    imm_->xAtControl = form_->edCode;
    imm_->xAtControlIMM = r;
    imm_->SetControlLongHint();
    QVERIFY(imm_->bIsChangLongColor);
    QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(ControlHint(form_->edCode), u"代號|客戶代號"_s);
    QVERIFY(normal != 0x0000FF);

    // A record without a description colour leaves the panel as it is.
    imm_->bIsChangLongColor = false;
    TKXControlIMM* name = imm_->GetControlIMM(u"edName"_s, true);
    name->LongHint = u"名稱"_s;
    imm_->xAtControl = form_->edName;
    imm_->xAtControlIMM = name;
    imm_->SetControlLongHint();
    QVERIFY(!imm_->bIsChangLongColor);
    QCOMPARE(ControlHint(form_->edName), u"|名稱"_s);
}

void TestImmApply::customEditOfAColumn()
{
    DataGrid* g = form_->gdItems;
    QCOMPARE(FindGridCustomEdit(g, u"PRICE"_s), form_->edPrice);
    QCOMPARE(FindGridCustomEdit(g, u"price"_s), form_->edPrice);
    QVERIFY(!FindGridCustomEdit(g, u"QTY"_s));
    QVERIFY(!FindGridCustomEdit(nullptr, u"PRICE"_s));
    // Only the entry of the field itself counts, not one whose name ends the same way.
    g->SetControlType({u"UPRICE;CustomEdit;edCode"_s, u"NAME;CustomEdit;edMissing"_s});
    QVERIFY(!FindGridCustomEdit(g, u"PRICE"_s));
    QVERIFY(!FindGridCustomEdit(g, u"NAME"_s));
    g->SetControlType({u"PRICE;CustomEdit;edPrice"_s});

    // The focused column's description reaches the grid and the control it edits with.
    TKXControlIMM* r = imm_->GetControlIMM(u"gdItems.PRICE"_s, true);
    r->LongHint = u"含稅單價"_s;
    SetControlHint(g, u"明細|舊"_s);
    imm_->xAtGrid = g;
    imm_->xAtControl = g;
    imm_->xAtControlIMM = r;
    g->SetSelectedField(u"PRICE"_s);
    imm_->SetControlLongHint();
    QCOMPARE(ControlHint(g), u"明細|含稅單價"_s);
    QCOMPARE(ControlHint(form_->edPrice), u"明細|含稅單價"_s);
}

QTEST_MAIN(TestImmApply)
#include "tst_imm_apply.moc"
