// Number display formats: float patterns and printf-style conversions, as tables.
#include "platform/format/float_pattern.h"
#include "platform/format/format_settings.h"
#include "platform/format/printf_format.h"

#include <QTest>
#include <limits>

using namespace kx::format;

namespace {

// The negative section brings its own parentheses, which take the place of the minus sign.
const QString Accounting = QStringLiteral("#,###,###,###,###,###,##0.00;(#,###,###,###,###,###,##0.00)");

// Swaps the roles of comma and point compared with the default settings, so a separator written
// into the code instead of read from the settings would show up in the result.
FormatSettings Continental()
{
    FormatSettings s;
    s.decimalSeparator = QStringLiteral(",");
    s.thousandSeparator = QStringLiteral(".");
    return s;
}

} // namespace

// Pins down the exact text of two formatters: FormatFloat, which takes placeholder patterns with
// sections, and FormatPrintf, which takes percent conversions and returns an optional that is
// empty when the pattern or value is refused. Tables filled by the _data slots drive most cases,
// one run of the matching slot per row. The Separators slots pass their own settings, since the
// tables rely on the defaults. Both formatters are held to the same rounding, so a change to
// shared digit handling can break rows in either table.
class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void floatPattern_data();
    void floatPattern();
    void floatPatternSeparators();
    void printf_data();
    void printf();
    void printfRejects_data();
    void printfRejects();
    void printfSeparators();
};

