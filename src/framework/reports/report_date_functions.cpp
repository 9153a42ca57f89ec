/*
 * Turns dates and account months into the texts and values that report expressions use.
 * AddDateFunctions registers each function under its report name with a small adapter, which reads
 * the arguments from the variant list and calls the C++ function or works the date out itself. An
 * argument that is no date ends as empty text in the text functions and as null in those that
 * return a date.
 */
#include "framework/reports/report_date_functions.h"

#include "framework/core/date_format.h"
#include "framework/core/session.h"

namespace kx {

namespace {

QVariant DateOrNull(const std::optional<QDate>& date) { return date ? DateResult(*date) : NullResult(); }

} // namespace

QString EDate(const QDate& date, int nMode)
{
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The validity check also guards the table below: a valid date has a month from 1 to 12, so
    // month - 1 stays within it.
    if (nMode != 1 || !date.isValid())
        return {};
    return QStringLiteral("%1 %2, %3")
        .arg(QLatin1StringView(months[date.month() - 1]))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QVariant DYM(const QString& YM)
{
    if (YM.isEmpty())
        return {};
    QString year = YM.left(YM.size() - 2);
    const QString month = YM.right(2);
    // The incoming year is Western, but ParseDate reads it in the session's own year system. With
    // DateSys "1", "202403" therefore becomes the year 2024 - RocYearOffset, month 03. Otherwise
    // the text parsed is "2024/03/01".
    if (DateSys == u"1") {
        bool ok = false;
        const int western = year.trimmed().toInt(&ok);
        if (!ok)
            return NullResult();
        year = QString::number(western - RocYearOffset);
    }
    const std::optional<QDate> date = ParseDate(year + u'/' + month + QStringLiteral("/01"), DateFmt);
    return date ? DateResult(*date) : NullResult();
}

QString WeekDay(const QDate& date)
{
    static const char16_t* const names[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};
    if (LangId != 0 || !date.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7, so Sunday takes index 6, the last name.
    return QString::fromUtf16(names[date.dayOfWeek() - 1]);
}

void AddDateFunctions(ReportFunctionMap& map)
{
    AddReportFunction(map, QStringLiteral("EDate"), [](ReportFunctionHost&, const QVariantList& a) {
        const std::optional<QDate> date = ArgDate(a, 0);
        return QVariant(date ? EDate(*date, ArgInt(a, 1)) : QString());
    });
    AddReportFunction(map, QStringLiteral("FirstDay"), [](ReportFunctionHost&, const QVariantList& a) {
        const std::optional<QDate> date = ArgDate(a, 0);
        return DateOrNull(date ? std::optional(QDate(date->year(), date->month(), 1)) : std::nullopt);
    });
    AddReportFunction(map, QStringLiteral("LastDay"), [](ReportFunctionHost&, const QVariantList& a) {
        const std::optional<QDate> date = ArgDate(a, 0);
        // The length of the month follows the year, so any date in February 2024 gives the 29th.
        return DateOrNull(date ? std::optional(QDate(date->year(), date->month(), date->daysInMonth()))
                               : std::nullopt);
    });
    AddReportFunction(map, QStringLiteral("DYM"),
                      [](ReportFunctionHost&, const QVariantList& a) { return DYM(ArgText(a, 0)); });
    AddReportFunction(map, QStringLiteral("WeekDay"), [](ReportFunctionHost&, const QVariantList& a) {
        const std::optional<QDate> date = ArgDate(a, 0);
        return QVariant(date ? WeekDay(*date) : QString());
    });
}

} // namespace kx
