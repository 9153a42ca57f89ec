// The control settings dialog driven as a user would, on a real demo database file: what it
// shows for an edit control and for each kind of grid column, what 確定 stores and applies, the
// colour buttons through the colour dialog, the symbol page from table KXB, the layout reset,
// and the message handler it puts in place of the application's while it is up.
#include "framework/core/form_hooks.h"
#include "framework/core/session.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/input_settings/color_button.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/owner_drawn_tabs.h"
#include "framework/input_settings/set_imm_dialog.h"
#include "framework/input_settings/symbol_grid.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_hint.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include "../core/framework_db_fixture.h"
#include "../dialogs/session_for.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

using namespace kx;
using namespace kx::test;

namespace {

const QColor kPanelText(0x00, 0x80, 0x00);

// A form as the framework's forms are: a status bar whose third panel shows descriptions, an
// edit with a hint and a description, a memo without either, and a grid of every column kind.
class SampleForm : public Form {
public:
    SampleForm()
    {
        setObjectName(QStringLiteral("Sample_f"));
        resize(520, 320);
        StatusBar* bar = EnsureStatusBar();
        for (int i = 0; i < 3; ++i)
            bar->AddPanel(120, Qt::AlignLeft);
        QPalette p = bar->Panel(2)->palette();
        p.setColor(QPalette::WindowText, kPanelText);
        bar->Panel(2)->setPalette(p);

        edName = Own(QStringLiteral("edName"), new QLineEdit(this));
        edName->setGeometry(10, 10, 200, 24);
        edName->setToolTip(QStringLiteral(u"名稱"));
        edName->setStatusTip(QStringLiteral(u"客戶名稱"));
        QPalette red = edName->palette();
        red.setColor(QPalette::Text, Qt::darkRed);
        edName->setPalette(red);
        edMemo = Own(QStringLiteral("edMemo"), new QPlainTextEdit(this));
        edMemo->setGeometry(220, 10, 200, 60);

        dsItems.AddField(QStringLiteral("QTY"), FieldType::Integer);
        dsItems.AddField(QStringLiteral("NAME"), FieldType::WideString, 20);
        dsItems.AddField(QStringLiteral("NOTE"), FieldType::WideString, 20);
        dsItems.AddCalcField(QStringLiteral("CALC"), FieldType::WideString, 10);
        dsItems.CreateDataSet();
        dsItems.AppendRecord({1, QStringLiteral(u"螺絲"), QStringLiteral("a")});
        dsItems.AppendRecord({2, QStringLiteral(u"螺帽"), QStringLiteral("b")});
        dsItems.FieldByName(QStringLiteral("NAME"))->SetReadOnly(true);
        srcItems.SetDataSet(&dsItems);
        gdItems = Own(QStringLiteral("gdItems"), new DataGrid(this));
        gdItems->setGeometry(10, 80, 480, 180);
        gdItems->SetSelected({QStringLiteral(u"QTY\t6\t數量"), QStringLiteral(u"NAME\t10\t品名"),
                              QStringLiteral(u"NOTE\t10\t備註\tT"), QStringLiteral(u"CALC\t6\t計算")});
        gdItems->SetDataSource(&srcItems);
        imm = FindFormImm(this);
    }

    // As the message hook leaves the tracking when a control has the focus.
    void FocusOn(QWidget* control)
    {
        imm->xAtControl = control;
        imm->xAtGrid = nullptr;
        imm->cAtGridFieldName.clear();
        imm->cAtControlID = control->objectName();
    }
    // ... and when a grid column has it.
    void FocusOnColumn(const QString& field)
    {
        gdItems->SetSelectedField(field);
        imm->xAtControl = gdItems;
        imm->xAtGrid = gdItems;
        imm->cAtGridFieldName = field;
        imm->cAtControlID = QStringLiteral("gdItems.") + field;
    }