void TestNumberFormat::floatPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Needed for the rows on non-finite values, which have no literal of their own.
    const double inf = std::numeric_limits<double>::infinity();

    // Thousands, forced and optional digits.
    QTest::newRow("grouped") << "#,##0.00" << 1234.5 << "1,234.50";
    QTest::newRow("grouped negative") << "#,##0.00" << -1234.5 << "-1,234.50";
    QTest::newRow("grouped zero") << "#,##0.00" << 0.0 << "0.00";
    QTest::newRow("grouped below thousand") << "#,##0.00" << 999.0 << "999.00";
    QTest::newRow("grouped millions") << "#,###" << 1234567.0 << "1,234,567";
    // A comma anywhere among the digits turns grouping on for the whole number; its place in the
    // pattern sets no group size.
    QTest::newRow("comma position does not matter") << "0,000" << 1234567.0 << "1,234,567";
    // When all the optional decimals fall away, the decimal point goes with them.
    QTest::newRow("optional decimals dropped") << "#,##0.##" << 1234.0 << "1,234";
    QTest::newRow("0.### trims zeros") << "0.###" << 1.5 << "1.5";
    QTest::newRow("0.### whole") << "0.###" << 2.0 << "2";
    QTest::newRow("0.### rounds") << "0.###" << 3.14159 << "3.142";
    // Rounding to three places comes first: 0.0004 becomes 0, while 0.0005 in the next row becomes
    // 0.001.
    QTest::newRow("0.### tiny is 0") << "0.###" << 0.0004 << "0";
    QTest::newRow("0.### tiny rounds up") << "0.###" << 0.0005 << "0.001";
    // With no forced digit, zero leaves nothing to print, not even the point.
    QTest::newRow("# shows nothing for zero") << "#.##" << 0.0 << "";
    QTest::newRow("no integer digit forced") << "#.##" << 0.5 << ".5";
    QTest::newRow("leading zeros") << "00000" << 42.0 << "00042";
    // Placeholders set a minimum for integer digits, so a larger number is never cut on the left.
    QTest::newRow("more digits than placeholders") << "0" << 123456.0 << "123456";
    QTest::newRow("no integer placeholder") << ".00" << 12.5 << "12.50";

    // Rounding: half away from zero, on the decimal value rather than its binary neighbour.
    QTest::newRow("half up") << "0" << 2.5 << "3";
    QTest::newRow("half away negative") << "0" << -2.5 << "-3";
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 needs rounding on the decimal digits. The same holds for 1.005.
    QTest::newRow("2.675") << "0.00" << 2.675 << "2.68";
    QTest::newRow("1.005") << "0.00" << 1.005 << "1.01";
    QTest::newRow("0.005") << "#,##0.00" << 0.005 << "0.01";
    QTest::newRow("-0.005") << "#,##0.00" << -0.005 << "-0.01";
    // The carry lengthens the number, 999.5 to 1000, so grouping has to be applied after rounding.
    QTest::newRow("carry into new digit") << "#,##0" << 999.5 << "1,000";
    QTest::newRow("carry through decimals") << "0.00" << 9.996 << "10.00";
    // The sign is decided after rounding: -0.004 has become 0.00 and loses its minus.
    QTest::newRow("no minus for rounded zero") << "#,##0.00" << -0.004 << "0.00";
    QTest::newRow("no minus zero digits") << "0" << -0.4 << "0";

    // Huge and non-finite values.
    QTest::newRow("1e15") << "#,##0.00" << 1e15 << "1,000,000,000,000,000.00";
    // 1e20 is beyond the range of a 64-bit integer, so the digits cannot be taken by way of one.
    QTest::newRow("1e20") << "#,##0" << 1e20 << "100,000,000,000,000,000,000";
    QTest::newRow("13 digits") << "#,##0" << 1234567890123.0 << "1,234,567,890,123";
    // NaN and infinities ignore the pattern and give fixed words, with a minus for negative
    // infinity.
    QTest::newRow("nan") << "0.00" << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("inf") << "0.00" << inf << "INF";
    QTest::newRow("-inf") << "0.00" << -inf << "-INF";

    // Sections.
    QTest::newRow("sections positive") << "0.00;(0.00);Zero" << 12.345 << "12.35";
    // Sections are positive, negative and zero, in that order. The negative one prints the
    // magnitude and gets no automatic minus.
    QTest::newRow("sections negative") << "0.00;(0.00);Zero" << -12.345 << "(12.35)";
    QTest::newRow("sections zero") << "0.00;(0.00);Zero" << 0.0 << "Zero";
    // The zero section is chosen by the rounded value: 0.001 has no digits left at two decimals,
    // so it counts as zero.
    QTest::newRow("sections rounds to zero") << "0.00;(0.00);Zero" << 0.001 << "Zero";
    QTest::newRow("sections negative rounds to zero") << "0.00;(0.00);Zero" << -0.001 << "Zero";
    // An empty negative section falls back to the first one, and the automatic minus returns.
    QTest::newRow("empty negative section") << "0.00;;Zero" << -5.0 << "-5.00";
    QTest::newRow("two sections zero") << "0.00;(0.00)" << 0.0 << "0.00";
    QTest::newRow("empty zero section") << "#,##0;-#,##0;" << 0.0 << "0";
    QTest::newRow("own negative section rounding to zero") << "0;(0)" << -0.2 << "0";
    // An empty first section, like an empty pattern, selects the general format, which prints the
    // number without fixed decimals.
    QTest::newRow("empty first section is general") << ";(0)" << 1.5 << "1.5";
    QTest::newRow("empty pattern is general") << "" << 1234.5678 << "1234.5678";
    // The sum is stored as 0.30000000000000004, so general output must use fewer digits than the
    // full 17.
    QTest::newRow("general shortest") << "" << 0.1 + 0.2 << "0.3";
    QTest::newRow("general scientific") << "" << 1e20 << "1E20";
    // A quoted semicolon does not split sections. The text stays between the two placeholders, so
    // 12 is printed with its digits on either side.
    QTest::newRow("section separator quoted") << "0' ; '0" << 12.0 << "1 ; 2";
    QTest::newRow("accounting positive") << Accounting << 1234567.891 << "1,234,567.89";
    QTest::newRow("accounting negative") << Accounting << -1234.5 << "(1,234.50)";

    // Literal text.
    QTest::newRow("quoted prefix") << "'$'#,##0.00" << 1234.5 << "$1,234.50";
    // The minus goes in front of the whole text, before the literal prefix, not directly before
    // the digits.
    QTest::newRow("minus before prefix") << "'$'#,##0.00" << -1234.5 << "-$1,234.50";
    QTest::newRow("double quotes") << "\"NT$\" #,##0" << 1000.0 << "NT$ 1,000";
    QTest::newRow("suffix") << "0 'pcs'" << 7.0 << "7 pcs";
    QTest::newRow("unquoted text") << "0.00 元" << 3.0 << "3.00 元";
    // The percent sign does not multiply by 100.
    QTest::newRow("percent is literal") << "0.0%" << 12.34 << "12.3%";
    // Digits fill the placeholders from the right, and literals stay where they stand: nine digits
    // over 3, 2 and 4 places give 123-45-6789.
    QTest::newRow("literal between digits") << "000-00-0000" << 123456789.0 << "123-45-6789";
    QTest::newRow("E without sign is literal") << "0E" << 5.0 << "5E";

    // Scientific.
    QTest::newRow("E+00") << "0.00E+00" << 1234.5 << "1.23E+03";
    QTest::newRow("E+00 small") << "0.00E+00" << 0.000123 << "1.23E-04";
    QTest::newRow("E+00 zero") << "0.00E+00" << 0.0 << "0.00E+00";
    QTest::newRow("E+00 negative") << "0.00E+00" << -1234.5 << "-1.23E+03";
    // E- writes a sign just for negative exponents, while E+ writes one for positive exponents as
    // well.
    QTest::newRow("E-00 hides plus") << "0.00E-00" << 1234.5 << "1.23E03";
    QTest::newRow("E-00 shows minus") << "0.00E-00" << 0.000123 << "1.23E-04";
    // Rounding can raise the exponent: 9.9999e4 at one decimal becomes 10.0e4 and is then written
    // as 1.0e+5.
    QTest::newRow("e+0 carry") << "0.0e+0" << 99999.0 << "1.0e+5";
    // The integer placeholders set how many digits stand before the point, and the exponent
    // follows: 1234.5 is 12.345 times 10 to the 2.
    QTest::newRow("two mantissa digits") << "00.0E+0" << 1234.5 << "12.3E+2";
    QTest::newRow("exponent digits") << "0.0E+000" << 1e100 << "1.0E+100";
    QTest::newRow("optional mantissa decimals") << "0.##E+00" << 1000.0 << "1E+03";
}

