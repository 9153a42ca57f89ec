// Date-time display formats, with the Republic-of-China era years.
#include "platform/format/date_time_format.h"
#include "platform/format/format_settings.h"

#include <QTest>

using namespace kx::format;

namespace {

// Month and day have one digit and differ, the hour is past noon, and the milliseconds need a
// leading zero. Padding, swapped fields and the 12-hour clock therefore all show up in the output.
const QDateTime Sample(QDate(2024, 3, 5), QTime(14, 7, 9, 45)); // a Tuesday afternoon

} // namespace

// Checks FormatDateTime by comparing its output with exact expected text. Qt Test runs the private
// slots. A slot ending in _data fills a table first, and the slot with the matching name then runs
// once per row, so adding a case usually means adding a row. The last two slots have no table
// because they change settings between checks or pass invalid values.
class TestDateTimeFormat : public QObject {
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
    void eraYears_data();
    void eraYears();
    void twelveHourClock_data();
    void twelveHourClock();
    void settings();
    void invalidValue();
};

void TestDateTimeFormat::patterns_data()
{
    // Column names and types must match the QFETCH calls in patterns(), since Qt looks them up at
    // run time and not at compile time.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("yyyy/mm/dd") << "yyyy/mm/dd"
                                << "2024/03/05";
    QTest::newRow("yy/m/d") << "yy/m/d"
                            << "24/3/5";
    QTest::newRow("y is two digits") << "y"
                                     << "24";
    QTest::newRow("yyyymmdd") << "yyyymmdd"
                              << "20240305";
    // The era year is the Gregorian year minus 1911, so 2024 gives 113.
    QTest::newRow("eee/mm/dd") << "eee/mm/dd"
                               << "113/03/05";
    QTest::newRow("eeemmdd") << "eeemmdd"
                             << "1130305";
    QTest::newRow("upper case tokens") << "YYYY/MM/DD HH:NN:SS"
                                       << "2024/03/05 14:07:09";
    QTest::newRow("upper case era") << "EEE/MM/DD"
                                    << "113/03/05";
    QTest::newRow("hh:nn:ss") << "hh:nn:ss"
                              << "14:07:09";
    QTest::newRow("h:n:s") << "h:n:s"
                           << "14:7:9";
    // The same mm that gives the month 03 elsewhere gives the minutes 07 when an hour token comes
    // before it.
    QTest::newRow("m after h is minutes") << "hh:mm"
                                          << "14:07";
    // Quoted text between the hour and mm does not break that link, while the mm earlier in the
    // date part still means the month.
    QTest::newRow("m after h through literal") << "yyyy/mm/dd hh'h'mm"
                                               << "2024/03/05 14h07";
    // Just the one- and two-letter forms of m can turn into minutes; mmm keeps its meaning as a
    // month name even after hh.
    QTest::newRow("mmm after h is a month") << "hh mmm"
                                            << "14 Mar";
    QTest::newRow("milliseconds") << "hh:nn:ss.zzz"
                                  << "14:07:09.045";
    QTest::newRow("z unpadded") << "z"
                                << "45";
    QTest::newRow("month names") << "mmm d, yyyy / mmmm"
                                 << "Mar 5, 2024 / March";
    QTest::newRow("day names") << "ddd dddd"
                               << "Tue Tuesday";
    // Five and six d's are not day tokens but stand for the whole short and long date formats,
    // taken here from the default settings.
    QTest::newRow("ddddd short date") << "ddddd"
                                      << "2024/03/05";
    QTest::newRow("dddddd long date") << "dddddd"
                                      << "Tuesday, March 5, 2024";
    QTest::newRow("c") << "c"
                       << "2024/03/05 14:07:09";
    // An empty pattern is not an empty result: it falls back to c, the short date followed by the
    // long time.
    QTest::newRow("empty is c") << ""
                                << "2024/03/05 14:07:09";
    QTest::newRow("t") << "t"
                       << "14:07";
    QTest::newRow("tt") << "tt"
                        << "14:07:09";
    QTest::newRow("single quotes") << "yyyy'年'mm'月'dd'日'"
                                   << "2024年03月05日";
    QTest::newRow("double quotes keep tokens") << "\"dd\" dd"
                                               << "dd 05";
    QTest::newRow("unquoted Chinese") << "yyyy年m月d日"
                                      << "2024年3月5日";
    // A quote that is never closed makes the rest of the pattern literal, so mm is printed as it
    // stands.
    QTest::newRow("unterminated quote") << "yyyy 'mm"
                                        << "2024 mm";
    QTest::newRow("other characters") << "[yyyy-mm-dd]"
                                      << "[2024-03-05]";
    QTest::newRow("unknown letters") << "dd x"
                                     << "05 x";
}

