// FormatValue: which formatter a display format reaches, and what values of every kind show.
#include "platform/format/format_settings.h"
#include "platform/report/display_format.h"

#include <QTest>
#include <limits>

using namespace kx::report;
using kx::format::FormatSettings;

namespace {

// Leaves the field kind at skNone, so only kind and pattern decide the result.
DisplayFormat Format(FormatKind kind, const QString& pattern)
{
    return {kind, pattern, TfrxKXFieldKind::skNone};
}

} // namespace

// Lets FormatKind be used as a test data column; it has to stand at global scope, ahead of the
// first addColumn and QFETCH.
Q_DECLARE_METATYPE(kx::report::FormatKind)

class TestDisplayFormat : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: formatValue_data fills the table, then formatValue runs once
    // per row.
    void formatValue_data();
    void formatValue();
    void nullGivesEmptyText_data();
    void nullGivesEmptyText();
    void separatorsOverload();
};

// Each row gives a kind, a pattern, a value and the expected text. Values are wrapped in QVariant
// by hand because the type streamed in has to match the column type.
void TestDisplayFormat::formatValue_data()
{
    QTest::addColumn<FormatKind>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    const auto N = FormatKind::Number, D = FormatKind::DateTime, T = FormatKind::Text,
               B = FormatKind::Boolean;
    const QDateTime sample(QDate(2024, 3, 5), QTime(14, 7, 9));

    // Numbers: float pattern when it has '#' or starts with '0', else printf-style.
    QTest::newRow("printf n") << N << "%2.2n" << QVariant(1234.5) << "1,234.50";
    QTest::newRow("printf f") << N << "%2.2f" << QVariant(1234.5) << "1234.50";
    // Rounded, not cut off: 41.6 becomes 42.
    QTest::newRow("printf d of float") << N << "%d" << QVariant(41.6) << "42";
    QTest::newRow("pattern #") << N << "#,##0.00" << QVariant(-1234.5) << "-1,234.50";
    // '#' places are optional, so 0.25 gets no trailing zero.
    QTest::newRow("pattern 0") << N << "0.###" << QVariant(0.25) << "0.25";
    // The % is plain text here; the value is not multiplied by 100.
    QTest::newRow("pattern with %") << N << "0.0%" << QVariant(12.34) << "12.3%";
    // Neither '#' nor a leading '0', but no % either, so it still counts as a float pattern. With
    // no place before the dot the zero is dropped.
    QTest::newRow("pattern without %") << N << ".00" << QVariant(0.5) << ".50";
    // Sections are for positive, negative and zero values.
    QTest::newRow("sections") << N << "0.00;(0.00);Zero" << QVariant(0) << "Zero";
    // 2^53 + 1, which a double cannot hold; going through one would end in 992.
    QTest::newRow("big integer exact")
        << N << "#,##0" << QVariant(qint64(9007199254740993)) << "9,007,199,254,740,993";
    // Too large for int64, so it is shown with 15 significant digits and zeros after them.
    QTest::newRow("unsigned beyond int64")
        << N << "%.0f" << QVariant(quint64(18446744073709551615ULL)) << "18446744073709600000";
    QTest::newRow("numeric text") << N << "#,##0.00" << QVariant(QStringLiteral("1234.5")) << "1,234.50";
    QTest::newRow("inf") << N << "#,##0.00" << QVariant(std::numeric_limits<double>::infinity()) << "INF";
    QTest::newRow("bool as number") << N << "0" << QVariant(true) << "1";
    QTest::newRow("empty pattern") << N << "" << QVariant(1234.5) << "1234.5";
    // Without a pattern, large values change to exponent form.
    QTest::newRow("empty pattern huge") << N << "" << QVariant(1e20) << "1E20";
    // A value that does not fit its format shows as it is.
    QTest::newRow("text under number") << N << "%2.2n" << QVariant(QStringLiteral("N/A")) << "N/A";
    QTest::newRow("text under pattern") << N << "#,##0" << QVariant(QStringLiteral("N/A")) << "N/A";
    // Two placeholders for one value: the pattern cannot be filled, so the plain value is shown.
    QTest::newRow("broken printf") << N << "%2.2n %d" << QVariant(5.5) << "5.5";
    // A date is not turned into its day number here.
    QTest::newRow("date under number") << N << "0.00" << QVariant(QDate(2024, 3, 5)) << "2024/03/05";

    // Date-times from every kind of value.
    QTest::newRow("datetime") << D << "eee/mm/dd hh:nn" << QVariant(sample) << "113/03/05 14:07";
    QTest::newRow("date") << D << "yyyy/mm/dd" << QVariant(QDate(2024, 3, 5)) << "2024/03/05";
    QTest::newRow("time") << D << "hh:nn:ss" << QVariant(QTime(8, 30, 1)) << "08:30:01";
    // A time alone lies on day zero of the day count, 1899-12-30.
    QTest::newRow("time has day zero") << D << "yyyy/mm/dd" << QVariant(QTime(8, 30)) << "1899/12/30";
    QTest::newRow("ISO text") << D << "eee/mm/dd hh:nn" << QVariant(QStringLiteral("2024-03-05T14:07:09"))
                              << "113/03/05 14:07";
    // eee is the year of the Republic of China calendar: 2024 - 1911 = 113.
    QTest::newRow("slash text") << D << "eee.mm.dd" << QVariant(QStringLiteral("2024/03/05")) << "113.03.05";
    // 45356 days after 1899-12-30 is 2024-03-05, and .5 is noon.
    QTest::newRow("day number") << D << "yyyy/mm/dd hh:nn" << QVariant(45356.5) << "2024/03/05 12:00";
    // The fraction counts forward even below zero: -1 is 12-29 and .25 is 06:00. Plain subtraction
    // would give 18:00 on 12-28.
    QTest::newRow("negative day number") << D << "yyyy/mm/dd hh:nn" << QVariant(-1.25) << "1899/12/29 06:00";
    QTest::newRow("empty pattern is c") << D << "" << QVariant(sample) << "2024/03/05 14:07:09";
    // With an empty pattern the time is shown for a date-time but not for a bare date.
    QTest::newRow("empty pattern date") << D << "" << QVariant(QDate(2024, 3, 5)) << "2024/03/05";
    QTest::newRow("not a date") << D << "yyyy/mm/dd" << QVariant(QStringLiteral("hello")) << "hello";
    // true must not pass as day number 1.
    QTest::newRow("bool not a date") << D << "yyyy" << QVariant(true) << "True";

    // Text: the plain text, or a printf pattern around it.
    QTest::newRow("text") << T << "" << QVariant(QStringLiteral("abc")) << "abc";
    QTest::newRow("text pattern without %") << T << "ignored" << QVariant(QStringLiteral("abc")) << "abc";
    QTest::newRow("text %s") << T << "[%s] 元" << QVariant(QStringLiteral("abc")) << "[abc] 元";
    // Padded on the left to five characters.
    QTest::newRow("text %5s") << T << "%5s" << QVariant(12) << "   12";
    // The sum is 0.30000000000000004 as a double; the plain text must hide that error.
    QTest::newRow("text of float") << T << "" << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("text of integer") << T << "" << QVariant(qint64(-9007199254740993)) << "-9007199254740993";
    QTest::newRow("text of date") << T << "" << QVariant(QDate(2024, 3, 5)) << "2024/03/05";
    QTest::newRow("text of bool") << T << "" << QVariant(false) << "False";
    QTest::newRow("empty text") << T << "%s" << QVariant(QString()) << "";

    // Booleans: "true text,false text".
    QTest::newRow("Yes,No true") << B << "Yes,No" << QVariant(true) << "Yes";
    QTest::newRow("Yes,No false") << B << "Yes,No" << QVariant(false) << "No";
    // A semicolon separates the two texts as well as a comma.
    QTest::newRow("semicolon pair") << B << "是;否" << QVariant(false) << "否";
    // Numbers other than zero count as true, not just 1.
    QTest::newRow("number true") << B << "Yes,No" << QVariant(2) << "Yes";
    QTest::newRow("number zero") << B << "Yes,No" << QVariant(0.0) << "No";
    QTest::newRow("text Y") << B << "Yes,No" << QVariant(QStringLiteral("Y")) << "Yes";
    QTest::newRow("text false") << B << "Yes,No" << QVariant(QStringLiteral("False")) << "No";
    QTest::newRow("empty false text") << B << "V," << QVariant(false) << "";
    QTest::newRow("single text true") << B << "V" << QVariant(true) << "V";
    // With a single text the false side is empty, the same as for "V," above.
    QTest::newRow("single text false") << B << "V" << QVariant(false) << "";
    QTest::newRow("not a boolean") << B << "Yes,No" << QVariant(QStringLiteral("maybe")) << "maybe";
    QTest::newRow("empty boolean pattern") << B << "" << QVariant(true) << "True";
}

