/*
 * Supplies two sets of settings: the defaults from the header's initializers, and a Traditional
 * Chinese variant that starts from them and replaces names and texts.
 */
#include "platform/format/format_settings.h"

namespace kx::format {

FormatSettings FormatSettings::TraditionalChinese()
{
    FormatSettings s;
    static const char16_t* const numerals[] = {u"一", u"二", u"三", u"四", u"五",   u"六",
                                               u"七", u"八", u"九", u"十", u"十一", u"十二"};
    static const char16_t* const days[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    // The lists already hold the English names and << appends, so they are emptied first.
    s.shortMonthNames.clear();
    s.longMonthNames.clear();
    for (int m = 0; m < 12; ++m) {
        s.shortMonthNames << QString::number(m + 1) + QStringLiteral(u"月");
        s.longMonthNames << QString::fromUtf16(numerals[m]) + QStringLiteral(u"月");
    }
    s.shortDayNames.clear();
    s.longDayNames.clear();
    // The array starts with Sunday, the order the day name lists keep.
    for (const char16_t* day : days) {
        s.shortDayNames << QStringLiteral(u"週") + QString::fromUtf16(day);
        s.longDayNames << QStringLiteral(u"星期") + QString::fromUtf16(day);
    }
    s.amText = QStringLiteral(u"上午");
    s.pmText = QStringLiteral(u"下午");
    s.longDateFormat = QStringLiteral(u"yyyy'年'm'月'd'日'");
    s.currencyText = QStringLiteral(u"NT$");
    return s;
}

const FormatSettings& DefaultFormatSettings()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const FormatSettings settings;
    return settings;
}

} // namespace kx::format
