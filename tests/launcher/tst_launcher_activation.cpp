// The main window's activation and input rules: which activations run the start-up dispatcher
// again, and what happens to clicks made while a transfer, a web call or a wait blocks.
#include "launcher_fixture.h"

#include "launcher/remote_main_window.h"
#include "modal_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kx;
using kx::test::LauncherFixture;

class TestLauncherActivation : public QObject {
    Q_OBJECT
    std::unique_ptr<LauncherFixture> fx;
    TRemoteMain_df data;
    std::unique_ptr<TRemoteMain_f> window;

private slots:
    void init()
    {
        fx = std::make_unique<LauncherFixture>();
        fx->AddTool(QStringLiteral("TeamViewer15"));
        fx->AddTool(QStringLiteral("AwerayRemote2"));
        QVERIFY(fx->Start());
        data = TRemoteMain_df();
        data.DataModuleCreate({QStringLiteral("X")}); // a run mode whose tick does nothing
        window = std::make_unique<TRemoteMain_f>(data);
        window->ckRunAdmin->setChecked(false);
    }
    void cleanup()
    {
        kx::test::CancelModalActions();
        window.reset();
        fx.reset();
    }

    void onlyFirstShowingAndReturnsFromOwnWindowsCount()
    {
        QSignalSpy ticks(window->Timer1, &QTimer::timeout);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_COMPARE(ticks.count(), 1);

        // Another program takes the focus, then the user comes back.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!window->isActiveWindow());
        QApplication::setActiveWindow(window.get());
        QTRY_VERIFY(window->isActiveWindow());
        QTest::qWait(800);
        QCOMPARE(ticks.count(), 1);

        // A modal dialog of ours opens and closes.
        QDialog modal(window.get());
        QTimer::singleShot(200, &modal, &QDialog::accept);
        modal.exec();
        window->activateWindow(); // what the window manager does when a dialog closes
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::qWait(800);
        QCOMPARE(ticks.count(), 1);

        // Another non-modal window of ours, then back: a new activation.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_COMPARE(ticks.count(), 2);

        // Our other window, then another program, then straight back: no new activation.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!other.isActiveWindow());
        QApplication::setActiveWindow(window.get());
        QTRY_VERIFY(window->isActiveWindow());
        QTest::qWait(800);
        QCOMPARE(ticks.count(), 2);
    }

    void clicksDuringBlockingWorkAreDropped()
    {
        window->StartDelayMs = 800;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The user keeps clicking "Aweray Remote 2" through the window system while the
        // "Teamviewer 15" click downloads and waits.
        QTimer clicker;
        clicker.setInterval(100);
        QPointer<QPushButton> target = window->btAR;
        connect(&clicker, &QTimer::timeout, this, [&] {
            if (target && window->windowHandle())
                QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                                  target->mapTo(window.get(), target->rect().center()));
        });
        clicker.start();
        window->btTV15->click();
        clicker.stop();
        QTest::qWait(500); // anything kept back would be delivered now
        QTRY_COMPARE_WITH_TIMEOUT(LauncherFixture::Read(fx->Marker()), QByteArray("TeamViewer15\n"), 5000);
        QVERIFY(!QFileInfo::exists(fx->ToolFolder() + "/AwerayRemote2"));

        // Once idle, the same click works.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          window->btAR->mapTo(window.get(), window->btAR->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(LauncherFixture::Read(fx->Marker()).contains("AwerayRemote2"), 10000);
    }
};

QTEST_MAIN(TestLauncherActivation)
#include "tst_launcher_activation.moc"
