/*
 * Compares texts and decimal texts for SQLite and decides which collation a name or a declared
 * column type gets. CompareTexts holds the rule for text; the two UTF-16 callbacks fit it and the
 * decimal comparison to SQLite's signature. SQL that uses the names written by SqliteCollationFor
 * and CollateClauseFor needs a connection on which RegisterSqliteCollations has run.
 */
#include "platform/data/sqlite_collations.h"

#include "platform/data/query_column.h"
#include "platform/format/decimal.h"

#include <sqlite3.h>

namespace kx {

namespace {

// SQL Server pads the shorter text with blanks before comparing.
QStringView WithoutTrailingBlanks(QStringView text)
{
    // "AB  " shrinks to "AB", and a text of blanks alone becomes empty, so it equals ''. Tabs and
    // other white space stay.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.first(end);
}

// SQLite gives lengths in bytes and no terminator to rely on, so each length is halved to count
// UTF-16 units: 6 bytes are 3 units.
int CompareUtf16(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    return CompareTexts(QStringView(static_cast<const char16_t*>(a), bytesA / 2),
                        QStringView(static_cast<const char16_t*>(b), bytesB / 2));
}

int CompareDecimalUtf16(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    return format::CompareDecimalTexts(QStringView(static_cast<const char16_t*>(a), bytesA / 2),
                                       QStringView(static_cast<const char16_t*>(b), bytesB / 2));
}

} // namespace

int CompareTexts(QStringView a, QStringView b)
{
    return WithoutTrailingBlanks(a).compare(WithoutTrailingBlanks(b), Qt::CaseInsensitive);
}

// Latin1_General_CI_AS becomes KX_CI and Latin1_General_CS_AS becomes RTRIM.
QString SqliteCollationFor(const QString& tsqlCollation)
{
    const QString upper = tsqlCollation.toUpper();
    if (upper == u"BINARY" || upper == u"NOCASE" || upper == u"RTRIM"
        || upper == QLatin1StringView(kTextCollation))
        return upper;
    if (upper.contains(QStringLiteral("_CI")))
        return QString::fromLatin1(kTextCollation);
    return QStringLiteral("RTRIM");
}

QString CollateClauseFor(const QString& declaredType)
{
    switch (ColumnFromDeclaredType(QString(), declaredType).type) {
    case ColumnType::String:
    case ColumnType::WideString:
    case ColumnType::Memo:
    case ColumnType::WideMemo:
        return QStringLiteral(" COLLATE ") + QString::fromLatin1(kTextCollation);
    case ColumnType::Decimal:
        return QStringLiteral(" COLLATE ") + QString::fromLatin1(kDecimalCollation);
    default:
        return {};
    }
}

bool RegisterSqliteCollations(sqlite3* connection)
{
    return sqlite3_create_collation_v2(connection, kTextCollation, SQLITE_UTF16, nullptr, CompareUtf16,
                                       nullptr)
        == SQLITE_OK
        && sqlite3_create_collation_v2(connection, kDecimalCollation, SQLITE_UTF16, nullptr,
                                       CompareDecimalUtf16, nullptr)
        == SQLITE_OK;
}

} // namespace kx
