/*
 * Fills a function registry with the built-in script functions. Each entry pairs a Pascal
 * declaration, a category and a description with a lambda that receives its arguments by position
 * in a QVariantList and returns a QVariant. The lambdas read those arguments through a few shared
 * helpers, which also set the error policy: text and number reads fall back to an empty string or
 * 0, while date reads and strict conversions raise ScriptError. The lambdas capture nothing, so
 * calls share no state through them. The shared registry is built and filled on the first call to
 * ReportFunctions.
 */
#include "platform/report/engine/standard_functions.h"

#include "platform/format/date_time_format.h"
#include "platform/format/float_pattern.h"
#include "platform/format/format_settings.h"
#include "platform/format/printf_format.h"
#include "platform/format/value_conversion.h"
#include "platform/report/engine/script_error.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace kx::report {

namespace {

// QVariantList::value gives an invalid QVariant for an index past the end, and that counts as null
// too. A missing argument therefore reads as an empty string, just like a null one.
QString Text(const QVariantList& a, int i)
{
    return a.value(i).isNull() ? QString() : format::PlainText(a.value(i));
}

// Anything ToNumber cannot read counts as 0, so the math functions do not raise on bad input.
// Convert is the strict counterpart for scripts that need the error.
double Number(const QVariantList& a, int i)
{
    const std::optional<format::NumericValue> n = format::ToNumber(a.value(i));
    return n ? n->ToDouble() : 0.0;
}

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
int Integer(const QVariantList& a, int i) { return int(std::trunc(Number(a, i))); }

// Unlike Text and Number this has no fallback value: an argument that cannot be read as a date
// ends the call with a ScriptError that quotes it. Callers can use the result without checking it.
QDateTime Moment(const QVariantList& a, int i)
{
    const std::optional<QDateTime> dt = format::ToDateTime(a.value(i));
    if (!dt)
        throw ScriptError(QStringLiteral(u"「%1」不是日期").arg(Text(a, i)));
    return *dt;
}

// Midnight of the day as a QDateTime, so that Date and EncodeDate return the same type as Now.
QVariant DateOnly(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

// Whole numbers come back as integers so that they print without decimals.
QVariant NumberResult(double value)
{
    // The limit 9e15 lies just below 2^53 (9007199254740992), up to which a double holds whole
    // numbers exactly, so the cast loses nothing. Infinity and NaN fail the first test and stay
    // doubles, which keeps them away from the cast. Sqrt(9) comes back as the integer 3, Sqrt(2)
    // as a double.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9e15)
        return qlonglong(value);
    return value;
}

// Shared by StrToInt and StrToFloat; the flag picks both the test and the result type. The
// argument is turned into text first, so a numeric argument is parsed again from its plain text.
QVariant Convert(const QVariantList& a, int i, bool integer)
{
    const QString text = Text(a, i).trimmed();
    const std::optional<format::NumericValue> n = format::ToNumber(text);
    // A number that is not marked as an integer is refused only when an integer was asked for.
    // Empty text is handed to ToNumber like any other text.
    if (!n || (integer && !n->isInteger))
        throw ScriptError(QStringLiteral(u"「%1」不是有效的%2")
                              .arg(text, integer ? QStringLiteral(u"整數") : QStringLiteral(u"數值")));
    return integer ? QVariant(qlonglong(n->integer)) : QVariant(n->ToDouble());
}

// Lengths and positions here count UTF-16 units, as QString does, so a character outside the basic
// plane counts as two.
void AddText(FunctionRegistry& r)
{
    const QString c = QString::fromUtf16(kCategoryString);
    r.Add(QStringLiteral("function Length(s: String): Integer"), c, QStringLiteral(u"字串長度"),
          [](const QVariantList& a) { return QVariant(qlonglong(Text(a, 0).size())); });
    r.Add(QStringLiteral("function Copy(s: String; Index, Count: Integer): String"), c,
          QStringLiteral(u"從第 Index 個字元起取 Count 個字元"), [](const QVariantList& a) {
              const QString s = Text(a, 0);
              // An Index below 1 is treated as 1, and Count is not shortened for it:
              // Copy('abcdef', 0, 2) gives 'ab'.
              const int from = std::max(1, Integer(a, 1));
              const int count = Integer(a, 2);
              // The test on count is needed because QString::mid takes a negative length as "up to
              // the end". For Copy('abcdef', 3, 2) this is mid(2, 2), which gives 'cd'.
              return QVariant(count <= 0 ? QString() : s.mid(from - 1, count));
          });
    // The text to look for is argument 0 and the text searched is argument 1. indexOf counts from
    // 0 and returns -1 on failure, so adding 1 serves both cases: 'cd' in 'abcdef' gives 2 + 1 =
    // 3, and a miss gives 0.
    r.Add(QStringLiteral("function Pos(Substr, s: String): Integer"), c,
          QStringLiteral(u"子字串的位置（從 1 起算，找不到為 0）"),
          [](const QVariantList& a) { return QVariant(qlonglong(Text(a, 1).indexOf(Text(a, 0)) + 1)); });
    r.Add(QStringLiteral("function Trim(s: String): String"), c, QStringLiteral(u"去掉前後空白"),
          [](const QVariantList& a) { return QVariant(Text(a, 0).trimmed()); });
    r.Add(QStringLiteral("function TrimLeft(s: String): String"), c, QStringLiteral(u"去掉前面的空白"),
          [](const QVariantList& a) {
              const QString s = Text(a, 0);
              int i = 0;
              // The bound is tested before the character is read. For a text of blanks only, i
              // stops at the size and mid returns an empty string.
              while (i < s.size() && s[i].isSpace())
                  ++i;
              return QVariant(s.mid(i));
          });
    r.Add(QStringLiteral("function TrimRight(s: String): String"), c, QStringLiteral(u"去掉後面的空白"),
          [](const QVariantList& a) {
              QString s = Text(a, 0);
              // The emptiness test must come first, because back() may not be called on an empty
              // string and a text of blanks is chopped down to nothing.
              while (!s.isEmpty() && s.back().isSpace())
                  s.chop(1);
              return QVariant(s);
          });
    r.Add(QStringLiteral("function UpperCase(s: String): String"), c, QStringLiteral(u"轉成大寫"),
          [](const QVariantList& a) { return QVariant(Text(a, 0).toUpper()); });
    r.Add(QStringLiteral("function LowerCase(s: String): String"), c, QStringLiteral(u"轉成小寫"),
          [](const QVariantList& a) { return QVariant(Text(a, 0).toLower()); });
    // The code becomes a single UTF-16 unit, so only its low 16 bits count: 65 gives 'A', and
    // 65536 + 65 gives 'A' as well.
    r.Add(QStringLiteral("function Chr(i: Integer): Char"), c, QStringLiteral(u"字元碼對應的字元"),
          [](const QVariantList& a) { return QVariant(QString(QChar(char16_t(Integer(a, 0))))); });
    r.Add(QStringLiteral("function Ord(ch: Char): Integer"), c, QStringLiteral(u"字元的字元碼"),
          [](const QVariantList& a) {
              const QString s = Text(a, 0);
              // Looks at the first UTF-16 unit only and ignores the rest. Empty text gives 0,
              // since there is no character to read.
              return QVariant(qlonglong(s.isEmpty() ? 0 : s[0].unicode()));
          });
    r.Add(QStringLiteral("function StringReplace(s, OldPattern, NewPattern: String): String"), c,
          QStringLiteral(u"把字串中所有 OldPattern 換成 NewPattern"), [](const QVariantList& a) {
              const QString from = Text(a, 1);
              QString s = Text(a, 0);
              // An empty pattern leaves the text alone. QString::replace would otherwise match it
              // at every position and put the new text between all the characters.
              return QVariant(from.isEmpty() ? s : s.replace(from, Text(a, 2)));
          });
    r.Add(QStringLiteral("function DupeString(s: String; Count: Integer): String"), c,
          QStringLiteral(u"字串重複 Count 次"),
          [](const QVariantList& a) { return QVariant(Text(a, 0).repeated(std::max(0, Integer(a, 1)))); });
}

void AddMath(FunctionRegistry& r)
{
    const QString c = QString::fromUtf16(kCategoryMath);
    r.Add(QStringLiteral("function Abs(x: Extended): Extended"), c, QStringLiteral(u"絕對值"),
          [](const QVariantList& a) { return NumberResult(std::fabs(Number(a, 0))); });
    // nearbyint follows the current floating-point rounding mode, which by default takes halves to
    // the even neighbour: 2.5 gives 2 and 3.5 gives 4. Code that changes the mode for the thread
    // changes this function too.
    r.Add(QStringLiteral("function Round(x: Extended): Integer"), c, QStringLiteral(u"四捨六入五成雙取整數"),
          [](const QVariantList& a) { return NumberResult(std::nearbyint(Number(a, 0))); });
    r.Add(QStringLiteral("function Trunc(x: Extended): Integer"), c, QStringLiteral(u"捨去小數"),
          [](const QVariantList& a) { return NumberResult(std::trunc(Number(a, 0))); });
    // Computes the same as Trunc; only the declared return type differs. Int(2.7) therefore also
    // comes back as the integer 2 through NumberResult.
    r.Add(QStringLiteral("function Int(x: Extended): Extended"), c, QStringLiteral(u"整數部分"),
          [](const QVariantList& a) { return NumberResult(std::trunc(Number(a, 0))); });
    r.Add(QStringLiteral("function Frac(x: Extended): Extended"), c, QStringLiteral(u"小數部分"),
          [](const QVariantList& a) {
              const double x = Number(a, 0);
              // The fraction keeps the sign of x: for -2.75 this is -2.75 - (-2) = -0.75.
              return NumberResult(x - std::trunc(x));
          });
    // A negative argument gives NaN, which NumberResult passes on as a double without raising an
    // error.
    r.Add(QStringLiteral("function Sqrt(x: Extended): Extended"), c, QStringLiteral(u"平方根"),
          [](const QVariantList& a) { return NumberResult(std::sqrt(Number(a, 0))); });
    r.Add(QStringLiteral("function Power(Base, Exponent: Extended): Extended"), c, QStringLiteral(u"次方"),
          [](const QVariantList& a) { return NumberResult(std::pow(Number(a, 0), Number(a, 1))); });
    r.Add(QStringLiteral("function Min(x, y: Extended): Extended"), c, QStringLiteral(u"較小者"),
          [](const QVariantList& a) { return NumberResult(std::min(Number(a, 0), Number(a, 1))); });
    r.Add(QStringLiteral("function Max(x, y: Extended): Extended"), c, QStringLiteral(u"較大者"),
          [](const QVariantList& a) { return NumberResult(std::max(Number(a, 0), Number(a, 1))); });
}

void AddDate(FunctionRegistry& r)
{
    const QString c = QString::fromUtf16(kCategoryDate);
    r.Add(QStringLiteral("function Date: TDateTime"), c, QStringLiteral(u"今天"),
          [](const QVariantList&) { return DateOnly(QDate::currentDate()); });
    // Returns a bare QTime with no date part, whereas Date and Now return a QDateTime.
    r.Add(QStringLiteral("function Time: TDateTime"), c, QStringLiteral(u"現在時刻"),
          [](const QVariantList&) { return QVariant(QTime::currentTime()); });
    r.Add(QStringLiteral("function Now: TDateTime"), c, QStringLiteral(u"現在的日期時間"),
          [](const QVariantList&) { return QVariant(QDateTime::currentDateTime()); });
    r.Add(QStringLiteral("function YearOf(d: TDateTime): Integer"), c, QStringLiteral(u"年"),
          [](const QVariantList& a) { return QVariant(qlonglong(Moment(a, 0).date().year())); });
    r.Add(QStringLiteral("function MonthOf(d: TDateTime): Integer"), c, QStringLiteral(u"月"),
          [](const QVariantList& a) { return QVariant(qlonglong(Moment(a, 0).date().month())); });
    r.Add(QStringLiteral("function DayOf(d: TDateTime): Integer"), c, QStringLiteral(u"日"),
          [](const QVariantList& a) { return QVariant(qlonglong(Moment(a, 0).date().day())); });
    // Qt numbers the days from Monday = 1 to Sunday = 7. The remainder by 7 turns Sunday into 0
    // before 1 is added, so Sunday gives 1, Monday 2 and Saturday 7.
    r.Add(QStringLiteral("function DayOfWeek(d: TDateTime): Integer"), c,
          QStringLiteral(u"星期（星期日為 1）"),
          [](const QVariantList& a) { return QVariant(qlonglong(Moment(a, 0).date().dayOfWeek() % 7 + 1)); });
    r.Add(QStringLiteral("function EncodeDate(Year, Month, Day: Word): TDateTime"), c,
          QStringLiteral(u"組成日期"), [](const QVariantList& a) {
              // QDate accepts impossible parts and merely becomes invalid, so the check below is
              // what turns 2023/2/29 into an error.
              const QDate d(Integer(a, 0), Integer(a, 1), Integer(a, 2));
              if (!d.isValid())
                  throw ScriptError(QStringLiteral(u"日期 %1/%2/%3 不存在")
                                        .arg(Integer(a, 0))
                                        .arg(Integer(a, 1))
                                        .arg(Integer(a, 2)));
              return DateOnly(d);
          });
    // The lambda knows nothing of the default in the declaration: a list without Months reads as 0
    // and leaves the date unchanged, so the 1 has to be in the list before the call. addMonths
    // keeps the day within the target month, so 31 January plus one month gives the last day of
    // February.
    r.Add(QStringLiteral("function IncMonth(d: TDateTime; Months: Integer = 1): TDateTime"), c,
          QStringLiteral(u"加減月數"),
          [](const QVariantList& a) { return QVariant(Moment(a, 0).addMonths(Integer(a, 1))); });
    r.Add(QStringLiteral("function IsLeapYear(Year: Word): Boolean"), c, QStringLiteral(u"是否為閏年"),
          [](const QVariantList& a) { return QVariant(QDate::isLeapYear(Integer(a, 0))); });
}

void AddConversions(FunctionRegistry& r)
{
    const QString c = QString::fromUtf16(kCategoryConv);
    // Goes to 64 bits directly and not through Integer, whose int could not hold a value such as
    // 3000000000.
    r.Add(
        QStringLiteral("function IntToStr(i: Integer): String"), c, QStringLiteral(u"整數轉字串"),
        [](const QVariantList& a) { return QVariant(QString::number(qlonglong(std::trunc(Number(a, 0))))); });
    r.Add(QStringLiteral("function FloatToStr(e: Extended): String"), c, QStringLiteral(u"數值轉字串"),
          [](const QVariantList& a) { return QVariant(format::PlainText(Number(a, 0))); });
    r.Add(QStringLiteral("function StrToInt(s: String): Integer"), c, QStringLiteral(u"字串轉整數"),
          [](const QVariantList& a) { return Convert(a, 0, true); });
    r.Add(QStringLiteral("function StrToFloat(s: String): Extended"), c, QStringLiteral(u"字串轉數值"),
          [](const QVariantList& a) { return Convert(a, 0, false); });
    r.Add(QStringLiteral("function DateToStr(d: TDateTime): String"), c, QStringLiteral(u"日期轉字串"),
          [](const QVariantList& a) {
              // The default settings are asked for at each call, not once at registration, so the
              // pattern is the one in force when the script runs.
              return QVariant(
                  format::FormatDateTime(format::DefaultFormatSettings().shortDateFormat, Moment(a, 0)));
          });
    r.Add(QStringLiteral("function TimeToStr(d: TDateTime): String"), c, QStringLiteral(u"時間轉字串"),
          [](const QVariantList& a) {
              return QVariant(
                  format::FormatDateTime(format::DefaultFormatSettings().longTimeFormat, Moment(a, 0)));
          });
    r.Add(QStringLiteral("function DateTimeToStr(d: TDateTime): String"), c,
          QStringLiteral(u"日期時間轉字串"), [](const QVariantList& a) {
              return QVariant(format::FormatDateTime(QStringLiteral("c"), Moment(a, 0)));
          });
    // Moment's result is returned as it is, so a time of day it carries is not cut off.
    r.Add(QStringLiteral("function StrToDate(s: String): TDateTime"), c, QStringLiteral(u"字串轉日期"),
          [](const QVariantList& a) { return QVariant(Moment(a, 0)); });
    r.Add(QStringLiteral("function VarToStr(v: Variant): String"), c,
          QStringLiteral(u"任何值轉字串（空值為空字串）"),
          [](const QVariantList& a) { return QVariant(Text(a, 0)); });
}

void AddFormats(FunctionRegistry& r)
{
    const QString c = QString::fromUtf16(kCategoryFormat);
    r.Add(QStringLiteral("function FormatFloat(Fmt: String; Value: Extended): String"), c,
          QStringLiteral(u"依格式（如 #,##0.00）顯示數值"),
          [](const QVariantList& a) { return QVariant(format::FormatFloat(Text(a, 0), Number(a, 1))); });
    r.Add(QStringLiteral("function FormatDateTime(Fmt: String; Value: TDateTime): String"), c,
          QStringLiteral(u"依格式（如 yyyy/mm/dd、eee/mm/dd）顯示日期時間"),
          [](const QVariantList& a) { return QVariant(format::FormatDateTime(Text(a, 0), Moment(a, 1))); });
    r.Add(
        QStringLiteral("function Format(Fmt: String; Args: array of const): String"), c,
        QStringLiteral(u"依格式（如 %2.2n、%d）顯示一個值"), [](const QVariantList& a) {
            // The second argument may be a list or a single value, and both are accepted. Only the
            // first element of a list is used; an empty list leaves a null value for FormatPrintf
            // to judge.
            QVariant value = a.value(1);
            if (value.typeId() == QMetaType::QVariantList)
                value = value.toList().value(0);
            // An empty result means that the format does not fit the value. It becomes a script
            // error quoting both, so that the report author can find the faulty call.
            const std::optional<QString> text = format::FormatPrintf(Text(a, 0), value);
            if (!text)
                throw ScriptError(
                    QStringLiteral(u"格式「%1」不適用於值「%2」").arg(Text(a, 0), format::PlainText(value)));
            return QVariant(*text);
        });
}

void AddOther(FunctionRegistry& r)
{
    const QString c = QString::fromUtf16(kCategoryOther);
    r.Add(QStringLiteral("function ValidInt(s: String): Boolean"), c, QStringLiteral(u"是否為整數"),
          [](const QVariantList& a) {
              // Trims and tests exactly as Convert does, so a text accepted here does not raise in
              // StrToInt. Change the two together.
              const std::optional<format::NumericValue> n = format::ToNumber(Text(a, 0).trimmed());
              return QVariant(n.has_value() && n->isInteger);
          });
    r.Add(QStringLiteral("function ValidFloat(s: String): Boolean"), c, QStringLiteral(u"是否為數值"),
          [](const QVariantList& a) { return QVariant(format::ToNumber(Text(a, 0).trimmed()).has_value()); });
    r.Add(QStringLiteral("function ValidDate(s: String): Boolean"), c, QStringLiteral(u"是否為日期"),
          [](const QVariantList& a) { return QVariant(format::ToDateTime(Text(a, 0)).has_value()); });
    // True for a missing argument as well, because value(0) is then an invalid QVariant.
    r.Add(QStringLiteral("function IsNull(v: Variant): Boolean"), c, QStringLiteral(u"是否為空值"),
          [](const QVariantList& a) { return QVariant(a.value(0).isNull()); });
}

} // namespace

// Adds to the registry it is given and removes nothing, so a separate registry can be filled in
// the same way as the shared one.
void AddStandardFunctions(FunctionRegistry& registry)
{
    AddText(registry);
    AddMath(registry);
    AddDate(registry);
    AddConversions(registry);
    AddFormats(registry);
    AddOther(registry);
}

FunctionRegistry& ReportFunctions()
{
    // The language runs this initialiser once, even if several threads make the first call
    // together, so no caller gets a half-filled registry. The functions are added before the
    // object becomes visible.
    static FunctionRegistry registry = [] {
        FunctionRegistry r;
        AddStandardFunctions(r);
        return r;
    }();
    return registry;
}

} // namespace kx::report