    QLineEdit* edName;
    QPlainTextEdit* edMemo;
    DataGrid* gdItems;
    Dataset dsItems;
    DataSource srcItems;
    TKXFormImm* imm;
};

// Runs steps on the settings dialog once it is up, then RunSetIMM's answer. The steps must end
// the dialog; one still open after 30 s is cancelled, so a failing test cannot hang (a loaded
// machine needs more than a few seconds).
bool Run(SampleForm& form, std::function<void(TSetIMM_f&)> steps)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TSetIMM_f*>(w) != nullptr; },
                           [steps = std::move(steps)](QWidget* w) {
                               auto* d = qobject_cast<TSetIMM_f*>(w);
                               auto* guard = new QTimer(d);
                               guard->setSingleShot(true);
                               QObject::connect(guard, &QTimer::timeout, d, [d] { d->done(mrCancel); });
                               QObject::connect(d, &QDialog::finished, guard, &QObject::deleteLater);
                               guard->start(30000);
                               d->activateWindow();
                               steps(*d);
                           });
    return RunSetIMM(&form, form.imm);
}

// Answers the colour dialog that the next click opens: picks color, or cancels when invalid.
// title, when given, gets the dialog's caption.
void WhenColorDialog(const QColor& color, QString* title = nullptr)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<QColorDialog*>(w) != nullptr; },
                           [color, title](QWidget* w) {
                               auto* dialog = qobject_cast<QColorDialog*>(w);
                               if (title)
                                   *title = dialog->windowTitle();
                               if (!color.isValid()) {
                                   dialog->reject();
                                   return;
                               }
                               dialog->setCurrentColor(color);
                               dialog->accept();
                           });
}

// Answers the message dialog that opens over the settings dialog with its one button.
void WhenMessageOverDialog(ShownMessage& seen)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TMsg_f*>(w) != nullptr; },
                           [&seen](QWidget* w) {
                               auto* d = qobject_cast<TMsg_f*>(w);
                               seen.shown = true;
                               seen.msg1 = d->lbMsg1->text();
                               QPushButton* ok = nullptr;
                               for (int i = 1; i <= 3; ++i) {
                                   if (!d->Button(i)->isVisible())
                                       continue;
                                   seen.buttons << d->Button(i)->text();
                                   ok = d->Button(i);
                               }
                               if (ok)
                                   QTest::mouseClick(ok, Qt::LeftButton);
                               else
                                   d->done(-99);
                           });
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void ShowSymbols(TSetIMM_f& d) { d.pc1->setCurrentWidget(d.ts2); }

QPoint CellCentre(SymbolGrid* grid, int column, int row)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

} // namespace

class SetIMMDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        db = std::make_unique<DemoDb>();
        session = std::make_unique<SessionFor>(QStringLiteral("001"), QStringLiteral("TSTIMM"), 1);
        DlgResult.clear();
        form = std::make_unique<SampleForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The dialog is kept between showings and remembers its page: each test starts on ts1.
        SetIMM_f().pc1->setCurrentWidget(SetIMM_f().ts1);
    }
    void cleanup()
    {
        CancelModalActions();
        form.reset();
        session.reset();
        db.reset();
    }

    // On a plain edit: the defaults, the control's own description and text colour, the grid
    // check boxes off; what the user sets lands in the control's record.
    void editControlSettings()
    {
        form->FocusOn(form->edName);
        QVariantList seen;
        const bool chosen = Run(*form, [&seen](TSetIMM_f& d) {
            seen << d.isVisible() << d.windowTitle() << d.edIMM->currentText() << d.edTabStop->currentText()
                 << d.ckNextRow->isEnabled() << d.ckDefGetPrev->isEnabled() << d.edLongHint->text()
                 << d.edID->text() << d.edID->isVisible() << d.rbFontColorDef->isChecked()
                 << d.btFontColor->Color() << d.btLongColor->Color()
                 << d.edLongHint->palette().color(QPalette::Text);
            SaveScreenshot(&d, QStringLiteral("set_imm_dialog_settings"));
            d.edIMM->setCurrentIndex(d.edIMM->findText(QStringLiteral(u"中文")));
            d.edTabStop->setCurrentIndex(d.edTabStop->findText(QStringLiteral(u"略過")));
            d.edLongHint->setFocus();
            d.edLongHint->selectAll();
            QTest::keyClicks(d.edLongHint, QStringLiteral("Customer name"));
            Click(d.btPost);
        });
        QVERIFY(chosen);
        QCOMPARE(DlgResult, (QVariantList{1, QString()}));
        const QVariantList expected{true,
                                    QStringLiteral(u"欄位參數作業"),
                                    QStringLiteral(u"不變更"),
                                    QStringLiteral(u"預設"),
                                    false,
                                    false,
                                    QStringLiteral(u"客戶名稱"),
                                    QStringLiteral("edName"),
                                    false,
                                    true,
                                    ColorToValue(QColor(Qt::darkRed)),
                                    ColorToValue(kPanelText),
                                    kPanelText};
        QCOMPARE(seen, expected);
        TKXControlIMM* record = form->imm->GetControlIMM(QStringLiteral("edName"), false);
        QVERIFY(record);
        QCOMPARE(form->imm->xAtControlIMM, record);
        QCOMPARE(record->IMM, QStringLiteral("1"));
        QCOMPARE(record->TabStop, QStringLiteral("2"));
        QCOMPARE(record->LongHint, QStringLiteral("Customer name"));
        QCOMPARE(record->FontColor, clNone);
        QCOMPARE(record->LongColor, clNone);
        QVERIFY(!record->NextRow && !record->DefGetPrev);
        QVERIFY(form->imm->IMM_Enabled());
        // Applied at once: the short hint kept before the new description, the tab key skips it.
        QCOMPARE(ControlHint(form->edName), QStringLiteral(u"名稱|Customer name"));
        QVERIFY(!(form->edName->focusPolicy() & Qt::TabFocus));
    }

    // Which grid check boxes a column allows: a read-only column or field, or a calculated
    // field, takes no previous value; next-row entry is offered on every column.
    void gridCheckBoxes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("defGetPrev");
        QTest::newRow("data field") << "QTY" << true;
        QTest::newRow("read-only field") << "NAME" << false;
        QTest::newRow("read-only column") << "NOTE" << false;
        QTest::newRow("calculated field") << "CALC" << false;
    }
    void gridCheckBoxes()
    {
        QFETCH(QString, field);
        QFETCH(bool, defGetPrev);
        form->FocusOnColumn(field);
        bool nextRowEnabled = false, prevEnabled = !defGetPrev;
        QString id;
        QVERIFY(!Run(*form, [&](TSetIMM_f& d) {
            nextRowEnabled = d.ckNextRow->isEnabled();
            prevEnabled = d.ckDefGetPrev->isEnabled();
            id = d.edID->text();
            Click(d.btExit);
        }));
        QVERIFY(nextRowEnabled);
        QCOMPARE(prevEnabled, defGetPrev);
        QCOMPARE(id, QStringLiteral("gdItems.") + field);
        QVERIFY(DlgResult.isEmpty());
        QVERIFY(!form->imm->GetControlIMM(id, false));
    }

    // A column's next-row and previous-value settings reach the grid, show again on the next
    // opening, and come off when cleared.
    void gridColumnSettings()
    {
        form->FocusOnColumn(QStringLiteral("QTY"));
        QVERIFY(Run(*form, [](TSetIMM_f& d) {
            Click(d.ckNextRow);
            Click(d.ckDefGetPrev);
            Click(d.btPost);
        }));
        TKXControlIMM* record = form->imm->GetControlIMM(QStringLiteral("gdItems.QTY"), false);
        QVERIFY(record);
        QVERIFY(record->NextRow);
        QVERIFY(record->DefGetPrev);
        QCOMPARE(form->gdItems->NextRowFieldName(), QStringLiteral("QTY;"));
        QVERIFY(form->dsItems.FieldByName(QStringLiteral("QTY"))->DefGetPrev());

        bool shownNextRow = false, shownPrev = false;
        QVERIFY(Run(*form, [&](TSetIMM_f& d) {
            shownNextRow = d.ckNextRow->isChecked();
            shownPrev = d.ckDefGetPrev->isChecked();
            Click(d.ckNextRow);
            Click(d.btPost);
        }));
        QVERIFY(shownNextRow && shownPrev);
        QVERIFY(!record->NextRow);
        QVERIFY(record->DefGetPrev);
        QCOMPARE(form->gdItems->NextRowFieldName(), QString());
    }

    // The description: the control's own one is shown but only stored when changed; a stored
    // one stays when untouched; an emptied one is stored empty.
    void description_data()
    {
        QTest::addColumn<QString>("stored"); // the record's LongHint before; "-" for no record
        QTest::addColumn<QString>("typed"); // "-" untouched, else what the edit holds on 確定
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own description untouched") << "-"
                                                   << "-" << QStringLiteral(u"客戶名稱") << "";
        QTest::newRow("own description replaced")
            << "-" << QStringLiteral(u"公司全名") << QStringLiteral(u"客戶名稱")
            << QStringLiteral(u"公司全名");
        QTest::newRow("stored description untouched")
            << QStringLiteral(u"統一編號") << "-" << QStringLiteral(u"統一編號")
            << QStringLiteral(u"統一編號");
        QTest::newRow("stored description emptied")
            << QStringLiteral(u"統一編號") << "" << QStringLiteral(u"統一編號") << "";
    }
    void description()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        form->FocusOn(form->edName);
        if (stored != QLatin1String("-"))
            form->imm->GetControlIMM(QStringLiteral("edName"), true)->LongHint = stored;
        QString seen;
        QVERIFY(Run(*form, [&](TSetIMM_f& d) {
            seen = d.edLongHint->text();
            if (typed != QLatin1String("-")) {
                d.edLongHint->setFocus();
                d.edLongHint->selectAll();
                QTest::keyClick(d.edLongHint, Qt::Key_Delete);
                d.edLongHint->insert(typed);
            }
            Click(d.btPost);
        }));
        QCOMPARE(seen, shown);
        QCOMPARE(form->imm->GetControlIMM(QStringLiteral("edName"), false)->LongHint, expected);
    }

    // The colour buttons through the colour dialog: a description colour colours the edit and is
    // stored unless it is the panel's own; a font colour selects "自定"; "預設值" turns the
    // button black and stores no colour; a cancelled dialog changes nothing.
    void colours()
    {
        form->FocusOn(form->edName);
        QColor editText;
        bool userSelected = false;
        QString title;
        QVERIFY(Run(*form, [&](TSetIMM_f& d) {
            WhenColorDialog(Qt::red, &title);
            Click(d.btLongColor);
            editText = d.edLongHint->palette().color(QPalette::Text);
            WhenColorDialog(Qt::blue);
            Click(d.btFontColor);
            userSelected = d.rbFontColorUser->isChecked();
            WhenColorDialog(QColor()); // cancelled
            Click(d.btFontColor);
            Click(d.btPost);
        }));
        // The framework's colour dialog, in Chinese.
        QCOMPARE(title, QStringLiteral(u"色彩"));
        QCOMPARE(editText, QColor(Qt::red));
        QVERIFY(userSelected);
        TKXControlIMM* record = form->imm->GetControlIMM(QStringLiteral("edName"), false);
        QCOMPARE(record->LongColor, ColorToValue(Qt::red));
        QCOMPARE(record->FontColor, ColorToValue(Qt::blue));

        int shownFont = 0, afterDefault = -1, shownLong = 0;
        QVERIFY(Run(*form, [&](TSetIMM_f& d) {
            shownFont = d.btFontColor->Color();
            shownLong = d.btLongColor->Color();
            userSelected = d.rbFontColorUser->isChecked();
            Click(d.rbFontColorDef);
            afterDefault = d.btFontColor->Color();
            WhenColorDialog(kPanelText);
            Click(d.btLongColor);
            Click(d.btPost);
        }));
        QCOMPARE(shownFont, ColorToValue(Qt::blue));
        QCOMPARE(shownLong, ColorToValue(Qt::red));
        QVERIFY(userSelected);
        QCOMPARE(afterDefault, 0);
        QCOMPARE(record->FontColor, clNone);
        QCOMPARE(record->LongColor, clNone);
    }

    // The symbol page shows the company's symbols of KXB where they belong; 確定 is only
    // possible on a symbol; a double click or Enter takes it.
    void symbols_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("how"); // "double click", "Enter", "button"
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("double click") << "001"
                                      << "double click" << 1 << 0 << QStringLiteral(u"○");
        QTest::newRow("Enter") << "001"
                               << "Enter" << 9 << 4 << QStringLiteral(u"⑩");
        QTest::newRow("button") << "001"
                                << "button" << 14 << 1 << QStringLiteral(u"㎜");
        QTest::newRow("other company") << "002"
                                       << "Enter" << 1 << 0 << QStringLiteral(u"㊣");
    }
    void symbols()
    {
        QFETCH(QString, company);
        QFETCH(QString, how);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, symbol);
        SessionFor inCompany(company, QStringLiteral("TSTIMM"), 1);
        form->FocusOn(form->edName);
        bool postOnEmpty = true, postBack = false;
        QString emptyCell = QStringLiteral("?");
        QVERIFY(Run(*form, [&](TSetIMM_f& d) {
            ShowSymbols(d);
            SymbolGrid* grid = d.sg1;
            grid->setFocus();
            // An empty cell: nothing to take, Enter does nothing.
            grid->setCurrentCell(10, 10);
            emptyCell = grid->CurrentText();
            postOnEmpty = d.btPost->isEnabled();
            QTest::keyClick(grid, Qt::Key_Return);
            d.pc1->setCurrentWidget(d.ts1);
            postBack = d.btPost->isEnabled();
            ShowSymbols(d);
            if (company == QLatin1String("001"))
                SaveScreenshot(&d, QStringLiteral("set_imm_dialog_symbols"));
            if (how == QLatin1String("double click")) {
                const QPoint at = CellCentre(grid, column, row);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
                return;
            }
            grid->setCurrentCell(row, column);
            if (how == QLatin1String("Enter"))
                QTest::keyClick(grid, Qt::Key_Return);
            else
                Click(d.btPost);
        }));
        QCOMPARE(emptyCell, QString());
        QVERIFY(!postOnEmpty);
        QVERIFY(postBack);
        QCOMPARE(DlgResult, (QVariantList{2, symbol}));
        // Taking a symbol saves no settings.
        QVERIFY(!form->imm->GetControlIMM(QStringLiteral("edName"), false));
    }

    // The table holds the company's rows only, and a stored text longer than two characters is
    // cut to two width units once a key is released on it.
    void symbolTable()
    {
        form->FocusOn(form->edName);
        QStringList cells;
        QVERIFY(!Run(*form, [&](TSetIMM_f& d) {
            ShowSymbols(d);
            SymbolGrid* grid = d.sg1;
            cells << grid->CellText(0, 0) << grid->CellText(7, 1) << grid->CellText(10, 5)
                  << grid->CellText(0, 6);
            grid->setFocus();
            grid->setCurrentCell(19, 14);
            cells << grid->CurrentText();
            QTest::keyClick(grid, Qt::Key_Shift);
            cells << grid->CurrentText();
            grid->setCurrentCell(0, 0);
            QTest::keyClick(grid, Qt::Key_Shift);
            cells << grid->CurrentText();
            QTest::keyClick(&d, Qt::Key_Escape);
        }));
        QCOMPARE(cells,
                 (QStringList{QStringLiteral(u"※"), QStringLiteral(u"≧"), QStringLiteral(u"」"), QString(),
                              QStringLiteral("No.1"), QStringLiteral("No"), QStringLiteral(u"※")}));
    }

    // "視窗回復原廠設定值" tells the user when it takes effect, marks the form's layout for
    // removal and changes nothing else.
    void clearFormSet()
    {
        form->FocusOn(form->edName);
        ShownMessage seen;
        QVERIFY(!Run(*form, [&](TSetIMM_f& d) {
            WhenMessageOverDialog(seen);
            Click(d.btClearSet);
        }));
        QVERIFY(seen.shown);
        QCOMPARE(seen.msg1, QStringLiteral(u"需重新進入本程式,設定才會生效!"));
        QCOMPARE(seen.buttons, QStringList{QStringLiteral(u"確定")});
        QVERIFY(form->imm->ClearFormSet());
        QVERIFY(DlgResult.isEmpty());
        QVERIFY(!form->imm->GetControlIMM(QStringLiteral("edName"), false));
    }

    // Leaving by 離開, Escape or the frame changes nothing, and an earlier dialog result is not
    // read as this dialog's.
    void leaveChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("frame") << "frame";
    }
    void leaveChangesNothing()
    {
        QFETCH(QString, how);
        form->FocusOn(form->edName);
        TKXControlIMM* record = form->imm->GetControlIMM(QStringLiteral("edName"), true);
        record->IMM = QStringLiteral("2");
        DlgResult = {2, QStringLiteral(u"※")};
        QVERIFY(!Run(*form, [&](TSetIMM_f& d) {
            d.edIMM->setCurrentIndex(d.edIMM->findText(QStringLiteral(u"中文")));
            if (how == QLatin1String("button"))
                Click(d.btExit);
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(d.edIMM, Qt::Key_Escape);
            else
                d.close();
        }));
        QCOMPARE(record->IMM, QStringLiteral("2"));
        QVERIFY(DlgResult.isEmpty());
    }

    // The dialog keeps its own place per user: stored as it closes, taken again on the next
    // showing.
    void keepsItsLayout()
    {
        form->FocusOn(form->edName);
        QVERIFY(!Run(*form, [](TSetIMM_f& d) {
            d.SetBounds(64, 48, d.frameGeometry().width(), d.frameGeometry().height());
            Click(d.btExit);
        }));
        QCOMPARE(db->Column(QStringLiteral("select L_F || ',' || T_F from SET_F where COMP_F=N'001' and "
                                           "FNAM_F=N'SetIMM_f' and USER_F=1")),
                 QStringList{QStringLiteral("64,48")});
        SetIMM_f().move(300, 200);
        QPoint shownAt;
        QVERIFY(!Run(*form, [&shownAt](TSetIMM_f& d) {
            shownAt = d.frameGeometry().topLeft();
            Click(d.btExit);
        }));
        QCOMPARE(shownAt, QPoint(64, 48));
    }

    // While the dialog is up its own handler runs instead of the application's and shows the
    // focused control's description; F5 opens nothing more; afterwards the application's
    // handler is back. Other modal framework dialogs run with none.
    void messageHandler()
    {
        WatchAppMessages();
        int appCalls = 0;
        const std::function<void()> appHandler = [&appCalls] { ++appCalls; };
        MessageHandlerSwap installed(appHandler);
        int f5Calls = 0;
        const auto savedF5 = ShowSetIMMHook;
        ShowSetIMMHook = [&f5Calls](QWidget*) { ++f5Calls; };
        form->FocusOn(form->edName);
        QStringList panel;
        bool showing = false;
        int callsWhileUp = -1;
        QVERIFY(!Run(*form, [&](TSetIMM_f& d) {
            showing = SetIMMShowing();
            const int before = appCalls;
            d.edLongHint->setFocus();
            panel << d.sbMsg->Text(0);
            ShowSymbols(d);
            d.sg1->setFocus();
            panel << d.sbMsg->Text(0);
            d.pc1->setCurrentWidget(d.ts1);
            d.edIMM->setFocus();
            panel << d.sbMsg->Text(0);
            QTest::keyClick(d.edIMM, Qt::Key_F5);
            callsWhileUp = appCalls - before;
            Click(d.btExit);
        }));
        ShowSetIMMHook = savedF5;
        QVERIFY(showing);
        QVERIFY(!SetIMMShowing());
        QCOMPARE(panel,
                 (QStringList{QStringLiteral(u" 空白時為取預設值"),
                              QStringLiteral(u" 連點二下或按 Enter 選取"), QString()}));
        QCOMPARE(callsWhileUp, 0);
        QCOMPARE(f5Calls, 0);
        QVERIFY(AppMessageHandler);
        const int after = appCalls;
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->edMemo->setFocus();
        form->edName->setFocus();
        QVERIFY(appCalls > after);

        // Any modal framework dialog: no handler while it is up.
        Form other;
        bool handlerWhileUp = true;
        WhenModalShown([&handlerWhileUp](QWidget* w) {
            handlerWhileUp = bool(AppMessageHandler);
            static_cast<Form*>(w)->SetModalResult(mrOk);
        });
        QCOMPARE(ShowModalWithoutMessageHook(other), int(mrOk));
        QVERIFY(!handlerWhileUp);
        QVERIFY(AppMessageHandler);
    }

    // The tabs are drawn by the dialog: the active one on the dialog's colour, the other grey.
    void ownerDrawnTabs()
    {
        TSetIMM_f& d = SetIMM_f();
        d.pc1->setCurrentWidget(d.ts2);
        OwnerDrawnTabBar* tabs = d.pc1Tabs;
        tabs->resize(tabs->sizeHint());
        const QImage image = tabs->grab().toImage();
        // Just inside each tab's top left corner, before the caption.
        const QPoint first = tabs->tabRect(0).topLeft() + QPoint(2, 2);
        const QPoint second = tabs->tabRect(1).topLeft() + QPoint(2, 2);
        const qreal ratio = image.devicePixelRatio();
        QCOMPARE(QColor(image.pixel(first * ratio)), OwnerDrawnTabBar::InactiveColor());
        QCOMPARE(QColor(image.pixel(second * ratio)), tabs->ActiveColor());
        d.pc1->setCurrentWidget(d.ts1);
    }

private:
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<SessionFor> session;
    std::unique_ptr<SampleForm> form;
};

QTEST_MAIN(SetIMMDialogTest)
#include "tst_set_imm_dialog.moc"
