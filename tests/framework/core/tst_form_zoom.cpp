// Form zoom on real forms: the factors of the base font sizes, fonts and bounds scaled from
// the design values (docked controls, the growing bottom bar, grid titles, status-bar panels),
// a large form recorded at the size that fits the work area, and what keeps a form or a
// control from being zoomed.
#include "framework/core/form_place.h"
#include "framework/core/form_zoom.h"
#include "framework/core/session.h"
#include "platform/widgets/controls/control_extras.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include "screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace kx;

namespace {

// Designed at 400 x 300: a top panel holding an edit (font 12) and a label (font 9), a left
// panel, a client grid and the status bar with two panels.
class ZoomSample_f : public Form {
public:
    ZoomSample_f()
    {
        SetBounds(0, 0, 400, 300);
        SetControlFontSize(this, 12);
        pnTop = Own(QStringLiteral("pnTop"), new QWidget(this));
        pnTop->setGeometry(0, 0, 400, 40);
        SetControlAlign(pnTop, Align::Top);
        edCode = Own(QStringLiteral("edCode"), new QLineEdit(pnTop));
        edCode->setGeometry(10, 10, 100, 30);
        SetControlFontSize(edCode, 12);
        lbName = Own(QStringLiteral("lbName"), new QLabel(QStringLiteral(u"品名"), pnTop));
        lbName->setGeometry(130, 6, 60, 22);
        SetControlFontSize(lbName, 9);
        pnLeft = Own(QStringLiteral("pnLeft"), new QWidget(this));
        pnLeft->setGeometry(0, 40, 120, 200);
        SetControlAlign(pnLeft, Align::Left);
        gdItems = Own(QStringLiteral("gdItems"), new DataGrid(this));
        SetControlAlign(gdItems, Align::Client);
        QFont title = gdItems->TitleFont();
        title.setPointSize(12);
        gdItems->SetTitleFont(title);
        sbMsg = EnsureStatusBar();
        sbMsg->AddPanel(100, Qt::AlignLeft);
        sbMsg->AddPanel(150, Qt::AlignLeft);
        Realign(this);
    }
    QWidget* pnTop;
    QLineEdit* edCode;
    QLabel* lbName;
    QWidget* pnLeft;
    DataGrid* gdItems;
    StatusBar* sbMsg;
};

} // namespace

class TestFormZoom : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void factorsOfTheBaseSizes_data();
    void factorsOfTheBaseSizes();
    void otherSizesAreMeasured();
    void zoomScalesFontsAndBoundsFromTheDesign();
    void zoomAgainNeedsForceAndStartsFromTheDesign();
    void sizeArgumentZoomsForThisCallOnly();
    void largeFormIsRecordedToFitTheWorkArea();
    void bottomBarHeldSmallerEndsItsGrowing();
    void disabledFormsAndControlsStayAsDesigned();
};

void TestFormZoom::init()
{
    SetZoomFontSize(12);
    SetWorkAreaOverride(QRect());
}

void TestFormZoom::cleanup()
{
    SetZoomFontSize(12);
    SetWorkAreaOverride(QRect());
}

void TestFormZoom::factorsOfTheBaseSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("base");
    QTest::newRow("0") << 0 << 1.0 << 12;
    QTest::newRow("12") << 12 << 1.0 << 12;
    QTest::newRow("14") << 14 << 1.25 << 14;
    QTest::newRow("16") << 16 << 1.375 << 16;
    QTest::newRow("18") << 18 << 1.5 << 18;
}

void TestFormZoom::factorsOfTheBaseSizes()
{
    QFETCH(int, size);
    QFETCH(double, factor);
    QFETCH(int, base);
    SetZoomFontSize(18); // a previous setting must not leak into the next
    SetZoomFontSize(size);
    QCOMPARE(ZoomFactor, factor);
    QCOMPARE(ZoomBaseFontSize(), base);
}

void TestFormZoom::otherSizesAreMeasured()
{
    SetZoomFontSize(24);
    QCOMPARE(ZoomBaseFontSize(), 24);
    // Twice the size gives about twice the sample's width, whatever face stands in for 細明體.
    QVERIFY2(ZoomFactor > 1.8 && ZoomFactor < 2.2, qPrintable(QString::number(ZoomFactor)));
    const double at24 = ZoomFactor;
    SetZoomFontSize(13);
    QVERIFY(ZoomFactor > 1.0 && ZoomFactor < at24);
    SetZoomFontSize(-1); // no size: nothing changes
    QCOMPARE(ZoomBaseFontSize(), 13);
}

void TestFormZoom::zoomScalesFontsAndBoundsFromTheDesign()
{
    ZoomSample_f form;
    SetZoomFontSize(16);
    ZoomForm(form, false, -1);
    test::SaveScreenshot(&form, QStringLiteral("form_zoom_16"));

    // Fonts: designed at 12 the base size, else scaled (9 x 1.375 = 12.375).
    QCOMPARE(ControlFontSize(form.edCode), 16);
    QCOMPARE(ControlFontSize(form.lbName), 12);
    QCOMPARE(form.gdItems->TitleFont().pointSize(), 16);
    QCOMPARE(ControlFontSize(form.sbMsg->Panel(0)), 16);

    // Bounds: 10 x 1.375 = 13.75, 100 x 1.375 = 137.5, 60 x 1.375 = 82.5, 300 x 1.375 = 412.5;
    // halves go to the even neighbour.
    QCOMPARE(form.edCode->geometry(), QRect(14, 14, 138, 41));
    QCOMPARE(form.lbName->geometry(), QRect(179, 8, 82, 30));
    QCOMPARE(form.frameGeometry().size(), QSize(550, 412));
    QCOMPARE(form.pnTop->height(), 55);
    QCOMPARE(form.pnTop->width(), form.width()); // docked: the parent decides the width
    QCOMPARE(form.pnLeft->width(), 165);
    QCOMPARE(form.pnLeft->x(), 0);
    // The bottom bar grew to 24 x 1.375 = 33 and stays docked at the bottom.
    QCOMPARE(form.sbMsg->height(), 33);
    QCOMPARE(form.sbMsg->y() + form.sbMsg->height(), form.height());
    // Client docking fills what the others leave.
    QCOMPARE(form.gdItems->geometry(), QRect(165, 55, form.width() - 165, form.height() - 55 - 33));
    // Panels: 100 x 1.375 = 137.5 and 150 x 1.375 = 206.25.
    QCOMPARE(form.sbMsg->PanelWidth(0), 138);
    QCOMPARE(form.sbMsg->PanelWidth(1), 206);
    QVERIFY(KXZoom(&form).Zoom);
    QVERIFY(KXZoom(form.edCode).Zoom);
}