void TestDateTimeFormat::patterns()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // No settings are passed, so the expected texts in the table depend on the default names,
    // separators and short formats.
    QCOMPARE(FormatDateTime(pattern, Sample), expected);
}

void TestDateTimeFormat::eraYears_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("e 2024") << QDate(2024, 1, 1) << "e"
                            << "113";
    // The number of e's is a minimum width. It pads short years, as in 04 for 1915, but never cuts
    // 113 down to two digits.
    QTest::newRow("ee 2024 wider than two") << QDate(2024, 1, 1) << "ee"
                                            << "113";
    QTest::newRow("e 1915") << QDate(1915, 1, 2) << "e/m/d"
                            << "4/1/2";
    QTest::newRow("ee 1915") << QDate(1915, 1, 2) << "ee/mm/dd"
                             << "04/01/02";
    QTest::newRow("eee 1915") << QDate(1915, 1, 2) << "eee/mm/dd"
                              << "004/01/02";
    // 1912 is year 1 of the era: 1912 - 1911 = 1, padded to 001.
    QTest::newRow("eee first year") << QDate(1912, 1, 1) << "eee/mm/dd"
                                    << "001/01/01";
    QTest::newRow("eee 2010") << QDate(2010, 12, 31) << "eee/mm/dd"
                              << "099/12/31";
    QTest::newRow("eee 2011") << QDate(2011, 1, 1) << "eee/mm/dd"
                              << "100/01/01";
    QTest::newRow("ee 1999") << QDate(1999, 6, 30) << "ee.mm"
                             << "88.06";
    // Years before the era go negative by plain subtraction, 1900 - 1911 = -11. The minus sign is
    // not counted in the three padded digits.
    QTest::newRow("year before the era") << QDate(1900, 5, 1) << "eee"
                                         << "-011";
    // More than three e's add no further padding: 1950 - 1911 = 39 gives 039, not 0039.
    QTest::newRow("eeee as eee") << QDate(1950, 1, 1) << "eeee"
                                 << "039";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << "eee/mm/dd"
                              << "113/02/29";
    QTest::newRow("four-digit year below 1000") << QDate(99, 1, 1) << "yyyy"
                                                << "0099";
}

void TestDateTimeFormat::eraYears()
{
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatDateTime(pattern, date), expected);
}

void TestDateTimeFormat::twelveHourClock_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pm lower") << QTime(14, 7) << "h:nn am/pm"
                              << "2:07 pm";
    QTest::newRow("pm upper") << QTime(14, 7) << "hh:nn AM/PM"
                              << "02:07 PM";
    QTest::newRow("mixed case") << QTime(9, 7) << "h Am/Pm"
                                << "9 Am";
    QTest::newRow("a/p") << QTime(14, 7) << "h a/p"
                         << "2 p";
    QTest::newRow("A/P morning") << QTime(9, 7) << "h A/P"
                                 << "9 A";
    QTest::newRow("ampm texts") << QTime(14, 7) << "h ampm"
                                << "2 PM";
    // Hour 0 is shown as 12 on the 12-hour clock, and noon stays 12, so the marker alone tells
    // them apart.
    QTest::newRow("midnight") << QTime(0, 0) << "h am/pm"
                              << "12 am";
    QTest::newRow("noon") << QTime(12, 0) << "h am/pm"
                          << "12 pm";
    // The marker affects hours on either side of it. Here h comes after am/pm, and in the other
    // rows before, so the hour cannot be settled from the text already read.
    QTest::newRow("am/pm before hours") << QTime(23, 59) << "am/pm h:nn"
                                        << "pm 11:59";
    // A quoted marker is plain text and must not switch the clock, so the hour stays 14.
    QTest::newRow("quoted am/pm is text") << QTime(14, 0) << "h 'am/pm'"
                                          << "14 am/pm";
    QTest::newRow("lone a is text") << QTime(14, 0) << "h a"
                                    << "14 a";
}

