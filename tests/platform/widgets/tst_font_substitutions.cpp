// The application object maps the forms' Traditional Chinese faces to Traditional Chinese
// fonts that exist, instead of letting the fallback pick the Japanese variant.
#include "platform/widgets/application.h"
#include "platform/widgets/font_substitutions.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

using namespace kx;

class TestFontSubstitutions : public QObject {
    Q_OBJECT
private slots:
    void chineseFacesResolveToTraditionalChinese_data()
    {
        QTest::addColumn<QString>("face");
        for (const QString& face : TraditionalChineseFaces())
            QTest::newRow(qPrintable(face)) << face;
    }
    void chineseFacesResolveToTraditionalChinese()
    {
        QFETCH(QString, face);
        if (QFontDatabase::hasFamily(face))
            QSKIP("the face itself is installed here");
        QFont font(face);
        font.setPixelSize(16);
        const QString resolved = QFontInfo(font).family();
        QVERIFY2(resolved.endsWith(QStringLiteral(" TC")) || resolved.contains(QStringLiteral(" TW")),
                 qPrintable(resolved));
    }

    void windowsGetItWithoutAskingForIt()
    {
        // A label of a form, as the forms set their fonts: only by face and size.
        QLabel label(QStringLiteral(u"請點選連線方式"));
        QFont font(QStringLiteral(u"細明體"));
        font.setPixelSize(13);
        label.setFont(font);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QVERIFY2(label.fontInfo().family().endsWith(QStringLiteral(" TC")), qPrintable(label.fontInfo().family()));
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestFontSubstitutions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_substitutions.moc"