void TestFormZoom::zoomAgainNeedsForceAndStartsFromTheDesign()
{
    ZoomSample_f form;
    SetZoomFontSize(14);
    ZoomForm(form, false, -1);
    // 10 x 1.25 = 12.5 and 30 x 1.25 = 37.5: the even neighbours 12 and 38.
    QCOMPARE(form.edCode->geometry(), QRect(12, 12, 125, 38));
    QCOMPARE(form.sbMsg->PanelWidth(0), 125);

    SetZoomFontSize(16);
    ZoomForm(form, false, -1); // zoomed already
    QCOMPARE(form.edCode->geometry(), QRect(12, 12, 125, 38));
    QCOMPARE(ControlFontSize(form.edCode), 14);

    ZoomForm(form, true, -1);
    QCOMPARE(form.edCode->geometry(), QRect(14, 14, 138, 41));
    QCOMPARE(form.sbMsg->PanelWidth(0), 138); // from the design's 100, not from 125
    QCOMPARE(ControlFontSize(form.edCode), 16);

    // Back to 1.0: everything as designed, the bottom bar included.
    SetZoomFontSize(12);
    ZoomForm(form, true, -1);
    QCOMPARE(form.edCode->geometry(), QRect(10, 10, 100, 30));
    QCOMPARE(form.frameGeometry().size(), QSize(400, 300));
    QCOMPARE(form.sbMsg->height(), 24);
    QCOMPARE(form.sbMsg->PanelWidth(1), 150);
    QCOMPARE(ControlFontSize(form.lbName), 9);
}

void TestFormZoom::sizeArgumentZoomsForThisCallOnly()
{
    ZoomSample_f form;
    ZoomForm(form, false, 16);
    QCOMPARE(form.edCode->width(), 138);
    QCOMPARE(ControlFontSize(form.edCode), 16);
    QCOMPARE(ZoomFactor, 1.0);
    QCOMPARE(ZoomBaseFontSize(), 12);
}

void TestFormZoom::largeFormIsRecordedToFitTheWorkArea()
{
    SetWorkAreaOverride(QRect(0, 0, 1280, 1024));
    Form form;
    form.SetBounds(0, 0, 1280, 800);
    auto* pnTop = Own(&form, QStringLiteral("pnTop"), new QWidget(&form));
    pnTop->setGeometry(0, 0, 1280, 40);
    SetControlAlign(pnTop, Align::Top);
    Realign(&form);
    SetZoomFontSize(14);
    ZoomForm(form, false, -1);
    // 1280 x 1.25 would outgrow the area: recorded at 1280 / 1.25; 800 x 1.25 = 1000 fits.
    QCOMPARE(KXZoom(&form).DesWidth, 1024);
    QCOMPARE(KXZoom(&form).DesHeight, 800);
    // Docked controls were recorded as the narrower form docked them.
    QCOMPARE(KXZoom(pnTop).DesWidth, 1024);
    QCOMPARE(form.frameGeometry().size(), QSize(1280, 1000));
    QCOMPARE(pnTop->width(), 1280);

    // A form of 1024 x 720 or less is recorded as it is.
    Form small;
    small.SetBounds(0, 0, 1024, 900);
    ZoomForm(small, false, -1);
    QCOMPARE(KXZoom(&small).DesWidth, 1024);
    QCOMPARE(KXZoom(&small).DesHeight, 900);
}

void TestFormZoom::bottomBarHeldSmallerEndsItsGrowing()
{
    ZoomSample_f form;
    form.sbMsg->setMaximumHeight(28);
    SetZoomFontSize(18); // 24 x 1.5 = 36, more than the bar may have
    ZoomForm(form, false, -1);
    QCOMPARE(form.sbMsg->height(), 28);
    QVERIFY(KXZoom(form.sbMsg).Zoom);
}

void TestFormZoom::disabledFormsAndControlsStayAsDesigned()
{
    ZoomSample_f form;
    KXZoom(form.edCode).Disable = true;
    SetZoomFontSize(16);
    ZoomForm(form, false, -1);
    QCOMPARE(form.edCode->geometry(), QRect(10, 10, 100, 30));
    QCOMPARE(ControlFontSize(form.edCode), 12);
    QVERIFY(!KXZoom(form.edCode).Zoom);
    QCOMPARE(form.lbName->width(), 82);

    ZoomSample_f off;
    KXZoom(&off).Disable = true;
    ZoomForm(off, true, -1);
    QCOMPARE(off.frameGeometry().size(), QSize(400, 300));
    QCOMPARE(off.edCode->geometry(), QRect(10, 10, 100, 30));
    QVERIFY(!KXZoom(&off).Zoom);
}

QTEST_MAIN(TestFormZoom)
#include "tst_form_zoom.moc"
