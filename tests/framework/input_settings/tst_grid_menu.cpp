// The grid menu from the indicator button, used as a user would: it pops up over the grid that
// gets the focus, its headers are drawn white on blue, the colour items go through the colour
// dialog into the grid and its whole-grid record (cancel changes nothing, white rows on a white
// grid are no colour), restoring the factory settings clears the record only, and the quick
// search opens the grid find dialog for the grid.
#include "framework/core/form_hooks.h"
#include "framework/core/msg_dialog.h"
#include "framework/input_settings/app_msg_form.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/grid_menu.h"
#include "platform/widgets/color_value.h"

#include "imm_form_fixture.h"
#include "modal_driver.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidgetAction>

using namespace kx;
using namespace kx::test;

namespace {

// Picks colour in the next colour dialog (an invalid colour cancels it); returns the colour it
// started at through started and the captions of its OK button and first group through texts.
void AnswerColor(const QColor& colour, QColor* started, QStringList* texts = nullptr)
{
    WhenModalShown([colour, started, texts](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        *started = dialog->currentColor();
        if (texts) {
            *texts << dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                *texts << label->text();
        }
        if (!colour.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(colour);
        SaveScreenshot(dialog, QStringLiteral("imm_grid_menu_colour"));
        dialog->accept();
    });
}

} // namespace

class TestGridMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        CreateAppMsg_f();
        GridMenuEnabled = true;
    }
    void init();
    void cleanup();

    void indicatorButtonPopsUpTheMenuForItsGrid();
    void headersAreDrawnWhiteOnBlue();
    void colourItems_data();
    void colourItems();
    void restoreFactorySettingsClearsTheRecordOnly();
    void quickSearchOpensGridFind();

private:
    void Choose(QAction* item);

    ImmForm* form = nullptr;
    GridMenu* menu = nullptr;
};

void TestGridMenu::init()
{
    form = new ImmForm;
    SetImmOfString(form, QString()); // hands the grid the menu
    QVERIFY(form->ShowActive());
    menu = AppMsg_f()->pmGrid;
}

void TestGridMenu::cleanup()
{
    CancelModalActions();
    menu->hide();
    delete form;
    form = nullptr;
}

// Opens the menu from the grid's indicator button and clicks item.
void TestGridMenu::Choose(QAction* item)
{
    auto* corner = form->gdItems->findChild<QAbstractButton*>();
    QVERIFY(corner);
    QTest::mouseClick(corner, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

void TestGridMenu::indicatorButtonPopsUpTheMenuForItsGrid()
{
    form->edName->setFocus();
    auto* corner = form->gdItems->findChild<QAbstractButton*>();
    QVERIFY(corner);
    QTest::mouseClick(corner, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), form->gdItems);
    QCOMPARE(AppMsg_f()->xAtFormImm->xAtGrid.data(), form->gdItems);
    SaveScreenshot(menu, QStringLiteral("imm_grid_menu"));

    QStringList items;
    for (QAction* action : menu->actions())
        items << action->objectName() + u'=' + (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items,
             QStringList({QStringLiteral(u"pmGrid_Color====顏 色 設 定==="), QStringLiteral("N2=-"),
                          QStringLiteral(u"pmGrid_TitleFontColor=抬頭文字顏色"),
                          QStringLiteral(u"pmGrid_TitletColor=設定抬頭底色"),
                          QStringLiteral(u"pmGrid_DblRowColor=設定雙列顏色"),
                          QStringLiteral(u"pmGrid_ToDefault=回復原廠設定值"),
                          QStringLiteral(u"pmGrid_Orher====其 它 功 能==="), QStringLiteral("N1=-"),
                          QStringLiteral(u"pmGrid_GridFind=快速搜尋字串")}));
    // A click on a header does nothing and leaves the menu up.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->pmGrid_Color).center());
    QVERIFY(menu->isVisible());
}

void TestGridMenu::headersAreDrawnWhiteOnBlue()
{
    QCOMPARE(HeaderText(QStringLiteral(u"===顏 色 設 定===")), QStringLiteral(u"===顏 色 設 定==="));
    QCOMPARE(HeaderText(QStringLiteral(u"其它(&O)")), QStringLiteral(u"其它"));
    auto* header = qobject_cast<QWidgetAction*>(menu->pmGrid_Color);
    QVERIFY(header);
    QWidget* drawn = header->defaultWidget();
    drawn->resize(drawn->sizeHint());
    const QImage image = drawn->grab().toImage();
    QCOMPARE(image.pixelColor(1, 1), QColor(0, 120, 215));
    int white = 0;
    for (int x = 0; x < image.width(); ++x)
        white += image.pixelColor(x, image.height() / 2) == QColor(Qt::white);
    QVERIFY2(white > 0, "the caption is drawn in white across the middle");
}

void TestGridMenu::colourItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QColor>("chosen"); // invalid: cancelled
    QTest::addColumn<int>("stored"); // the record's colour afterwards
    QTest::newRow("title text") << "pmGrid_TitleFontColor" << QColor(0, 0, 255) << 0xFF0000;
    QTest::newRow("title background") << "pmGrid_TitletColor" << QColor(255, 255, 0) << 0x00FFFF;
    QTest::newRow("alternating rows") << "pmGrid_DblRowColor" << QColor(230, 240, 255) << 0xFFF0E6;
    QTest::newRow("white rows on a white grid") << "pmGrid_DblRowColor" << QColor(Qt::white) << clNone;
    QTest::newRow("cancelled") << "pmGrid_TitletColor" << QColor() << clNone;
}

