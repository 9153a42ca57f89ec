// Picture masks of entry fields: what a mask takes whole, what it takes as a beginning while
// the user types, and what it refuses.
#include "platform/widgets/controls/picture_mask.h"

#include <QtTest>

using namespace kx;

class PictureMaskTest : public QObject {
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
};

void PictureMaskTest::validate_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    const int ok = QValidator::Acceptable, partial = QValidator::Intermediate, bad = QValidator::Invalid;
    const QString number = QStringLiteral("[-]*8[#][.*6[#]]"); // NumberMask(18, 6, true, true)

    QTest::newRow("number empty") << number << "" << ok;
    QTest::newRow("number sign only") << number << "-" << ok;
    QTest::newRow("number eight places") << number << "-12345678.123456" << ok;
    QTest::newRow("number nine places") << number << "123456789" << bad;
    QTest::newRow("number seven decimals") << number << "1.1234567" << bad;
    QTest::newRow("number letter") << number << "1a" << bad;
    QTest::newRow("number comma") << number << "1,5" << bad;
    QTest::newRow("digits exact count") << "*3#"
                                        << "12" << partial;
    QTest::newRow("digits exact count whole") << "*3#"
                                              << "123" << ok;
    QTest::newRow("any repeat") << "*#"
                                << "98765" << ok;
    QTest::newRow("letter") << "??-#"
                            << "ab-1" << ok;
    QTest::newRow("letter refused") << "??-#"
                                    << "a1" << bad;
    QTest::newRow("literal typed on") << "??-#"
                                      << "ab" << partial;
    QTest::newRow("escaped literal") << "#;#"
                                     << "1#" << ok;
    QTest::newRow("escaped literal is not a digit") << "#;#"
                                                    << "12" << bad;
    QTest::newRow("choice") << "{Y,N}"
                            << "N" << ok;
    QTest::newRow("choice refused") << "{Y,N}"
                                    << "X" << bad;
    QTest::newRow("any character") << "@@" << u"品名"_qs << ok;
    QTest::newRow("regex characters stand for themselves") << "(#)+"
                                                           << "(1)+" << ok;
}

void PictureMaskTest::validate()
{
    QFETCH(QString, picture);
    QFETCH(QString, input);
    QFETCH(int, state);
    PictureValidator validator(picture);
    int pos = int(input.size());
    QCOMPARE(int(validator.validate(input, pos)), state);
}

QTEST_MAIN(PictureMaskTest)
#include "tst_picture_mask.moc"
