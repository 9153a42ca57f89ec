// Placing dialogs: the keypad positions against a reference form or the host area, and the
// work-area fit; the help-document opener with a real handler process.
#include "framework/core/form_place.h"
#include "framework/core/help_doc.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "platform/widgets/forms/form.h"

#include "fake_desktop_opener.h"
#include "modal_driver.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

// PlaceForm and FitToWorkArea read global settings. Each test starts with a fixed 1600 x 1200 work
// area, so results do not depend on the screen of the machine, and cleanup puts the area and
// TopMin back.
class FormPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { SetWorkAreaOverride(QRect(0, 0, 1600, 1200)); }
    void cleanup()
    {
        SetWorkAreaOverride({});
        AreaRect.reset();
        TopMin = 47;
    }

    void keypadPositions_data();
    void keypadPositions();
    void hostAreaKeepsBelowTopMin();
    void fitToWorkArea_data();
    void fitToWorkArea();
    void helpDocumentIsMadeFromTheTemplateAndOpened();
    void missingHelpTemplateIsReported();
};

void FormPlaceTest::keypadPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("reference"); // left, top, width, height
    QTest::addColumn<QPoint>("expected"); // left, top
    const QRect ref(200, 100, 600, 400);
    // The form is 200 wide and 100 high.
    QTest::newRow("1 bottom left") << 1 << ref << QPoint(200, 400);
    // Left is 200 + (600 - 200) / 2 = 400 and top is 100 + 400 - 100 = 400.
    QTest::newRow("2 bottom centre") << 2 << ref << QPoint(400, 400);
    QTest::newRow("3 bottom right") << 3 << ref << QPoint(600, 400);
    QTest::newRow("5 centre") << 5 << ref << QPoint(400, 250);
    // Odd sizes leave halves: 200 + (601 - 200) / 2 = 400.5 gives 401, and 100 + (401 - 100) / 2 =
    // 250.5 gives 251.
    QTest::newRow("5 rounds half up") << 5 << QRect(200, 100, 601, 401) << QPoint(401, 251);
    QTest::newRow("7 top left") << 7 << ref << QPoint(200, 100);
    QTest::newRow("9 top right") << 9 << ref << QPoint(600, 100);
    QTest::newRow("0 keeps the corner") << 0 << ref << QPoint(200, 100);
    // Bottom left would be -300, -300 + 100 - 100 = -300; both are raised to 0.
    QTest::newRow("negative becomes 0") << 1 << QRect(-300, -300, 100, 100) << QPoint(0, 0);
}

void FormPlaceTest::keypadPositions()
{
    QFETCH(int, position);
    QFETCH(QRect, reference);
    QFETCH(QPoint, expected);
    QWidget ref;
    ref.setGeometry(reference);
    Form form;
    form.resize(200, 100);
    PlaceForm(form, &ref, position);
    QCOMPARE(form.frameGeometry().topLeft(), expected);
}

void FormPlaceTest::hostAreaKeepsBelowTopMin()
{
    // The order here is top, left, height, width, unlike QRect, as the expected corners below
    // show.
    AreaRect = AreaRectValue{10, 30, 600, 800};
    TopMin = 47;
    Form form;
    form.resize(200, 100);
    PlaceForm(form, nullptr, 9);
    // The area's top of 10 lies above TopMin, so the form is put at 47 instead.
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(30 + 800 - 200, 47));
    PlaceForm(form, &form, 1); // the form itself is no reference
    // The top of 510 is already below TopMin and stays as computed.
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(30, 10 + 600 - 100));
}

void FormPlaceTest::fitToWorkArea_data()
{
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");
    QTest::newRow("inside stays") << true << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200);
    QTest::newRow("negative moves in") << false << QRect(-20, -5, 300, 200) << QRect(0, 0, 300, 200);
    // The right edge would be 700 + 300 = 1000 against 800, so left becomes 500; likewise 500 +
    // 200 = 700 against 600 makes top 400. The size is kept.
    QTest::newRow("overhang moves back") << false << QRect(700, 500, 300, 200) << QRect(500, 400, 300, 200);
    // Larger than the area both ways, the form is cut to 800 x 600, which leaves 0, 0 as the one
    // corner that fits.
    QTest::newRow("sizeable is cut") << true << QRect(-10, 50, 1000, 700) << QRect(0, 0, 800, 600);
}

void FormPlaceTest::fitToWorkArea()
{
    QFETCH(bool, sizeable);
    QFETCH(QRect, before);
    QFETCH(QRect, after);
    SetWorkAreaOverride(QRect(0, 0, 800, 600));
    Form form;
    form.SetBorder(sizeable ? BorderStyle::Sizeable : BorderStyle::Dialog);
    form.SetBounds(before.left(), before.top(), before.width(), before.height());
    FitToWorkArea(form);
    QCOMPARE(form.frameGeometry(), after);
}

void FormPlaceTest::helpDocumentIsMadeFromTheTemplateAndOpened()
{
    test::FakeDesktopOpener opener;
    QVERIFY(opener.IsValid());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The space in the folder name checks that the path reaches the handler in one piece.
    ExeDir = dir.filePath(QStringLiteral("app dir"));
    QVERIFY(QDir().mkpath(ExeDir + QStringLiteral("/Doc")));
    QFile blank(ExeDir + QStringLiteral("/Doc/BLANK.doc"));
    QVERIFY(blank.open(QIODevice::WriteOnly));
    blank.write("template");
    // Closing writes the bytes out before ShowHelpDoc copies the template.
    blank.close();

    QVERIFY(ShowHelpDoc(QStringLiteral("G_SIGNIN.doc")));
    const QString document = ExeDir + QStringLiteral("/Doc/G_SIGNIN.doc");
    QFile made(document);
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), QByteArray("template"));
    // The handler runs as a separate process and may report after ShowHelpDoc has returned, so the
    // comparison is retried.
    QTRY_COMPARE(opener.Opened(), document);
}

void FormPlaceTest::missingHelpTemplateIsReported()
{
    // The folder is left empty, with neither the document nor a BLANK.doc to make it from.
    QTemporaryDir dir;
    ExeDir = dir.path();
    QString shown;
    test::WhenModalShown([&](QWidget* w) {
        if (auto* msg = qobject_cast<TMsg_f*>(w))
            shown = msg->lbMsg1->text();
        // Whatever window came up is closed, since ShowHelpDoc cannot return while its message is
        // open.
        w->close();
    });
    QVERIFY(!ShowHelpDoc(QStringLiteral("G_NONE.doc")));
    QVERIFY2(shown.contains(QStringLiteral(u"找不到說明文件")), qPrintable(shown));
    // A failed call must not leave a document behind.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Doc/G_NONE.doc"))));
}

QTEST_MAIN(FormPlaceTest)
#include "tst_form_place.moc"