void TestNumberFormat::floatPattern()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(pattern, value), expected);
}

void TestNumberFormat::floatPatternSeparators()
{
    const FormatSettings s = Continental();
    QCOMPARE(FormatFloat(QStringLiteral("#,##0.00"), 1234567.5, s), QStringLiteral("1.234.567,50"));
    QCOMPARE(FormatFloat(QStringLiteral("0.00E+00"), 1234.5, s), QStringLiteral("1,23E+03"));
    QCOMPARE(FormatFloat(QString(), 2.5, s), QStringLiteral("2,5"));
    FormatSettings none;
    none.thousandSeparator.clear();
    // Clearing the separator removes the grouping marks, even though the pattern contains a comma.
    QCOMPARE(FormatFloat(QStringLiteral("#,##0.00"), 1234567.5, none), QStringLiteral("1234567.50"));
    // Integers keep every digit, beyond what a double holds.
    QCOMPARE(FormatFloat(QStringLiteral("#,##0"), DecimalDigits::FromInteger(9007199254740993)),
             QStringLiteral("9,007,199,254,740,993"));
    QCOMPARE(
        FormatFloat(QStringLiteral("#,##0"), DecimalDigits::FromInteger(std::numeric_limits<qint64>::min())),
        QStringLiteral("-9,223,372,036,854,775,808"));
}

