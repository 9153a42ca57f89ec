// The text helpers of the Excel data export, as one table per helper.
#include "framework/excel_export/fp_text.h"

#include <QTest>

using namespace kx;

// Fixes the results of the export's text helpers for ordinary and odd input. Each slot ending in
// _data fills a table, and Qt Test runs the slot of the same name once per row, which fetches the
// columns by name. Names and types in addColumn and QFETCH must therefore match. Rounding needs no
// table and loops over pairs of input and result.
class FPTextTest : public QObject {
    Q_OBJECT
private slots:
    void strip_trailing_crlf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::addColumn<int>("lines");
        QTest::newRow("plain") << "abc"
                               << "abc" << 1;
        QTest::newRow("one break") << "abc\r\n"
                                   << "abc" << 1;
        // Only one line end is taken off, so a deliberate blank line at the end survives.
        QTest::newRow("two breaks keep one") << "abc\r\n\r\n"
                                             << "abc\r\n"
                                             << 2;
        QTest::newRow("inner break") << "a\r\nb"
                                     << "a\r\nb" << 2;
        QTest::newRow("lone LF stays") << "a\n"
                                       << "a\n"
                                       << 1;
        QTest::newRow("only a break") << "\r\n"
                                      << "" << 1;
        QTest::newRow("empty") << ""
                               << "" << 0;
        // A lone CR and a lone LF both end a line for the count, although the stripping above
        // removes only the pair CR LF.
        QTest::newRow("mixed ends") << "a\rb\nc"
                                    << "a\rb\nc" << 3;
    }
    void strip_trailing_crlf()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QFETCH(int, lines);
        QCOMPARE(StripTrailingCRLF(text), stripped);
        // The count is taken from the unstripped text: a single line break counts as 1 line, but
        // the empty text it strips to counts as 0.
        QCOMPARE(TextLineCount(text), lines);
    }

    void number_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("thousands") << "1,234.50" << true << 1234.5;
        QTest::newRow("blanks around") << "  -12.5 " << true << -12.5;
        QTest::newRow("misplaced commas") << "1,2,3" << true << 123.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("words") << "12 pcs" << false << 0.0;
        // Commas are dropped wherever they stand and never act as a decimal point, so 12,5 becomes
        // 125.
        QTest::newRow("decimal comma is no decimal") << "12,5" << true << 125.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("only commas") << ",," << false << 0.0;
        // Qt's own conversion to double accepts this word, so the helper has to refuse it
        // separately.
        QTest::newRow("not finite") << "inf" << false << 0.0;
        QTest::newRow("Chinese") << QStringLiteral(u"合計") << false << 0.0;
    }
    void number_text()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        QCOMPARE(IsNumberText(text), isNumber);
        // Rows that are no number hold 0.0 only as a filler; the optional result is dereferenced
        // just for real numbers.
        if (isNumber)
            QCOMPARE(*NumberOfText(text), value);
    }

    void excel_number_format_data()
    {
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QString>("excel");
        // The digit after the dot sets the decimals and the letter the grouping; the width before
        // the dot has no effect, as the later row with 10.2 shows.
        QTest::newRow("thousands") << "%2.2n"
                                   << "###,##0.00";
        QTest::newRow("fixed") << "%2.2f"
                               << "#####0.00";
        QTest::newRow("no decimals") << "%2.0n"
                                     << "###,##0";
        QTest::newRow("no width") << "%.3f"
                                  << "#####0.000";
        // Only a small f gives the ungrouped pattern. A missing letter or a capital F falls back
        // to the grouped one.
        QTest::newRow("no letter") << "%2.2"
                                   << "###,##0.00";
        QTest::newRow("capital F is not f") << "%2.1F"
                                            << "###,##0.0";
        QTest::newRow("text before") << "NT$%10.2f"
                                     << "#####0.00";
        QTest::newRow("no dot") << "%g"
                                << "";
        QTest::newRow("no percent") << "#,##0.00"
                                    << "";
        QTest::newRow("no digit after the dot") << "%2.xf"
                                                << "";
        QTest::newRow("dot at the end") << "%2."
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void excel_number_format()
    {
        QFETCH(QString, fmt);
        QFETCH(QString, excel);
        QCOMPARE(ExcelNumberFormat(fmt), excel);
    }

    void halves_round_to_even()
    {
        // Ties go to the even neighbour, so 1.5 and 2.5 both give 2; values beside a tie, such as
        // 2.4999 and 2.51, go to the nearest.
        const double cases[][2] = {{0.5, 0},   {1.5, 2},    {2.5, 2}, {-0.5, 0},
                                   {-1.5, -2}, {2.4999, 2}, {2.51, 3}};
        for (const auto& c : cases)
            QCOMPARE(RoundHalfEven(c[0]), c[1]);
    }
};

QTEST_MAIN(FPTextTest)
#include "tst_fp_text.moc"
