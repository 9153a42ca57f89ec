// The T-SQL adapter: the tokenizer (whose tokens give the text back), the translation for
// SQLite with a column kind lookup, the pass-through form, and LIKE matching.
#include "fuzz_input.h"
#include "platform/data/database_error.h"
#include "platform/data/tsql_like.h"
#include "platform/data/tsql_tokenizer.h"
#include "platform/data/tsql_translator.h"

namespace {

kx::ValueKind ColumnKind(const QString& column)
{
    const QString upper = column.toUpper();
    if (upper.startsWith(u"NA") || upper.startsWith(u"NO"))
        return kx::ValueKind::Text;
    if (upper.startsWith(u"AM") || upper.startsWith(u"QT"))
        return kx::ValueKind::Number;
    if (upper.startsWith(u"DA"))
        return kx::ValueKind::DateTime;
    return kx::ValueKind::Unknown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = kx::fuzz::Text(data, size);
    try {
        QString joined;
        for (const kx::TsqlToken& token : kx::TokenizeTsql(sql)) {
            if (token.text.isEmpty())
                kx::fuzz::Fail("an empty token");
            joined += token.text;
            token.LiteralValue();
            token.UnquotedName();
        }
        if (joined != sql)
            kx::fuzz::Fail("the tokens do not give the statement back");
    } catch (const kx::DatabaseError&) {
    }
    try {
        kx::TranslateTsqlForSqlite(sql, ColumnKind);
    } catch (const kx::DatabaseError&) {
    }
    try {
        kx::PassTsqlThrough(sql);
        kx::TsqlParamNames(sql);
    } catch (const kx::DatabaseError&) {
    }
    kx::ValueKindOfType(sql);
    // LIKE: text, pattern and escape character as the first three lines.
    const QStringList parts = kx::fuzz::Fields(sql, u'\n');
    const QString escape = parts.value(2);
    kx::TsqlLike(parts.value(0), parts.value(1), escape.isEmpty() ? QChar() : escape.at(0));
    return 0;
}
