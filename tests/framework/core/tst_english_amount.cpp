/*
 * Checks EnglishAmount, which spells an amount in upper-case English words, from two directions. A
 * table pins exact texts for chosen amounts: group boundaries, rounding, carries and signs. A
 * random sweep then builds amounts from groups of three digits, has them spelled, and turns the
 * words back into numbers with ReadBack, so no expected text is needed there. The limits of the
 * accepted range and the exception types are tested separately.
 */
#include "framework/core/english_amount.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// Reads the words back into whole amount and cents, to check a wide sweep of amounts without
// writing each text by hand. Knows only the grammar the bills use.
struct Reading {
    qint64 whole = 0;
    int cents = 0;
    // Cleared by a word that fits nowhere. The numbers may then be partial, so test this along
    // with them.
    bool ok = true;
};

// Adds up words in three levels: group holds the part below a thousand, chunk the thousands before
// the next MILLION, and r.whole the finished millions. For ONE THOUSAND TWO HUNDRED THIRTY FOUR
// MILLION, chunk becomes 1000, group 234, and MILLION adds 1234 * 1000000. Empty text reads as
// zero with ok still true, which matches what the function gives for zero.
Reading ReadBack(const QString& text)
{
    static const QHash<QString, int> small = [] {
        QHash<QString, int> h;
        const QStringList ones = u"ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE "
                                 u"THIRTEEN FOURTEEN FIFTEEN SIXTEEN SEVENTEEN EIGHTEEN NINETEEN"_s.split(
                                     u' ');
        for (int i = 0; i < ones.size(); ++i)
            h.insert(ones[i], i + 1);
        const QStringList tens = u"TWENTY THIRTY FORTY FIFTY SIXTY SEVENTY EIGHTY NINETY"_s.split(u' ');
        // TWENTY has index 0, so (0 + 2) * 10 gives 20, and NINETY at index 7 gives 90.
        for (int i = 0; i < tens.size(); ++i)
            h.insert(tens[i], (i + 2) * 10);
        return h;
    }();
    Reading r;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    qint64 group = 0, chunk = 0;
    qsizetype i = 0;
    for (; i < words.size(); ++i) {
        const QString& w = words[i];
        if (small.contains(w)) {
            group += small.value(w);
        } else if (w == u"HUNDRED") {
            // Multiplies what the group holds so far, so the tens and ones must come afterwards:
            // ONE HUNDRED TWENTY THREE runs 1, 100, 120, 123.
            group *= 100;
        } else if (w == u"THOUSAND") {
            chunk += group * 1000;
            group = 0;
        } else if (w == u"MILLION") {
            chunk += group;
            group = 0;
            // MILLION MILLION is a single unit of 10^12. Without looking one word ahead, ONE
            // MILLION MILLION would read as 1,000,000, because chunk is already zero at the second
            // word.
            const bool twice = i + 1 < words.size() && words[i + 1] == u"MILLION";
            r.whole += chunk * (twice ? 1000000000000LL : 1000000LL);
            chunk = 0;
            i += twice ? 1 : 0;
        } else if (w == u"AND" && i + 1 < words.size() && words[i + 1] == u"CENTS") {
            // Steps over AND and CENTS. The break skips the loop's own increment, so i stands on
            // the first cents word for the loop below.
            i += 2;
            break;
        } else {
            r.ok = false;
        }
    }
    // Adds what followed the last MILLION, or the entire amount when there was none.
    r.whole += chunk + group;
    // Cents are a plain sum, FIFTY SIX being 50 + 6. HUNDRED, THOUSAND and MILLION are not in the
    // table, so here they clear ok.
    for (; i < words.size(); ++i) {
        if (!small.contains(words[i]))
            r.ok = false;
        r.cents += small.value(words[i]);
    }
    return r;
}

} // namespace

