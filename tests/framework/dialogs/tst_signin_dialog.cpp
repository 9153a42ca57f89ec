// The sign-off footer lookup on a real demo database file, driven with keys and clicks: which
// footers each search offers (and the statement it sends), hostile search text, when OK may
// be pressed, and the three ways of confirming.
#include "framework/core/main_window.h"
#include "framework/core/session.h"
#include "framework/dialogs/signin_dialog.h"
#include "platform/widgets/grid/data_grid.h"

#include "../core/framework_db_fixture.h"
#include "session_for.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace kx;
using namespace kx::test;

namespace {

const QString kBase = QStringLiteral("Select * FROM DEFSIGN   Where ISNULL(SIGNIN_DS,'') <> '' ");
const QString kOrder = QStringLiteral(" ORDER BY NO_DS");

// What the user saw at one moment.
struct View {
    QStringList names; // NO_DS of the rows, in order
    bool okEnabled = false;
    bool visible = false;
};

View Look(TSIGNIN_f& d)
{
    View v;
    v.visible = d.isVisible();
    v.okEnabled = d.btOK->isEnabled();
    if (d.dsSign.Active()) {
        Field* name = d.dsSign.FieldByName(QStringLiteral("NO_DS"));
        for (int r = 1; r <= d.dsSign.RecordCount(); ++r)
            v.names << d.dsSign.RecordText(r, *name);
    }
    return v;
}

// Typed as the keyboard or an input method delivers it.
void Type(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(target, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Runs steps on the footer dialog once it is up; the steps must end it. A dialog still open
// after 5 s is cancelled, so a failing test cannot hang.
void Drive(std::function<void(TSIGNIN_f&)> steps)
{
    WhenModalShown([steps = std::move(steps)](QWidget* w) {
        auto* d = qobject_cast<TSIGNIN_f*>(w);
        if (!d) {
            w->close();
            return;
        }
        // The dialog is kept after it closes: the guard goes with this showing.
        auto* guard = new QTimer(d);
        guard->setSingleShot(true);
        QObject::connect(guard, &QTimer::timeout, d, [d] { d->done(mrCancel); });
        QObject::connect(d, &QDialog::finished, guard, &QObject::deleteLater);
        guard->start(5000);
        d->activateWindow();
        steps(*d);
    });
}

// Puts the search bar on field (0 name, 1 content), types text and starts the search by trigger.
void Search(TSIGNIN_f& d, int field, const QString& text, const QString& trigger)
{
    d.cbSeek->setCurrentIndex(field);
    d.edSeek->setFocus();
    d.edSeek->clear();
    Type(d.edSeek, text);
    if (trigger == QLatin1String("F3"))
        QTest::keyClick(d.edSeek, Qt::Key_F3);
    else if (trigger == QLatin1String("Enter"))
        QTest::keyClick(d.edSeek, Qt::Key_Return);
    else
        QTest::mouseClick(d.btSeek, Qt::LeftButton);
}

// As the window system delivers a double click: press, release, press, double click, release.
void DoubleClick(QWidget* target, QPoint pos)
{
    QTest::mouseClick(target, Qt::LeftButton, {}, pos);
    QTest::mousePress(target, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(target, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(target, Qt::LeftButton, {}, pos);
}

QModelIndex RowIndex(TSIGNIN_f& d, const QString& name)
{
    const View v = Look(d);
    return d.gdSign->model()->index(int(v.names.indexOf(name)), 0);
}

} // namespace

class SigninDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The dialog is made on first use, centred over the main window.
    void initTestCase()
    {
        mainWindow = std::make_unique<QMainWindow>();
        mainWindow->setGeometry(40, 30, 760, 540);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        SetAppMainWindow(mainWindow.get());
        const QRect main = mainWindow->frameGeometry();
        const QRect form = SIGNIN_f().frameGeometry();
        QCOMPARE(form.top(), main.top() + (main.height() - form.height() + 1) / 2);
        QCOMPARE(form.left(), main.left() + (main.width() - form.width() + 1) / 2);
    }
    void cleanupTestCase()
    {
        SetAppMainWindow(nullptr);
        mainWindow.reset();
    }

    void init()
    {
        db = std::make_unique<DemoDb>();
        DlgResult.clear();
        // The kept dialog remembers its last search; each test starts from an empty one.
        SIGNIN_f().cbSeek->setCurrentIndex(0);
        SIGNIN_f().edSeek->clear();
    }
    void cleanup()
    {
        CancelModalActions();
        db.reset();
    }

    // The first list holds every footer with a text, by name; the dialog looks as designed.
    void opensWithEveryFooterThatHasText()
    {
        View seen;
        QString caption;
        QStringList titles, widths;
        int fixedCols = -1;
        QColor titleColour;
        Drive([&](TSIGNIN_f& d) {
            seen = Look(d);
            caption = d.windowTitle();
            for (int c = 0; c < d.gdSign->ColumnCount(); ++c) {
                titles << d.gdSign->model()->headerData(c, Qt::Horizontal).toString();
                widths << QString::number(d.gdSign->ColumnWidth(c));
            }
            titleColour =
                d.gdSign->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
            fixedCols = d.gdSign->FixedCols();
            SaveScreenshot(&d, QStringLiteral("signin_dialog"));
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        QVERIFY(seen.visible);
        QCOMPARE(caption, QStringLiteral(u"表尾格式查詢視窗"));
        QCOMPARE(seen.names, (QStringList{"ACCT", "ADMIN", "QA", "SALE", "SIGNPIC", "STD"}));
        QVERIFY(seen.okEnabled);
        QCOMPARE(titles, (QStringList{QStringLiteral(u"表尾格式名稱"), QStringLiteral(u"內容")}));
        QCOMPARE(widths, (QStringList{"20", "100"}));
        QCOMPARE(titleColour, QColor(0x00, 0x80, 0x80));
        QCOMPARE(fixedCols, 0);
        QVERIFY(db->Statements().contains(kBase + kOrder));
        QVERIFY(DlgResult.isEmpty());
    }

    // Name searches match the start, content searches anywhere, a typed % is the whole pattern;
    // the statement is exactly the base, " and ", the condition and the order.
    void searches_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("condition");
        QTest::newRow("name starts with A") << 0 << "A"
                                            << "F3" << QStringList{"ACCT", "ADMIN"} << "NO_DS like N'A%'";
        QTest::newRow("content holds A") << 1 << "A"
                                         << "Enter" << QStringList{"QA"} << "SIGNIN_DS like N'%A%'";
        QTest::newRow("name pattern as typed") << 0 << "%T"
                                               << "button" << QStringList{"ACCT"} << "NO_DS like N'%T'";
        QTest::newRow("content pattern as typed")
            << 1 << QStringLiteral(u"總經理%經辦：") << "F3" << QStringList{"ADMIN"}
            << QStringLiteral(u"SIGNIN_DS like N'總經理%經辦：'");
        QTest::newRow("content in chinese")
            << 1 << QStringLiteral(u"製表") << "Enter" << QStringList{"ACCT", "QA", "SALE", "SIGNPIC", "STD"}
            << QStringLiteral(u"SIGNIN_DS like N'%製表%'");
        QTest::newRow("empty text only never offered") << 0 << "E"
                                                       << "F3" << QStringList{} << "NO_DS like N'E%'";
        QTest::newRow("null text never offered") << 0 << "BL"
                                                 << "F3" << QStringList{} << "NO_DS like N'BL%'";
    }
    void searches()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, trigger);
        QFETCH(QStringList, names);
        QFETCH(QString, condition);
        View seen;
        Drive([&](TSIGNIN_f& d) {
            db->db().Log().Clear();
            Search(d, field, text, trigger);
            seen = Look(d);
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        QVERIFY(seen.visible);
        QCOMPARE(seen.names, names);
        QCOMPARE(seen.okEnabled, !names.isEmpty());
        QCOMPARE(db->Statements(), QStringList{kBase + QStringLiteral(" and ") + condition + kOrder});
    }

    // Quotes and statement text typed into the search box stay inside the literal: they match
    // literally or nothing, and the table is still there afterwards.
    void hostileTextStaysALiteral_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("drop table") << 1 << "'; drop table DEFSIGN; --" << QStringList{};
        QTest::newRow("drop table by name") << 0 << "x'; DELETE FROM DEFSIGN; --" << QStringList{};
        QTest::newRow("always true") << 0 << "' or '1'='1" << QStringList{};
        QTest::newRow("lone quote") << 1 << "'" << QStringList{"QUOTE"};
        QTest::newRow("quote inside") << 1 << "Tom's" << QStringList{"QUOTE"};
        QTest::newRow("parameter mark") << 1 << ":NO_DS" << QStringList{};
    }
    void hostileTextStaysALiteral()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        db->Exec(QStringLiteral(u"INSERT INTO DEFSIGN (NO_DS, SIGNIN_DS) VALUES (N'QUOTE', N'Tom''s 簽名')"));
        const QStringList before = db->Column(QStringLiteral("select NO_DS from DEFSIGN order by NO_DS"));
        View seen;
        Drive([&](TSIGNIN_f& d) {
            Search(d, field, text, QStringLiteral("F3"));
            seen = Look(d);
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        QVERIFY(seen.visible);
        QCOMPARE(seen.names, names);
        QCOMPARE(db->Column(QStringLiteral("select NO_DS from DEFSIGN order by NO_DS")), before);
    }

    // Without a footer text to offer, OK stays disabled and neither Enter, a double click nor
    // the button closes the dialog; only Cancel does.
    void nothingToOfferLeavesOkDisabled_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("empty table") << "DELETE FROM DEFSIGN";
        QTest::newRow("no row with text") << "DELETE FROM DEFSIGN WHERE ISNULL(SIGNIN_DS,'') <> ''";
    }
    void nothingToOfferLeavesOkDisabled()
    {
        QFETCH(QString, clear);
        db->Exec(clear);
        View first, afterTries;
        Drive([&](TSIGNIN_f& d) {
            first = Look(d);
            QTest::mouseClick(d.btOK, Qt::LeftButton);
            d.gdSign->setFocus();
            QTest::keyClick(d.gdSign, Qt::Key_Return);
            DoubleClick(d.gdSign->viewport(), QPoint(20, 10));
            afterTries = Look(d);
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        QVERIFY(first.visible);
        QVERIFY(first.names.isEmpty());
        QVERIFY(!first.okEnabled);
        QVERIFY(afterTries.visible);
        QVERIFY(DlgResult.isEmpty());
    }

    // A search that finds nothing disables OK; the next one that finds rows enables it again.
    void okFollowsTheRowsFound()
    {
        QList<bool> ok;
        Drive([&](TSIGNIN_f& d) {
            ok << d.btOK->isEnabled();
            Search(d, 0, QStringLiteral("ZZ"), QStringLiteral("F3"));
            ok << d.btOK->isEnabled();
            Search(d, 0, QString(), QStringLiteral("F3"));
            ok << d.btOK->isEnabled();
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        ShowSignin();
        QCOMPARE(ok, (QList<bool>{true, false, true}));
    }

    // OK, Enter in the grid and a double click on a row each take that row into DlgResult.
    void confirmTakesTheCurrentRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("ok button") << "ok";
        QTest::newRow("enter in grid") << "enter";
        QTest::newRow("double click") << "double click";
    }
    void confirmTakesTheCurrentRow()
    {
        QFETCH(QString, how);
        bool closed = false;
        bool inGrid = false;
        Drive([&](TSIGNIN_f& d) {
            Search(d, 0, QStringLiteral("A"), QStringLiteral("F3"));
            // Enter on the search button walks on into the grid.
            d.btSeek->setFocus();
            QTest::keyClick(d.btSeek, Qt::Key_Return);
            inGrid = QApplication::focusWidget() == d.gdSign;
            d.gdSign->setFocus();
            QTest::keyClick(d.gdSign, Qt::Key_Down); // ACCT -> ADMIN
            if (how == QLatin1String("ok")) {
                QTest::mouseClick(d.btOK, Qt::LeftButton);
            } else if (how == QLatin1String("enter")) {
                QTest::keyClick(d.gdSign, Qt::Key_Return);
            } else {
                const QRect cell = d.gdSign->visualRect(RowIndex(d, QStringLiteral("ADMIN")));
                DoubleClick(d.gdSign->viewport(), cell.center());
            }
            closed = !d.isVisible();
        });
        QVERIFY(ShowSignin());
        QVERIFY(closed);
        QVERIFY(inGrid);
        QCOMPARE(DlgResult,
                 (QVariantList{QStringLiteral("ADMIN"),
                               QStringLiteral(u"總經理：        管理部：        經辦：")}));
    }

    // The dialog is made once and kept with its last search; each use runs that search afresh on
    // the database it is given and leaves its query closed.
    void reusedAndClosedAfterEachUse()
    {
        TSIGNIN_f* firstForm = nullptr;
        View first;
        Drive([&](TSIGNIN_f& d) {
            firstForm = &d;
            Search(d, 0, QStringLiteral("S"), QStringLiteral("F3"));
            first = Look(d);
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        QCOMPARE(first.names, (QStringList{"SALE", "SIGNPIC", "STD"}));
        QVERIFY(!SIGNIN_f().dsSign.Active());
        QVERIFY(!SIGNIN_f().qySign.Active());
        QVERIFY(!SIGNIN_f().btOK->isEnabled());

        db->Exec(QStringLiteral("DELETE FROM DEFSIGN WHERE NO_DS NOT IN (N'QA', N'STD')"));
        View second;
        TSIGNIN_f* secondForm = nullptr;
        Drive([&](TSIGNIN_f& d) {
            secondForm = &d;
            second = Look(d);
            QTest::mouseClick(d.btOK, Qt::LeftButton);
        });
        QVERIFY(ShowSignin());
        QCOMPARE(secondForm, firstForm);
        QCOMPARE(second.names, QStringList{"STD"});
        QCOMPARE(DlgResult.value(0).toString(), QStringLiteral("STD"));
    }

    // 說明 asks for the dialog's own help document; without a template to make it from, the
    // user is told which document is missing.
    void helpOpensTheFootersDocument()
    {
        QTemporaryDir exeDir;
        const QString oldExeDir = ExeDir;
        ExeDir = exeDir.path();
        ShownMessage message;
        bool stillOpen = false;
        Drive([&](TSIGNIN_f& d) {
            WhenMessageShown(message);
            QTest::mouseClick(d.btHelp, Qt::LeftButton);
            stillOpen = d.isVisible();
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        ExeDir = oldExeDir;
        QVERIFY(message.shown);
        QCOMPARE(message.msg1, QStringLiteral(u"找不到說明文件"));
        QCOMPARE(message.solutions.join(QString()),
                 QDir::toNativeSeparators(exeDir.path() + QStringLiteral("/Doc/G_SIGNIN.doc")));
        QVERIFY(stillOpen);
    }

    // The list comes back as the user left it: the size and column widths stored as it closed are
    // applied when it is next shown, over the designed ones and after the search.
    void layoutKeptBetweenUses()
    {
        SessionFor session(QStringLiteral("001"), QStringLiteral("A81"), 1);
        Drive([&](TSIGNIN_f& d) {
            d.resize(760, 470);
            d.gdSign->SetColumnWidth(0, 31);
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        const QStringList stored = db->Column(QStringLiteral(
            "select W_F || ',' || H_F || '|' || GRID_F from SET_F where COMP_F=N'001' and PRG_F=N'' "
            "and FNAM_F=N'SIGNIN_f' and USER_F=1"));
        QCOMPARE(stored.size(), 1);
        QVERIFY2(stored[0].contains(QStringLiteral("[kx_gn]gdSign[kx_gs]NO_DS\t31\r\n")),
                 qPrintable(stored[0]));
        const QStringList size = stored[0].section(u'|', 0, 0).split(u',');

        // Back to the design, as another program would have left it.
        TSIGNIN_f& form = SIGNIN_f();
        form.resize(700, 420);
        form.gdSign->SetColumnWidth(0, 20);
        QSize shownSize;
        int shownWidth = 0;
        QStringList shownNames;
        Drive([&](TSIGNIN_f& d) {
            shownSize = d.frameGeometry().size();
            shownWidth = d.gdSign->ColumnWidth(0);
            shownNames = Look(d).names;
            QTest::mouseClick(d.btCancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSignin());
        QCOMPARE(shownSize, QSize(size.value(0).toInt(), size.value(1).toInt()));
        QCOMPARE(shownWidth, 31);
        QCOMPARE(shownNames.size(), 6);
    }

    // Cancel stays in the middle as the window is resized; OK and Help keep their distances.
    void buttonsFollowTheWidth()
    {
        TSIGNIN_f& d = SIGNIN_f();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const int okGap = d.btCancel->x() - d.btOK->x();
        const int helpGap = d.btHelp->x() - d.btCancel->x();
        QVERIFY(okGap > d.btOK->width());
        QVERIFY(helpGap > d.btCancel->width());
        for (int width : {520, 981}) {
            d.resize(width, d.height());
            QCoreApplication::processEvents();
            QCOMPARE(d.btCancel->mapTo(&d, QPoint()).x(), (width - d.btCancel->width()) / 2);
            QCOMPARE(d.btCancel->x() - d.btOK->x(), okGap);
            QCOMPARE(d.btHelp->x() - d.btCancel->x(), helpGap);
        }
        d.hide();
    }

private:
    std::unique_ptr<QMainWindow> mainWindow;
    std::unique_ptr<DemoDb> db;
};

QTEST_MAIN(SigninDialogTest)
#include "tst_signin_dialog.moc"