void TestNumberFormat::printf_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // n: fixed with thousands separators.
    QTest::newRow("%2.2n") << "%2.2n" << QVariant(1234.5) << "1,234.50";
    QTest::newRow("%2.2n negative") << "%2.2n" << QVariant(-1234.5) << "-1,234.50";
    QTest::newRow("%2.2n zero") << "%2.2n" << QVariant(0.0) << "0.00";
    QTest::newRow("%2.2n millions") << "%2.2n" << QVariant(1234567.891) << "1,234,567.89";
    // 0.125 is exact in binary, so this is a true tie and shows the direction of rounding, away
    // from zero.
    QTest::newRow("%2.2n rounds half away") << "%2.2n" << QVariant(-0.125) << "-0.13";
    QTest::newRow("%2.2n rounded zero has no minus") << "%2.2n" << QVariant(-0.001) << "0.00";
    QTest::newRow("%2.0n") << "%2.0n" << QVariant(1234.5) << "1,235";
    QTest::newRow("%n default decimals") << "%n" << QVariant(1234.5) << "1,234.50";
    // The 19 digits exceed what a double holds, so integer variants must not be converted to
    // double on the way.
    QTest::newRow("%2.2n integer") << "%2.2n" << QVariant(qint64(1234567890123456789))
                                   << "1,234,567,890,123,456,789.00";
    QTest::newRow("%2.2n huge") << "%2.2n" << QVariant(1e20) << "100,000,000,000,000,000,000.00";
    // Text that reads as a number is accepted, with the spaces around it ignored.
    QTest::newRow("%2.2n numeric text") << "%2.2n" << QVariant(QStringLiteral(" 1234.5 ")) << "1,234.50";
    QTest::newRow("%N upper case") << "%.1N" << QVariant(1234.56) << "1,234.6";

    // f: fixed.
    QTest::newRow("%2.2f") << "%2.2f" << QVariant(1234.5) << "1234.50";
    QTest::newRow("%f default decimals") << "%f" << QVariant(1) << "1.00";
    QTest::newRow("%.2f 2.675") << "%.2f" << QVariant(2.675) << "2.68";
    QTest::newRow("%.3f") << "%.3f" << QVariant(2.0005) << "2.001";
    QTest::newRow("%.0f") << "%.0f" << QVariant(0.5) << "1";
    QTest::newRow("width right") << "%10.2f" << QVariant(3.14159) << "      3.14";
    // The bar after the conversion makes the padding on the right visible.
    QTest::newRow("width left") << "%-10.2f|" << QVariant(3.14159) << "3.14      |";
    QTest::newRow("width smaller than text") << "%2.2f" << QVariant(-98765.4321) << "-98765.43";
    QTest::newRow("%f nan") << "%f" << QVariant(std::numeric_limits<double>::quiet_NaN()) << "NAN";

    // d, u, x.
    QTest::newRow("%d") << "%d" << QVariant(42) << "42";
    QTest::newRow("%5d") << "%5d" << QVariant(42) << "   42";
    QTest::newRow("%-5d") << "%-5d|" << QVariant(42) << "42   |";
    // For integers, precision is a minimum digit count, and the minus is not counted: five digits
    // plus the sign.
    QTest::newRow("%.5d negative") << "%.5d" << QVariant(-42) << "-00042";
    QTest::newRow("%d rounds float") << "%d" << QVariant(2.5) << "3";
    QTest::newRow("%d rounds negative float") << "%d" << QVariant(-2.5) << "-3";
    QTest::newRow("%d text") << "%d" << QVariant(QStringLiteral("17")) << "17";
    // Written as a subtraction because 9223372036854775808 does not fit in a signed 64-bit
    // literal, even with a minus in front.
    QTest::newRow("%d int64") << "%d" << QVariant(qint64(-9223372036854775807LL - 1))
                              << "-9223372036854775808";
    // A negative int wraps at 32 bits: 2 to the 32 minus 1 is 4294967295.
    QTest::newRow("%u wraps negative") << "%u" << QVariant(-1) << "4294967295";
    QTest::newRow("%x") << "%x" << QVariant(255) << "FF";
    QTest::newRow("%X") << "%X" << QVariant(3054) << "BEE";
    QTest::newRow("%.4x") << "%.4x" << QVariant(255) << "00FF";
    QTest::newRow("%x negative") << "%x" << QVariant(-1) << "FFFFFFFF";
    // This value does not fit in 32 bits, so the two's complement is shown with 16 hex digits
    // instead of 8.
    QTest::newRow("%x negative 64-bit") << "%x" << QVariant(qint64(-4294967297LL)) << "FFFFFFFEFFFFFFFF";

    // e and g.
    QTest::newRow("%e") << "%e" << QVariant(1234.5) << "1.23450000000000E+003";
    // For e, precision counts all significant digits, not decimals: three digits give 1.23.
    // Without a precision, 15 are written. The exponent has at least three digits.
    QTest::newRow("%.3e") << "%.3e" << QVariant(1234.5) << "1.23E+003";
    QTest::newRow("%.3e small negative") << "%.3e" << QVariant(-0.00012345) << "-1.23E-004";
    QTest::newRow("%.3e rounds") << "%.3e" << QVariant(0.0009996) << "1.00E-003";
    QTest::newRow("%e zero") << "%e" << QVariant(0) << "0.00000000000000E+000";
    QTest::newRow("%g") << "%g" << QVariant(1234.5) << "1234.5";
    QTest::newRow("%g whole") << "%g" << QVariant(100) << "100";
    QTest::newRow("%g shortest") << "%g" << QVariant(0.1 + 0.2) << "0.3";
    // This row and the next mark where g changes from fixed to scientific form for small values.
    QTest::newRow("%g 1e-5 fixed") << "%g" << QVariant(0.00001) << "0.00001";
    QTest::newRow("%g 1e-6 scientific") << "%g" << QVariant(0.000001) << "1E-006";
    QTest::newRow("%g large") << "%g" << QVariant(1e20) << "1E020";
    // Four integer digits do not fit in a precision of three, so g goes scientific, while 12.345
    // still fits as 12.3.
    QTest::newRow("%.3g") << "%.3g" << QVariant(1234.5) << "1.23E003";
    QTest::newRow("%.3g fits") << "%.3g" << QVariant(12.345) << "12.3";

    // s, m, literals, argument index.
    QTest::newRow("%s") << "%s" << QVariant(QStringLiteral("abc")) << "abc";
    QTest::newRow("%.2s") << "%.2s" << QVariant(QStringLiteral("abc")) << "ab";
    QTest::newRow("%5s") << "%5s" << QVariant(QStringLiteral("abc")) << "  abc";
    QTest::newRow("%s number") << "%s" << QVariant(2.5) << "2.5";
    QTest::newRow("%m") << "%m" << QVariant(1234.5) << "$1,234.50";
    // The minus stands before the currency symbol.
    QTest::newRow("%m negative") << "%m" << QVariant(-5) << "-$5.00";
    QTest::newRow("text around") << "Total: %2.2n 元" << QVariant(99.5) << "Total: 99.50 元";
    QTest::newRow("percent sign") << "%d%%" << QVariant(50) << "50%";
    QTest::newRow("no conversion") << "abc" << QVariant(1) << "abc";
    // Index 0 names the single value explicitly, so it can be used more than once.
    QTest::newRow("index repeats the value") << "%0:d/%0:d" << QVariant(5) << "5/5";
}