void TestDateTimeFormat::twelveHourClock()
{
    QFETCH(QTime, time);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatDateTime(pattern, QDateTime(QDate(2024, 3, 5), time)), expected);
}

void TestDateTimeFormat::settings()
{
    FormatSettings s;
    s.dateSeparator = QStringLiteral("-");
    s.timeSeparator = QStringLiteral(".");
    // Unquoted / and : are placeholders for the configured separators, not fixed characters.
    QCOMPARE(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), Sample, s),
             QStringLiteral("2024-03-05 14.07"));
    // Quoting the slash keeps it as written, even though dateSeparator is still a hyphen.
    QCOMPARE(FormatDateTime(QStringLiteral("yyyy'/'mm"), Sample, s), QStringLiteral("2024/03"));

    // The short formats behind c and ddddd come from the settings, the era included.
    s.shortDateFormat = QStringLiteral("eee/mm/dd");
    // The slashes in the nested format are replaced too, since s keeps the separators set above. A
    // date given without a time brings no time part into c.
    QCOMPARE(FormatDateTime(QStringLiteral("c"), QDate(2024, 3, 5), s), QStringLiteral("113-03-05"));
    s.shortDateFormat = QStringLiteral("ddddd"); // names itself: must still end
    // The self-reference contributes no text, so the result is empty.
    QCOMPARE(FormatDateTime(QStringLiteral("c"), QDate(2024, 3, 5), s), QString());
    // Many c's whose formats are many c's again: grows by powers without a limit on expansions
    // (90 c's three levels deep would be 180^3 expansions; the fuzzer found it as a hang).
    s.shortDateFormat = QString(90, u'c');
    s.longTimeFormat = QString(90, u'c');
    // The time of day is not midnight, so that c has a time part to expand through longTimeFormat
    // as well as the date part.
    const QString many = FormatDateTime(s.shortDateFormat, QDateTime(QDate(2024, 3, 5), QTime(23, 59)), s);
    // Bounded by the expansions allowed times the pattern's length (without it: millions).
    QVERIFY2(many.size() < 10000, qPrintable(QString::number(many.size())));

    // A fresh settings object, so none of the changes made to s above reach the Chinese checks.
    const FormatSettings zh = FormatSettings::TraditionalChinese();
    QCOMPARE(FormatDateTime(QStringLiteral("mmmm dddd"), Sample, zh), QStringLiteral("三月 星期二"));
    QCOMPARE(FormatDateTime(QStringLiteral("mmm ddd"), Sample, zh), QStringLiteral("3月 週二"));
    QCOMPARE(FormatDateTime(QStringLiteral("ampm h:nn"), Sample, zh), QStringLiteral("下午 2:07"));
    QCOMPARE(FormatDateTime(QStringLiteral("dddddd"), Sample, zh), QStringLiteral("2024年3月5日"));
    // December and Sunday are the last month and the last day in Qt's numbering (12 and 7), where
    // an index into the name lists is most likely to be off by one.
    QCOMPARE(FormatDateTime(QStringLiteral("mmmm"), QDate(2024, 12, 1), zh), QStringLiteral("十二月"));
    QCOMPARE(FormatDateTime(QStringLiteral("dddd"), QDate(2024, 3, 10), zh), QStringLiteral("星期日"));
}

// An invalid date or date-time gives an empty string, with none of the pattern's literal slashes
// left over.
void TestDateTimeFormat::invalidValue()
{
    QCOMPARE(FormatDateTime(QStringLiteral("yyyy/mm/dd"), QDateTime()), QString());
    QCOMPARE(FormatDateTime(QStringLiteral("yyyy/mm/dd"), QDate()), QString());
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDateTimeFormat)
#include "tst_date_time_format.moc"