void TestDisplayFormat::formatValue()
{
    QFETCH(FormatKind, kind);
    QFETCH(QString, pattern);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatValue(value, Format(kind, pattern)), expected);
}

// Different ways for a value to be missing. A variant that holds a null date is itself valid, so
// looking at isValid alone would not catch the last two.
void TestDisplayFormat::nullGivesEmptyText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("nullptr") << QVariant::fromValue(nullptr);
    QTest::newRow("null date") << QVariant(QDate());
    QTest::newRow("null datetime") << QVariant(QDateTime());
}

void TestDisplayFormat::nullGivesEmptyText()
{
    QFETCH(QVariant, value);
    // Every missing value is tried with each kind of format.
    for (const DisplayFormat& f :
         {Format(FormatKind::Number, QStringLiteral("#,##0.00")),
          Format(FormatKind::Number, QStringLiteral("%2.2n")),
          Format(FormatKind::DateTime, QStringLiteral("eee/mm/dd")),
          Format(FormatKind::Text, QStringLiteral("%s!")),
          Format(FormatKind::Boolean, QStringLiteral("Yes,No")), Format(FormatKind::Number, QString())}) {
        // Nothing of the pattern may show either: "%s!" must not leave a "!" and "Yes,No" must not
        // give "No".
        QCOMPARE(FormatValue(value, f), QString());
    }
}

