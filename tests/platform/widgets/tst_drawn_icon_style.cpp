/*
 * Checks that installing the icon style, showing a window with a menu bar and drawing the two tool
 * bar extension arrows leave image-format plugins unloaded. The process's memory map is searched
 * after each stage, so the first failing check tells which stage loaded one.
 */
#include "platform/widgets/drawn_icon_style.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

using namespace kx;

namespace {

// Whether an image-format plugin has been loaded into this process.
bool ImagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    // The map lists the path of each mapped file, so a loaded plugin shows by its directory.
    return maps.readAll().contains("/imageformats/");
}

} // namespace

class TestDrawnIconStyle : public QObject {
    Q_OBJECT
private slots:
    void menuBarLoadsNoImagePlugin()
    {
        InstallDrawnIconStyle();
        InstallDrawnIconStyle(); // a second call keeps the one style
        QVERIFY(dynamic_cast<DrawnIconStyle*>(QApplication::style()));
        QVERIFY(!ImagePluginLoaded());

        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral(u"檔案"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!ImagePluginLoaded());

        for (auto icon :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QImage image = QApplication::style()->standardIcon(icon).pixmap(16, 16).toImage();
            QCOMPARE(image.size(), QSize(16, 16));
            // Counts pixels that are not fully transparent; a blank 16 x 16 icon would pass the
            // size check but leave this at 0.
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += qAlpha(image.pixel(x, y)) > 0;
            QVERIFY2(ink > 10, "the chevrons are drawn");
        }
        QVERIFY(!ImagePluginLoaded());
    }
};

QTEST_MAIN(TestDrawnIconStyle)
#include "tst_drawn_icon_style.moc"
