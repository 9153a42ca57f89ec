// The application object maps the forms' Traditional Chinese faces to Traditional Chinese
// fonts that exist, instead of letting the fallback pick the Japanese variant.
#include "platform/widgets/application.h"
#include "platform/widgets/font_substitutions.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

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

    // The faces that actually draw the Chinese characters of a text, Latin faces included:
    // their Chinese glyphs come from the fallback, which must be the Traditional Chinese one.
    void chineseGlyphsComeFromTraditionalChineseFaces_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("text");
        QTest::newRow("細明體") << QStringLiteral(u"細明體") << QStringLiteral(u"請點選連線方式");
        QTest::newRow("新細明體") << QStringLiteral(u"新細明體") << QStringLiteral(u"版本:1.4 最新版本");
        QTest::newRow("Tahoma") << QStringLiteral("Tahoma")
                                << QStringLiteral(u"AnyDesk 3 (WinXP用) 備用連線方式");
    }
    void chineseGlyphsComeFromTraditionalChineseFaces()
    {
        QFETCH(QString, face);
        QFETCH(QString, text);
        QFont font(face);
        font.setPixelSize(16);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Every run that holds a Chinese character.
        QStringList cjkFaces;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            bool chinese = false;
            for (const QChar c : text)
                chinese = chinese
                    || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF && run.rawFont().supportsCharacter(c)
                        && glyphs.contains(run.rawFont().glyphIndexesForString(QString(c)).value(0)));
            if (chinese)
                cjkFaces << run.rawFont().familyName();
        }
        QVERIFY(!cjkFaces.isEmpty());
        for (const QString& family : cjkFaces)
            QVERIFY2(family.endsWith(QStringLiteral(" TC"), Qt::CaseInsensitive),
                     qPrintable(cjkFaces.join(u',')));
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
        QVERIFY2(label.fontInfo().family().endsWith(QStringLiteral(" TC")),
                 qPrintable(label.fontInfo().family()));
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestFontSubstitutions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_substitutions.moc"