// Separators can be passed directly, decimal first and thousands second, or within a whole
// FormatSettings.
void TestDisplayFormat::separatorsOverload()
{
    const QString comma = QStringLiteral(","), dot = QStringLiteral(".");
    // The separators replace those in the pattern's own notation: in "#,##0.00" the comma still
    // marks grouping, though a dot is printed for it.
    QCOMPARE(FormatValue(1234567.891, Format(FormatKind::Number, QStringLiteral("%2.2n")), comma, dot),
             QStringLiteral("1.234.567,89"));
    QCOMPARE(FormatValue(1234567.891, Format(FormatKind::Number, QStringLiteral("#,##0.00")), comma, dot),
             QStringLiteral("1.234.567,89"));
    QCOMPARE(FormatValue(-0.5, Format(FormatKind::Number, QString()), comma, dot), QStringLiteral("-0,5"));
    // An empty thousands separator turns grouping off.
    QCOMPARE(FormatValue(1234567.891, Format(FormatKind::Number, QStringLiteral("%2.2n")), dot, QString()),
             QStringLiteral("1234567.89"));

    // Only the short date format differs from the defaults.
    FormatSettings roc;
    roc.shortDateFormat = QStringLiteral("eee/mm/dd");
    QCOMPARE(FormatValue(QDate(2024, 3, 5), Format(FormatKind::Text, QString()), roc),
             QStringLiteral("113/03/05"));
    // An empty pattern follows the short date of the settings and adds the time with seconds, even
    // when they are zero.
    QCOMPARE(
        FormatValue(QDateTime(QDate(2024, 3, 5), QTime(9, 5)), Format(FormatKind::DateTime, QString()), roc),
        QStringLiteral("113/03/05 09:05:00"));
}

// Only text is formatted, so no window system is needed.
QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_display_format.moc"
