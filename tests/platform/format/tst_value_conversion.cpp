// Value conversions that display formats lean on, at the edges their texts do not show.
#include "platform/format/value_conversion.h"

#include <QDate>
#include <QTest>

using namespace kx::format;

class TestValueConversion : public QObject {
    Q_OBJECT
private slots:
    void plainText()
    {
        // The whole text has to parse: the leading 12 does not rescue "12abc".
        QVERIFY(!ToNumber(QVariant(QStringLiteral("12abc"))).has_value());
        QVERIFY(!ToNumber(QVariant(QDate(2024, 1, 1))).has_value());
        // Blanks around the digits are ignored, and a whole number keeps its integer form.
        QCOMPARE(ToNumber(QVariant(QStringLiteral(" -12 ")))->integer, qint64(-12));
        QVERIFY(ToNumber(QVariant(QStringLiteral(" -12 ")))->isInteger);
        QVERIFY(!ToDateTime(QVariant(1e12)).has_value());
        QVERIFY(!ToBoolean(QVariant(QDate(2024, 1, 1))).has_value());
        QCOMPARE(PlainText(QVariant(QTime(7, 5, 3))), QStringLiteral("07:05:03"));
        // Fifteen significant digits remain, so the tail ...2345678 rounds to ...2346, and the
        // exponent 17 carries no plus sign.
        QCOMPARE(PlainText(QVariant(123456789012345678.0)), QStringLiteral("1.23456789012346E17"));
    }
};

QTEST_GUILESS_MAIN(TestValueConversion)
#include "tst_value_conversion.moc"
