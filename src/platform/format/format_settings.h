#pragma once
// The locale-like settings that display formats read: separators, the date and time formats
// behind "c", "ddddd", "t" and "tt", month and day names, am/pm texts and the currency sign.
#include <QString>
#include <QStringList>

namespace kx::format {

struct FormatSettings {
    QString decimalSeparator = QStringLiteral(".");
    QString thousandSeparator = QStringLiteral(","); // may be empty: no grouping text
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");
    QString shortDateFormat = QStringLiteral("yyyy/mm/dd");
    QString longDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");
    QString currencyText = QStringLiteral("$");
    int currencyDecimals = 2;
    QStringList shortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                   QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                   QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                   QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    QStringList longMonthNames = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // Sunday first.
    QStringList shortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                 QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                 QStringLiteral("Sat")};
    QStringList longDayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                QStringLiteral("Saturday")};

    // Month and day names, am/pm texts, long date and currency as a Traditional Chinese desktop
    // writes them; separators and the short formats stay as above.
    static FormatSettings TraditionalChinese();
};

// The settings used when a caller gives none.
const FormatSettings& DefaultFormatSettings();

} // namespace kx::format
