/*
 * Checks two percent-encoders through tables of input and expected text. EncodeUriParam treats its
 * input as raw data for one parameter, so delimiters and percent signs are escaped and decoding
 * must give the input back. EncodeUrl takes a whole address, so delimiters and existing escapes
 * stay, and encoding its result again must change nothing. Each _data function fills the rows that
 * the test function of the same name then runs through one at a time.
 */
#include "platform/net/uri_encoding.h"

#include <QUrl>
#include <QtTest>

class UriEncodingTest : public QObject {
    Q_OBJECT

private slots:
    void encodesParameterValues_data();
    void encodesParameterValues();
    void encodesAddresses_data();
    void encodesAddresses();
};

void UriEncodingTest::encodesParameterValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain key") << QStringLiteral("AwerayRemote2") << QStringLiteral("AwerayRemote2");
    QTest::newRow("unreserved kept") << QStringLiteral("a-z_0.9~") << QStringLiteral("a-z_0.9~");
    // A null QString compares equal to an empty one, so this row accepts either as the result.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("form delimiters") << QStringLiteral("a&b=c+d") << QStringLiteral("a%26b%3Dc%2Bd");
    QTest::newRow("blank is %20, not +") << QStringLiteral("Team Viewer") << QStringLiteral("Team%20Viewer");
    QTest::newRow("percent itself") << QStringLiteral("100%") << QStringLiteral("100%25");
    QTest::newRow("address characters")
        << QStringLiteral("http://x/a?b#c") << QStringLiteral("http%3A%2F%2Fx%2Fa%3Fb%23c");
    QTest::newRow("api key characters")
        << QStringLiteral("MOA-KVTB-3817#-R52Q9046!!") << QStringLiteral("MOA-KVTB-3817%23-R52Q9046%21%21");
    QTest::newRow("chinese as utf-8") << QStringLiteral(u"連線") << QStringLiteral("%E9%80%A3%E7%B7%9A");
    // QString holds this character as two surrogates. They must be joined into one code point
    // before UTF-8 gives the four bytes F0 9F 98 80; encoding each half alone would not decode
    // back.
    QTest::newRow("outside the BMP") << QStringLiteral(u"\U0001F600") << QStringLiteral("%F0%9F%98%80");
    QTest::newRow("controls") << QStringLiteral("a\r\n\tb") << QStringLiteral("a%0D%0A%09b");
}

void UriEncodingTest::encodesParameterValues()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(kx::EncodeUriParam(text), encoded);
    // toLatin1 loses nothing here because the expected text is pure ASCII. The decoding also
    // checks the table itself, as a wrong row would not give its own input back.
    QCOMPARE(QUrl::fromPercentEncoding(encoded.toLatin1()), text);
}

void UriEncodingTest::encodesAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("already clean")
        << QStringLiteral("http://127.0.0.1:8080/CS/files/tools/TeamViewer15/TeamViewer.exe")
        << QStringLiteral("http://127.0.0.1:8080/CS/files/tools/TeamViewer15/TeamViewer.exe");
    QTest::newRow("blanks") << QStringLiteral("http://h/Remote Files/a b.exe")
                            << QStringLiteral("http://h/Remote%20Files/a%20b.exe");
    QTest::newRow("chinese file name")
        << QStringLiteral(u"http://h/檔案.zip") << QStringLiteral("http://h/%E6%AA%94%E6%A1%88.zip");
    QTest::newRow("query and fragment kept")
        << QStringLiteral("http://h/get?name=a&v=1#top") << QStringLiteral("http://h/get?name=a&v=1#top");
    // The lower-case %e6 keeps its case: a valid escape is copied, not decoded and written anew.
    QTest::newRow("existing escapes kept")
        << QStringLiteral("http://h/a%20b%2Fc%e6") << QStringLiteral("http://h/a%20b%2Fc%e6");
    // A percent sign is an escape only with two hex digits after it. "%/5" and "%z%" fail on the
    // first digit and the final "%4" has just one, so each of the three signs becomes %25.
    QTest::newRow("stray percent") << QStringLiteral("http://h/100%/5%z%4")
                                   << QStringLiteral("http://h/100%25/5%25z%254");
    QTest::newRow("characters no URI may hold") << QStringLiteral("http://h/a\"<>\\^`{|}b")
                                                << QStringLiteral("http://h/a%22%3C%3E%5C%5E%60%7B%7C%7Db");
    // These delimiters can be part of an address's structure and stay, whereas EncodeUriParam
    // turns !, + and = into %21, %2B and %3D.
    QTest::newRow("user, port, sub-delims")
        << QStringLiteral("http://u:p@h:81/a;b,c!$'()*+=") << QStringLiteral("http://u:p@h:81/a;b,c!$'()*+=");
    QTest::newRow("line end inside") << QStringLiteral("http://h/a\r") << QStringLiteral("http://h/a%0D");
}

void UriEncodingTest::encodesAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    const QString result = kx::EncodeUrl(text);
    QCOMPARE(result, encoded);
    QVERIFY2(QUrl(result, QUrl::StrictMode).isValid(), qPrintable(result));
    // This holds because valid escapes are kept: "100%" becomes "100%25", and the second pass
    // leaves that %25 alone.
    QCOMPARE(kx::EncodeUrl(result), result); // encoding twice changes nothing
}

QTEST_GUILESS_MAIN(UriEncodingTest)
#include "tst_uri_encoding.moc"