void TestNumberFormat::printf()
{
    QFETCH(QString, pattern);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    const std::optional<QString> text = FormatPrintf(pattern, value);
    // QVERIFY leaves the slot on failure, so the optional is not dereferenced when it is empty.
    QVERIFY(text.has_value());
    QCOMPARE(*text, expected);
}

void TestNumberFormat::printfRejects_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariant>("value");
    // One value is supplied, and a second plain conversion asks for the next argument instead of
    // reusing the first.
    QTest::newRow("second argument") << "%d %d" << QVariant(1);
    QTest::newRow("index 1") << "%1:d" << QVariant(1);
    QTest::newRow("unknown letter") << "%q" << QVariant(1);
    QTest::newRow("pointer") << "%p" << QVariant(1);
    QTest::newRow("trailing percent") << "50%" << QVariant(1);
    // A star would take the width from another argument, and there is none to take.
    QTest::newRow("star width") << "%*d" << QVariant(1);
    QTest::newRow("text for number") << "%2.2n" << QVariant(QStringLiteral("abc"));
    QTest::newRow("date for number") << "%d" << QVariant(QDate(2024, 3, 5));
    // 1e30 is far above the 64-bit limit of about 9.22e18, so it is refused rather than clamped or
    // wrapped.
    QTest::newRow("integer overflow") << "%d" << QVariant(1e30);
    QTest::newRow("nan for integer") << "%d" << QVariant(std::numeric_limits<double>::quiet_NaN());
}

void TestNumberFormat::printfRejects()
{
    QFETCH(QString, pattern);
    QFETCH(QVariant, value);
    // A refusal is an empty optional, which differs from a successful result with empty text.
    QVERIFY(!FormatPrintf(pattern, value).has_value());
}

void TestNumberFormat::printfSeparators()
{
    const FormatSettings s = Continental();
    QCOMPARE(FormatPrintf(QStringLiteral("%2.2n"), 1234567.5, s).value(), QStringLiteral("1.234.567,50"));
    // The f conversion takes the decimal separator from the settings but never groups thousands,
    // unlike n above.
    QCOMPARE(FormatPrintf(QStringLiteral("%2.2f"), 1234567.5, s).value(), QStringLiteral("1234567,50"));
    QCOMPARE(FormatPrintf(QStringLiteral("%.3e"), 1234.5, s).value(), QStringLiteral("1,23E+003"));
    FormatSettings taiwan = FormatSettings::TraditionalChinese();
    // The currency symbol comes from the settings too, here NT$ in place of the default $.
    QCOMPARE(FormatPrintf(QStringLiteral("%m"), 1234.5, taiwan).value(), QStringLiteral("NT$1,234.50"));
}

// Each test file defines its own main() this way, so the two cannot be linked into one program.
QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
