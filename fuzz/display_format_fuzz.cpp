// Display formats: float, printf and date-time patterns through the memo's FormatValue, the
// platform's formatters directly, and the spreadsheet formats the exports derive from them.
// Input: a selector byte, then "pattern NUL value text".
#include "fuzz_input.h"
#include "platform/format/date_time_format.h"
#include "platform/format/float_pattern.h"
#include "platform/format/printf_format.h"
#include "platform/report/display_format.h"
#include "platform/report/export/excel_number_format.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

namespace {

// Picks one of six value types. Raw bytes are copied into a zeroed number, so fewer than eight
// leave the rest zero, and a double can come out as NaN or infinity.
QVariant ValueOf(uint8_t selector, const QString& text, const uint8_t* raw, size_t rawSize)
{
    switch (selector % 6) {
    case 0: {
        double d = 0;
        std::memcpy(&d, raw, std::min(rawSize, sizeof d));
        return d;
    }
    case 1: {
        qlonglong n = 0;
        std::memcpy(&n, raw, std::min(rawSize, sizeof n));
        return n;
    }
    case 2:
        return text;
    case 3: {
        qint64 ms = 0;
        std::memcpy(&ms, raw, std::min(rawSize, sizeof ms));
        // The remainder keeps its sign, so the date stays within 400 years of 365 days on either
        // side of 1970.
        return QDateTime::fromMSecsSinceEpoch(ms % (400LL * 365 * 86400 * 1000), Qt::UTC);
    }
    case 4:
        return text.size() % 2 == 0;
    default:
        return text.toDouble();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The low two bits pick the format kind, the rest the value type: 13 gives kind 1 and 13 >> 2
    // = 3, a date-time.
    const uint8_t selector = data[0];
    const QString text = kx::fuzz::Text(data + 1, size - 1);
    const qsizetype cut = text.indexOf(QChar(0));
    // Without a NUL, cut is -1 and left(-1) returns the whole text, so all of it is pattern and
    // the value text is empty.
    const QString pattern = text.left(cut);
    const QString valueText = cut < 0 ? QString() : text.mid(cut + 1);
    // The raw bytes start where the pattern does, so a number's bits and the pattern's first
    // characters share input.
    const QVariant value = ValueOf(selector >> 2, valueText, data + 1, size - 1);

    kx::report::DisplayFormat format;
    format.kind = static_cast<kx::report::FormatKind>(selector & 3);
    format.formatString = pattern;
    kx::report::FormatValue(value, format);
    kx::report::FormatValue(value, format, QStringLiteral(","), QStringLiteral("."));
    kx::report::ExcelNumberFormat(format);
    kx::report::ExcelDateFormat(pattern);

    kx::report::PreparedMemo memo;
    memo.value = value;
    memo.format = format;
    memo.text = kx::report::FormatValue(value, format);
    kx::report::ExportedNumber(memo);
    kx::report::ExportedDateTime(memo);

    const double d = value.toDouble();
    // NaN and infinity skip this call; the FormatValue calls above still receive them.
    if (std::isfinite(d))
        kx::format::FormatFloat(pattern, d);
    kx::format::FormatFloat(pattern, kx::format::DecimalDigits::FromInteger(value.toLongLong()));
    kx::format::FormatPrintf(pattern, value);
    kx::format::FormatDateTime(pattern, value.toDateTime());
    return 0;
}
