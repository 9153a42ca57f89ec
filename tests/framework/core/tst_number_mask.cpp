/*
 * Checks NumberMask against a table of digit counts and options, with mask_data() supplying the
 * rows and mask() running once for each. The expected integer count is what remains after
 * decimals, point, sign and grouping have taken their share, held between 0 and 14.
 */
#include "framework/core/number_mask.h"

#include <QTest>

using namespace kx;
using namespace Qt::StringLiterals;

class TestNumberMask : public QObject {
    Q_OBJECT
private slots:
    void mask_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("mask");
        // 18 - 6 leaves 12; the point and the sign take one each, leaving 10, and grouping takes 2
        // more, giving 8.
        QTest::newRow("18,6 grouped signed") << 18 << 6 << true << true << u"[-]*8[#][.*6[#]]"_s;
        QTest::newRow("18,6 plain") << 18 << 6 << false << false << u"*11[#][.*6[#]]"_s;
        QTest::newRow("integer") << 10 << 0 << false << false << u"*10[#]"_s;
        QTest::newRow("integer grouped") << 10 << 0 << true << false << u"*8[#]"_s;
        QTest::newRow("signed with decimals") << 10 << 2 << false << true << u"[-]*6[#][.*2[#]]"_s;
        QTest::newRow("grouped with decimals") << 12 << 4 << true << false << u"*6[#][.*4[#]]"_s;
        QTest::newRow("small signed grouped") << 3 << 0 << true << true << u"[-]*2[#]"_s;
        QTest::newRow("capped at 14") << 20 << 0 << false << false << u"*14[#]"_s;
        // Grouping is deducted before the cap: 28 still exceeds 14 afterwards, whereas capping
        // first would leave fewer than 14.
        QTest::newRow("capped after grouping") << 28 << 0 << true << false << u"*14[#]"_s;
        QTest::newRow("no room left") << 1 << 1 << false << false << u"*0[#][.*1[#]]"_s;
    }
    void mask()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(bool, grouped);
        QFETCH(bool, sign);
        QFETCH(QString, mask);
        QCOMPARE(NumberMask(digits, decimals, grouped, sign), mask);
    }
};

QTEST_GUILESS_MAIN(TestNumberMask)
#include "tst_number_mask.moc"