void TestGridMenu::colourItems()
{
    QFETCH(QString, item);
    QFETCH(QColor, chosen);
    QFETCH(int, stored);
    DataGrid* grid = form->gdItems;
    QPalette white = grid->palette();
    white.setColor(QPalette::Base, Qt::white);
    grid->setPalette(white);
    grid->SetAlternatingRowColor(0x123456);
    const int titleBefore = grid->TitleColor();
    QColor started;
    QStringList texts;
    AnswerColor(chosen, &started, &texts);
    auto* action = menu->findChild<QAction*>(item);
    QVERIFY(action);
    Choose(action);
    QTRY_VERIFY(started.isValid());
    // The colour dialog speaks Chinese like the rest of the program.
    QCOMPARE(texts.value(0), QStringLiteral(u"確定"));
    QVERIFY2(texts.contains(QStringLiteral(u"基本色彩(&B)")), qPrintable(texts.join(u'|')));

    TKXFormImm* imm = FindFormImm(form);
    TKXControlIMM* record = imm->GetControlIMM(QStringLiteral("gdItems"), false);
    QVERIFY(record);
    QCOMPARE(imm->xAtControlIMM, record);
    const int recorded = item == u"pmGrid_TitleFontColor" ? record->FontColor
        : item == u"pmGrid_TitletColor"                   ? record->Color1
                                                          : record->Color2;
    QCOMPARE(recorded, stored);
    if (!chosen.isValid()) {
        QCOMPARE(grid->TitleColor(), titleBefore);
        return;
    }
    if (item == u"pmGrid_TitleFontColor")
        QCOMPARE(grid->TitleFontColor(), stored);
    else if (item == u"pmGrid_TitletColor")
        QCOMPARE(grid->TitleColor(), stored);
    else
        QCOMPARE(grid->AlternatingRowColor(), stored);
    if (item == u"pmGrid_DblRowColor")
        QCOMPARE(started, ColorFromValue(0x123456));
    // The settings text carries it to the next opening.
    QCOMPARE(GetImmOfString(form).startsWith(QStringLiteral("gdItems\t")), stored != clNone);
}

void TestGridMenu::restoreFactorySettingsClearsTheRecordOnly()
{
    DataGrid* grid = form->gdItems;
    SetImmOfString(form, QStringLiteral("gdItems\t\t\t255\t0\t\t536870911\t0\t65535\t16776960"));
    QCOMPARE(grid->TitleFontColor(), 255);
    QString message;
    WhenModalShown([&message](QWidget* w) {
        if (auto* msg = qobject_cast<TMsg_f*>(w))
            message = msg->lbMsg1->text();
        w->close();
    });
    Choose(menu->pmGrid_ToDefault);
    QTRY_COMPARE(message, QStringLiteral(u"需重新進入本程式,設定才會生效!"));
    const TKXControlIMM* record = FindFormImm(form)->GetControlIMM(QStringLiteral("gdItems"), false);
    QCOMPARE(record->FontColor, clNone);
    QCOMPARE(record->Color1, clNone);
    QCOMPARE(record->Color2, clNone);
    QCOMPARE(grid->TitleFontColor(), 255);
    QCOMPARE(grid->TitleColor(), 65535);
    QCOMPARE(GetImmOfString(form), QString());
}

void TestGridMenu::quickSearchOpensGridFind()
{
    DataGrid* searched = nullptr;
    QObject* opener = nullptr;
    const auto saved = ShowGridFindHook;
    ShowGridFindHook = [&](DataGrid& grid, QObject* from) {
        searched = &grid;
        opener = from;
        return false;
    };
    Choose(menu->pmGrid_GridFind);
    ShowGridFindHook = saved;
    QCOMPARE(searched, form->gdItems);
    QCOMPARE(opener, menu->pmGrid_GridFind);
}

QTEST_MAIN(TestGridMenu)
#include "tst_grid_menu.moc"