class TestEnglishAmount : public QObject {
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << QString();
        QTest::newRow("cents only") << 0.5 << u"AND CENTS FIFTY"_s;
        QTest::newRow("5") << 5.0 << u"FIVE"_s;
        QTest::newRow("10") << 10.0 << u"TEN"_s;
        QTest::newRow("15") << 15.0 << u"FIFTEEN"_s;
        QTest::newRow("20") << 20.0 << u"TWENTY"_s;
        QTest::newRow("21") << 21.0 << u"TWENTY ONE"_s;
        QTest::newRow("100") << 100.0 << u"ONE HUNDRED"_s;
        QTest::newRow("110") << 110.0 << u"ONE HUNDRED TEN"_s;
        QTest::newRow("123") << 123.0 << u"ONE HUNDRED TWENTY THREE"_s;
        QTest::newRow("1234.56") << 1234.56 << u"ONE THOUSAND TWO HUNDRED THIRTY FOUR AND CENTS FIFTY SIX"_s;
        QTest::newRow("12.05") << 12.05 << u"TWELVE AND CENTS FIVE"_s;
        QTest::newRow("1234567890.25")
            << 1234567890.25
            << u"ONE THOUSAND TWO HUNDRED THIRTY FOUR MILLION FIVE HUNDRED SIXTY SEVEN THOUSAND "
               u"EIGHT HUNDRED NINETY AND CENTS TWENTY FIVE"_s;
        // Zero groups say nothing, except MILLION after thousands of millions.
        QTest::newRow("2,000,000") << 2e6 << u"TWO MILLION"_s;
        QTest::newRow("1,000,001") << 1000001.0 << u"ONE MILLION ONE"_s;
        QTest::newRow("1,010") << 1010.0 << u"ONE THOUSAND TEN"_s;
        QTest::newRow("100,000") << 1e5 << u"ONE HUNDRED THOUSAND"_s;
        QTest::newRow("1,000,000,000") << 1e9 << u"ONE THOUSAND MILLION"_s;
        QTest::newRow("1,000,500,000") << 1000500000.0 << u"ONE THOUSAND MILLION FIVE HUNDRED THOUSAND"_s;
        QTest::newRow("5,000,000,001") << 5000000001.0 << u"FIVE THOUSAND MILLION ONE"_s;
        QTest::newRow("20,030,000,000") << 20030000000.0 << u"TWENTY THOUSAND THIRTY MILLION"_s;
        // Millions of millions.
        QTest::newRow("10^12") << 1e12 << u"ONE MILLION MILLION"_s;
        QTest::newRow("1,000,001,000,000") << 1000001000000.0 << u"ONE MILLION MILLION ONE MILLION"_s;
        QTest::newRow("10^15") << 1e15 << u"ONE THOUSAND MILLION MILLION"_s;
        // This literal has 15 significant digits but lies beyond the integers a double holds
        // exactly. The expected text depends on the rounding to 15 digits to bring back the
        // trailing zeros.
        QTest::newRow("18 digits")
            << 999999999999999e3
            << u"NINE HUNDRED NINETY NINE THOUSAND NINE HUNDRED NINETY NINE MILLION MILLION "
               u"NINE HUNDRED NINETY NINE THOUSAND NINE HUNDRED NINETY NINE MILLION "
               u"NINE HUNDRED NINETY NINE THOUSAND"_s;
        // Rounding to 15 significant digits before truncating.
        QTest::newRow("binary noise") << 0.1 + 0.2 << u"AND CENTS THIRTY"_s;
        // Plain truncation would give 2 here; the rounding to 15 digits makes it 3 first.
        QTest::newRow("just below 3") << 2.9999999999999996 << u"THREE"_s;
        // Cents, halves to even.
        QTest::newRow("half cent to even, down") << 0.125 << u"AND CENTS TWELVE"_s;
        QTest::newRow("half cent to even, up") << 0.135 << u"AND CENTS FOURTEEN"_s;
        QTest::newRow("above half") << 0.1251 << u"AND CENTS THIRTEEN"_s;
        QTest::newRow("half cent to zero") << 0.005 << QString();
        QTest::newRow("below a cent") << 0.004 << QString();
        // 99.5 cents rounds to 100, which must become one whole unit and not CENTS with a hundred.
        QTest::newRow("cents carry into whole") << 0.995 << u"ONE"_s;
        QTest::newRow("cents carry over thousands") << 999.999 << u"ONE THOUSAND"_s;
        // Negative amounts keep their sign.
        QTest::newRow("negative") << -1234.56
                                  << u"MINUS ONE THOUSAND TWO HUNDRED THIRTY FOUR AND CENTS FIFTY SIX"_s;
        QTest::newRow("negative cents") << -0.5 << u"MINUS AND CENTS FIFTY"_s;
        QTest::newRow("negative zero") << -0.0 << QString();
        // The sign is judged after rounding: -0.001 becomes zero and gives no MINUS.
        QTest::newRow("negative below a cent") << -0.001 << QString();
    }
    void words()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(EnglishAmount(amount), words);
    }

    void outOfRange()
    {
        // 10^18 is the first whole number with 19 digits, and the limit holds for both signs.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, EnglishAmount(1e18));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, EnglishAmount(-1e18));
        // Rounds up to 19 digits.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, EnglishAmount(999999999999999999.0));
        // NaN and infinity are not amounts at all and raise a different type from numbers that are
        // too large.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 EnglishAmount(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 EnglishAmount(std::numeric_limits<double>::infinity()));
        QVERIFY(!EnglishAmount(999999999999999e3).isEmpty());
    }

    // Amounts with random zero groups, read back from the words; the text is single-spaced.
    void sweepReadsBack()
    {
        // A fixed seed repeats the same amounts in each run, so a failure can be reproduced.
        QRandomGenerator rng(20240611);
        for (int n = 0; n < 20000; ++n) {
            qint64 whole = 0;
            const int groups = rng.bounded(1, 6); // up to 15 digits: exact in a double
            // A third of the groups are forced to zero to exercise the skipped ones. Drawing 5, 0
            // and 12 gives 5000012.
            for (int g = 0; g < groups; ++g)
                whole = whole * 1000 + (rng.bounded(3) == 0 ? 0 : rng.bounded(1000));
            // Cents only where the 15 significant digits still hold them.
            const int cents = whole < 10000000000000LL ? rng.bounded(100) : 0;
            const double amount = static_cast<double>(whole) + cents / 100.0;
            const QString text = EnglishAmount(amount);
            // ReadBack drops empty parts when splitting, so doubled, leading or trailing spaces
            // would go unnoticed without this check.
            QCOMPARE(text, text.simplified());
            const Reading r = ReadBack(text);
            if (!r.ok || r.whole != whole || r.cents != cents)
                QFAIL(qPrintable(u"%1.%2 gave %3"_s.arg(whole).arg(cents, 2, 10, QChar(u'0')).arg(text)));
        }
    }
};

QTEST_GUILESS_MAIN(TestEnglishAmount)
#include "tst_english_amount.moc"
