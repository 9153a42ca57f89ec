/*
 * Translates T-SQL into statements SQLite can run, held in a tree of nodes for plain statements,
 * IF branches and SELECT INTO. The text is tokenized once; a recursive parser then moves a shared
 * position over the significant tokens, finds where each statement ends and hands that range to
 * the rewriter. Rewriting does not change tokens: it first collects edits keyed by token index and
 * then writes the SQL in one pass, noting parameters in the order their '?' appear. T-SQL's '+'
 * needs the kinds of both sides, which a set of backward and forward scans works out from
 * literals, functions, casts and a column lookup supplied by the caller. Syntax that is recognised
 * as having no counterpart raises DatabaseError.
 */
#include "platform/data/tsql_translator.h"

#include "platform/data/database_error.h"
#include "platform/data/sqlite_collations.h"
#include "platform/data/tsql_tokenizer.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace kx {

namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = TsqlTokenKind;
// "Not found" for the scans below. It is the largest size_t, so it must be compared before it is
// used in arithmetic or as an index.
constexpr size_t kNone = static_cast<size_t>(-1);

// Words that begin a statement in a batch; where T-SQL allows statements to follow each other
// without ';', these are what ends the previous one.
bool IsStatementKeyword(const QString& word)
{
    static const QSet<QString> words = {
        u"SELECT"_s, u"INSERT"_s,   u"UPDATE"_s,   u"DELETE"_s,  u"DROP"_s,    u"CREATE"_s,   u"ALTER"_s,
        u"IF"_s,     u"ELSE"_s,     u"TRUNCATE"_s, u"EXEC"_s,    u"EXECUTE"_s, u"DECLARE"_s,  u"PRINT"_s,
        u"BEGIN"_s,  u"WHILE"_s,    u"RETURN"_s,   u"MERGE"_s,   u"GO"_s,      u"GOTO"_s,     u"RAISERROR"_s,
        u"COMMIT"_s, u"ROLLBACK"_s, u"USE"_s,      u"WAITFOR"_s, u"BREAK"_s,   u"CONTINUE"_s, u"SET"_s};
    return words.contains(word);
}

// Statements that only make sense with T-SQL's procedural side or server, which SQLite lacks.
bool IsUnsupportedStatement(const QString& word)
{
    static const QSet<QString> words = {u"DECLARE"_s, u"EXEC"_s,      u"EXECUTE"_s, u"PRINT"_s,
                                        u"WHILE"_s,   u"RETURN"_s,    u"MERGE"_s,   u"GO"_s,
                                        u"GOTO"_s,    u"RAISERROR"_s, u"USE"_s,     u"WAITFOR"_s,
                                        u"BREAK"_s,   u"CONTINUE"_s,  u"SET"_s};
    return words.contains(word);
}

bool IsTransactionWord(const QString& word) { return word == u"TRAN" || word == u"TRANSACTION"; }

// Inner double quotes are doubled, so a name holding one cannot end the quoted name early: a"b
// becomes "a""b".
QString QuoteName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Builds a string literal; a quote inside is doubled, so O'Neil becomes 'O''Neil'.
QString SqlString(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Takes the upper-case type name without its length. Dates go to TEXT because SQLite has no date
// type: CAST('2024-01-02' AS DATETIME) would get numeric affinity there and yield 2024. An empty
// result means the type is not known, which RewriteCastType turns into an error.
QString SqliteCastType(const QString& base)
{
    static const QSet<QString> text = {
        u"CHAR"_s,    u"VARCHAR"_s,          u"NCHAR"_s,    u"NVARCHAR"_s,      u"TEXT"_s,      u"NTEXT"_s,
        u"SYSNAME"_s, u"UNIQUEIDENTIFIER"_s, u"DATETIME"_s, u"SMALLDATETIME"_s, u"DATETIME2"_s, u"DATE"_s,
        u"TIME"_s};
    static const QSet<QString> integer = {u"INT"_s,      u"INTEGER"_s, u"BIGINT"_s,
                                          u"SMALLINT"_s, u"TINYINT"_s, u"BIT"_s};
    static const QSet<QString> real = {u"FLOAT"_s, u"REAL"_s};
    static const QSet<QString> numeric = {u"DECIMAL"_s, u"NUMERIC"_s, u"MONEY"_s, u"SMALLMONEY"_s};
    static const QSet<QString> blob = {u"BINARY"_s, u"VARBINARY"_s, u"IMAGE"_s};
    if (text.contains(base))
        return QStringLiteral("TEXT");
    if (integer.contains(base))
        return QStringLiteral("INTEGER");
    if (real.contains(base))
        return QStringLiteral("REAL");
    if (numeric.contains(base))
        return QStringLiteral("NUMERIC");
    if (blob.contains(base))
        return QStringLiteral("BLOB");
    return {};
}

bool IsTextTypeName(const QString& upper)
{
    static const QSet<QString> names = {u"CHAR"_s, u"VARCHAR"_s, u"NCHAR"_s,  u"NVARCHAR"_s,
                                        u"TEXT"_s, u"NTEXT"_s,   u"SYSNAME"_s};
    return names.contains(upper);
}

// Words that cannot end an operand: a '+' after them is a sign, a '(' after them no call.
bool IsExpressionKeyword(const QString& word)
{
    static const QSet<QString> words = {
        u"WHERE"_s,    u"AND"_s,  u"OR"_s,     u"NOT"_s,    u"ON"_s,     u"WHEN"_s,    u"THEN"_s,
        u"ELSE"_s,     u"BY"_s,   u"VALUES"_s, u"IN"_s,     u"IS"_s,     u"LIKE"_s,    u"AS"_s,
        u"DISTINCT"_s, u"TOP"_s,  u"CASE"_s,   u"HAVING"_s, u"EXISTS"_s, u"BETWEEN"_s, u"ALL"_s,
        u"ANY"_s,      u"SOME"_s, u"UNION"_s,  u"FROM"_s,   u"JOIN"_s,   u"INTO"_s,    u"ESCAPE"_s,
        u"COLLATE"_s,  u"SET"_s,  u"SELECT"_s, u"RETURN"_s, u"IF"_s,     u"PRINT"_s,   u"WHILE"_s};
    return words.contains(word);
}

// Covers functions whose result kind does not depend on their arguments. Those that pass an
// argument's kind on, such as ISNULL or MAX, are handled in CallKind. A function missing here is
// Unknown, and a '+' next to it then raises an error unless the other side is NULL, so a new
// function needs an entry in the right set.
ValueKind FunctionResultKind(const QString& upper)
{
    static const QSet<QString> text = {
        u"LTRIM"_s, u"RTRIM"_s,   u"TRIM"_s,      u"UPPER"_s,  u"LOWER"_s,  u"SUBSTRING"_s, u"LEFT"_s,
        u"RIGHT"_s, u"REPLACE"_s, u"REPLICATE"_s, u"SPACE"_s,  u"STR"_s,    u"CHAR"_s,      u"NCHAR"_s,
        u"STUFF"_s, u"REVERSE"_s, u"QUOTENAME"_s, u"CONCAT"_s, u"FORMAT"_s, u"DATENAME"_s};
    static const QSet<QString> number = {
        u"LEN"_s,   u"DATALENGTH"_s, u"CHARINDEX"_s, u"PATINDEX"_s,   u"COUNT"_s,   u"SUM"_s,
        u"AVG"_s,   u"ABS"_s,        u"ROUND"_s,     u"FLOOR"_s,      u"CEILING"_s, u"YEAR"_s,
        u"MONTH"_s, u"DAY"_s,        u"DATEDIFF"_s,  u"DATEPART"_s,   u"ASCII"_s,   u"UNICODE"_s,
        u"SIGN"_s,  u"POWER"_s,      u"SQRT"_s,      u"ROW_NUMBER"_s, u"RANK"_s};
    static const QSet<QString> dateTime = {u"GETDATE"_s, u"DATEADD"_s, u"SYSDATETIME"_s, u"GETUTCDATE"_s};
    if (text.contains(upper))
        return ValueKind::Text;
    if (number.contains(upper))
        return ValueKind::Number;
    if (dateTime.contains(upper))
        return ValueKind::DateTime;
    return ValueKind::Unknown;
}

// Tells '12' or ' 3.5 ' from 'abc', which decides whether a text literal may take part in an
// addition with a number.
bool IsNumberText(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// One side of a '+', as far as it tells whether the '+' adds or joins texts.
struct Operand {
    ValueKind kind = ValueKind::Unknown;
    bool wordText = false; // a text literal that is no number, or texts already joined
};

QString CollateText() { return QStringLiteral(" COLLATE ") + QString::fromLatin1(kTextCollation); }

// Names are compared without regard to case and listed in order of first use, in their first
// spelling: :Id, :B, :ID gives Id, B. This is the list for the whole program; a statement's own
// params repeat a name for each '?' it fills.
QStringList UniqueParamNames(const std::vector<TsqlToken>& tokens)
{
    QStringList names;
    QSet<QString> seen;
    for (const TsqlToken& token : tokens) {
        if (token.kind != Kind::Param)
            continue;
        const QString name = token.ParamName();
        if (!seen.contains(name.toUpper())) {
            seen.insert(name.toUpper());
            names.append(name);
        }
    }
    return names;
}

void Append(std::vector<TsqlNode>& to, std::vector<TsqlNode>&& nodes)
{
    for (TsqlNode& node : nodes)
        to.push_back(std::move(node));
}

// Text put in front of a token, or after the statement: a LIMIT moved from TOP.
struct Piece {
    QString text;
    QString param; // a parameter that follows the text
};

// The edits for one statement, keyed by index into all tokens, not by position among the
// significant ones; mixing the two would edit the wrong token. A later entry for the same token
// overwrites an earlier one in replace, while pieces in before add up and are written even when
// the token itself is replaced.
struct Rewrites {
    std::map<size_t, QString> replace; // token index -> new text ("" drops it)
    std::map<size_t, std::vector<Piece>> before;
    std::vector<Piece> trailing;

    // Tokens first..last (raw indices) become text: the first carries it, the others drop out.
    void Replace(size_t first, size_t last, const QString& text)
    {
        replace[first] = text;
        for (size_t j = first + 1; j <= last; ++j)
            replace[j] = QString();
    }
};

// Two kinds of index run through this class: k, from, to and similar are positions in sig_, the
// list of significant tokens, while sig_[k] is the index into all tokens that the edits use.
// Ranges are half open, so to is the first position that no longer belongs. One object translates
// one text, since the parse position is not reset.
class SqliteTranslator {
public:
    SqliteTranslator(const QString& sql, const ColumnKindLookup& columnKind)
        : sql_(sql), tokens_(TokenizeTsql(sql)), columnKind_(columnKind)
    {
        for (size_t i = 0; i < tokens_.size(); ++i) {
            if (tokens_[i].Significant())
                sig_.push_back(i);
        }
    }

    // ParseNode returns a list because a BEGIN ... END block outside an IF is spliced into its
    // surroundings rather than kept as a node. A text with nothing but spaces, comments and
    // semicolons leaves no nodes and is an error.
    TsqlProgram Translate()
    {
        TsqlProgram program;
        for (;;) {
            SkipSeparators();
            if (AtEnd())
                break;
            Append(program.nodes, ParseNode());
        }
        if (program.nodes.empty())
            throw DatabaseError(QStringLiteral(u"沒有可執行的 SQL 語句"), sql_);
        program.params = UniqueParamNames(tokens_);
        return program;
    }

private:
    // --- navigation over significant tokens ---
    bool AtEnd() const { return p_ >= sig_.size(); }
    const TsqlToken& S(size_t k) const { return tokens_[sig_[k]]; }
    // The upper-case word at k, or an empty string for any other token and past the end. Lookahead
    // such as W(k + 1) is therefore allowed at the last token, and a quoted name like [select]
    // cannot be taken for a keyword.
    QString W(size_t k) const
    {
        return k < sig_.size() && S(k).kind == Kind::Word ? S(k).text.toUpper() : QString();
    }
    bool Sym(size_t k, QStringView symbol) const { return k < sig_.size() && S(k).IsSymbol(symbol); }
    QString Prev(size_t k) const
    {
        if (k == 0)
            return {};
        return S(k - 1).kind == Kind::Word ? S(k - 1).text.toUpper() : S(k - 1).text;
    }
    void SkipSeparators()
    {
        while (!AtEnd() && Sym(p_, u";"))
            ++p_;
    }

    [[noreturn]] void Fail(const QString& what) const
    {
        throw DatabaseError(QStringLiteral(u"SQLite 不支援此 T-SQL 語法：") + what, sql_);
    }

    // The token at open must be the "(" to match. The search stops before to, so a parenthesis
    // that closes outside the range counts as unclosed.
    size_t MatchingParen(size_t open, size_t to) const
    {
        int depth = 0;
        for (size_t k = open; k < to; ++k) {
            if (Sym(k, u"("))
                ++depth;
            if (Sym(k, u")") && --depth == 0)
                return k;
        }
        return kNone;
    }

    // --- statements and control flow ---
    std::vector<TsqlNode> ParseNode()
    {
        // Reads one statement, IF or block at p_ and leaves p_ behind it: on a semicolon, on an
        // END or ELSE that belongs to an enclosing construct, on the next statement, or at the end
        // of the text. Callers rely on this to decide what follows.
        SkipSeparators();
        if (AtEnd())
            Fail(QStringLiteral(u"語句不完整"));
        const QString word = W(p_);
        if (word == u"IF") {
            std::vector<TsqlNode> nodes;
            nodes.push_back(ParseIf());
            return nodes;
        }
        if (word == u"ELSE")
            Fail(QStringLiteral(u"ELSE 之前沒有 IF"));
        if (word == u"END")
            Fail(QStringLiteral(u"END 之前沒有 BEGIN"));
        // BEGIN TRAN is an ordinary statement and has no END, so it must not be read as a block.
        if (word == u"BEGIN" && !IsTransactionWord(W(p_ + 1)))
            return ParseBlock();
        const size_t end = StatementEnd(p_);
        std::vector<TsqlNode> nodes;
        nodes.push_back(BuildStatement(p_, end));
        p_ = end;
        return nodes;
    }

    // The condition has no closing mark in T-SQL, so it runs up to the first statement keyword
    // outside parentheses and CASE. In IF EXISTS (SELECT 1 FROM t) DROP TABLE t the SELECT is
    // inside parentheses and DROP ends the condition. The branches go back through ParseNode, so a
    // nested IF looks for an ELSE before the outer one does and takes the nearest.
    TsqlNode ParseIf()
    {
        const size_t from = ++p_;
        size_t k = from;
        int depth = 0;
        // ELSE is itself a statement keyword; without this count the ELSE of a CASE in the
        // condition would end the condition.
        int caseDepth = 0;
        for (; k < sig_.size(); ++k) {
            if (Sym(k, u"("))
                ++depth;
            else if (Sym(k, u")"))
                --depth;
            else if (depth > 0)
                continue;
            else if (W(k) == u"CASE")
                ++caseDepth;
            else if (caseDepth > 0 && W(k) == u"END")
                --caseDepth;
            else if (caseDepth == 0 && IsStatementKeyword(W(k)))
                break;
        }
        if (k == from)
            Fail(QStringLiteral(u"IF 缺少條件"));
        if (k >= sig_.size())
            Fail(QStringLiteral(u"IF 條件之後缺少語句"));

        TsqlNode node;
        node.kind = TsqlNode::Kind::If;
        node.statement = Rewrite(from, k, {});
        // Wrapping the condition in CASE gives one row with 1 or 0. A condition that comes out as
        // NULL falls to ELSE 0, so it selects the ELSE branch, as in T-SQL.
        node.statement.sql = QStringLiteral("SELECT CASE WHEN ") + node.statement.sql
            + QStringLiteral(" THEN 1 ELSE 0 END");
        node.statement.columnHints.clear();
        p_ = k;
        node.thenBranch = ParseNode();
        // Semicolons between the branch and ELSE are skipped to look ahead. If no ELSE follows,
        // the position goes back, so the caller sees the text right after the branch.
        const size_t afterThen = p_;
        SkipSeparators();
        if (W(p_) == u"ELSE") {
            ++p_;
            node.elseBranch = ParseNode();
        } else {
            p_ = afterThen;
        }
        return node;
    }

    std::vector<TsqlNode> ParseBlock()
    {
        // Starts on BEGIN and returns with p_ just after the matching END. Inner blocks are
        // consumed by the recursive ParseNode call, so the END seen here is this block's own. An
        // empty block gives an empty list.
        ++p_;
        std::vector<TsqlNode> nodes;
        for (;;) {
            SkipSeparators();
            if (AtEnd())
                Fail(QStringLiteral(u"BEGIN 沒有對應的 END"));
            if (W(p_) == u"END") {
                ++p_;
                return nodes;
            }
            Append(nodes, ParseNode());
        }
    }

    // The end (exclusive) of the simple statement that starts at from.
    size_t StatementEnd(size_t from) const
    {
        // T-SQL needs no semicolon between statements, so the end is found from keywords at
        // parenthesis depth 0. In UPDATE t SET a = 1 DELETE FROM u, SET continues the UPDATE, but
        // DELETE follows "1" and so starts the next statement. The returned position is the token
        // that stopped the search, or the end of the text.
        const QString first = W(from);
        int depth = 0;
        int caseDepth = 0;
        bool seenValues = false;
        for (size_t k = from + 1; k < sig_.size(); ++k) {
            if (Sym(k, u"(")) {
                ++depth;
                continue;
            }
            if (Sym(k, u")")) {
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            if (Sym(k, u";"))
                return k;
            const QString word = W(k);
            if (word.isEmpty())
                continue;
            if (word == u"CASE") {
                ++caseDepth;
            } else if (word == u"END") {
                // With no CASE open, this END closes a surrounding BEGIN block and must be left
                // for ParseBlock; in the same way an ELSE is left for ParseIf.
                if (caseDepth == 0)
                    return k;
                --caseDepth;
            } else if (word == u"ELSE") {
                if (caseDepth == 0)
                    return k;
            } else if (word == u"VALUES") {
                // Separates INSERT INTO t SELECT ..., which is one statement, from INSERT INTO t
                // VALUES (1) SELECT ..., which is two.
                seenValues = true;
            } else if (IsStatementKeyword(word) && !ContinuesStatement(word, first, k, seenValues)) {
                return k;
            }
        }
        return sig_.size();
    }

    // A statement keyword that belongs to the statement being read rather than starting one.
    bool ContinuesStatement(const QString& word, const QString& first, size_t k, bool seenValues) const
    {
        // Decides mostly from the token just before the keyword, since the same word can begin a
        // statement or be part of one. After UNION a SELECT goes on with the query; after a table
        // name it starts a new one, unless the statement is an INSERT still waiting for its rows.
        const QString prev = Prev(k);
        // WITH x AS (...) SELECT|INSERT|UPDATE|DELETE: the common table expression's own statement.
        if (first == u"WITH"
            && (word == u"SELECT" || word == u"INSERT" || word == u"UPDATE" || word == u"DELETE"))
            return prev == u")" || prev == u"UNION" || prev == u"ALL" || prev == u"AS";
        if (word == u"SELECT") {
            return prev == u"UNION" || prev == u"ALL" || prev == u"EXCEPT" || prev == u"INTERSECT"
                || prev == u"AS" || (first == u"INSERT" && !seenValues);
        }
        // These words also occur inside definitions, as in ON DELETE CASCADE or in a trigger's
        // AFTER INSERT, where they must not cut the statement in two.
        if (word == u"INSERT" || word == u"UPDATE" || word == u"DELETE") {
            return prev == u"ON" || prev == u"OF" || prev == u"AFTER" || prev == u"BEFORE" || prev == u"FOR"
                || prev == u"INSTEAD" || prev == u",";
        }
        if (word == u"SET")
            return first == u"UPDATE";
        // ALTER TABLE t DROP COLUMN c is one statement.
        if (word == u"DROP")
            return first == u"ALTER";
        // Keeps the IF of DROP TABLE IF EXISTS from being parsed as a branch.
        if (word == u"IF") {
            return prev == u"TABLE" || prev == u"INDEX" || prev == u"VIEW" || prev == u"TRIGGER";
        }
        return false;
    }

    // Builds the node for one simple statement whose range StatementEnd has found. Unsupported
    // statements are refused here by their first word, before any rewriting. A transaction
    // statement is reduced to that word, so whatever follows it in the range is not carried over.
    TsqlNode BuildStatement(size_t from, size_t to)
    {
        const QString first = W(from);
        if (IsUnsupportedStatement(first))
            Fail(first + QStringLiteral(u" 語句"));
        TsqlNode node;
        if (first == u"BEGIN" || first == u"COMMIT" || first == u"ROLLBACK") {
            node.statement.sql = first; // BEGIN TRAN, COMMIT TRAN, ROLLBACK TRAN
            return node;
        }
        if (first == u"SELECT") {
            const size_t into = SelectIntoAt(from, to);
            if (into != kNone) {
                if (into + 1 >= to
                    || (S(into + 1).kind != Kind::Word && S(into + 1).kind != Kind::QuotedName))
                    Fail(QStringLiteral(u"SELECT INTO 缺少資料表名稱"));
                if (Sym(into + 2, u"."))
                    Fail(QStringLiteral(u"SELECT INTO 的資料表名稱只能有一段"));
                // SELECT a INTO #t FROM b is split: the target becomes temp."#t" and the statement
                // keeps just the select, with INTO and the name taken out. A name with a schema is
                // refused because target holds a single quoted name.
                const QString name = S(into + 1).UnquotedName();
                node.kind = TsqlNode::Kind::SelectInto;
                node.temporary = name.startsWith(u'#');
                node.target = node.temporary ? QStringLiteral("temp.") + QuoteName(name) : QuoteName(name);
                node.statement = Rewrite(from, to, {into, into + 1});
                return node;
            }
        }
        node.statement = Rewrite(from, to, {});
        return node;
    }

    // Looks for INTO of the select itself. Parentheses are skipped so that a subquery cannot
    // supply it, and the search gives up at FROM because INTO stands before it.
    size_t SelectIntoAt(size_t from, size_t to) const
    {
        int depth = 0;
        for (size_t k = from + 1; k < to; ++k) {
            if (Sym(k, u"("))
                ++depth;
            else if (Sym(k, u")"))
                --depth;
            else if (depth == 0 && W(k) == u"INTO")
                return k;
            else if (depth == 0 && W(k) == u"FROM")
                return kNone;
        }
        return kNone;
    }

    // --- token rewriting ---
    TsqlStatement Rewrite(size_t from, size_t to, const QSet<size_t>& excluded)
    {
        // Works in two passes. The first visits significant tokens and records edits; the second
        // goes over all tokens of the range, so the original spacing is kept, and writes each one,
        // its replacement or a '?'. The range must not be empty, because the last token is found
        // through sig_[to - 1].
        Rewrites edits;
        const QString first = W(from);
        for (size_t k = from; k < to; ++k) {
            const size_t t = sig_[k];
            const TsqlToken& token = tokens_[t];
            if (excluded.contains(k)) {
                edits.replace[t] = QString();
                continue;
            }
            switch (token.kind) {
            case Kind::NString:
                // SQLite has no N'...' form; cutting the N leaves an ordinary string literal with
                // its doubled quotes intact.
                edits.replace[t] = token.text.mid(1);
                break;
            case Kind::QuotedName:
                // SQLite would read dbo as the name of an attached database, so the schema and its
                // dot are both dropped. Advancing k here keeps the loop from visiting the dot
                // again.
                if (token.UnquotedName().compare(u"dbo", Qt::CaseInsensitive) == 0 && Sym(k + 1, u".")) {
                    edits.replace[t] = QString();
                    edits.replace[sig_[++k]] = QString();
                }
                break;
            case Kind::Word:
                // The returned position is the last token already dealt with, and the loop goes on
                // after it. Returning k itself, as CAST and ISNULL do, lets what stands in the
                // parentheses be rewritten too.
                k = RewriteWord(k, from, to, first, edits);
                break;
            case Kind::Symbol:
                if (token.text == u"..")
                    Fail(QStringLiteral(u"跨資料庫的名稱"));
                // SQLite's '+' only adds numbers, so 'a' + 'b' would be 0 there. A '+' with no
                // operand on its left is a sign and is left as it is.
                if (token.text == u"+" && k > from && EndsOperand(k - 1) && JoinsTexts(k, from, to))
                    edits.replace[t] = QStringLiteral("||");
                break;
            default:
                break;
            }
        }

        TsqlStatement statement;
        QString out;
        // A parameter's name is added at the moment its '?' is written, which keeps
        // statement.params in the order of the marks even when text has moved. SELECT TOP (:n) a
        // FROM t WHERE b = :x ends as ... WHERE b = ? LIMIT ? with the names x, n.
        auto emitPiece = [&](const Piece& piece) {
            out += piece.text;
            if (!piece.param.isEmpty()) {
                out += u'?';
                statement.params.append(piece.param);
            }
        };
        for (size_t t = sig_[from]; t <= sig_[to - 1]; ++t) {
            if (auto found = edits.before.find(t); found != edits.before.end()) {
                for (const Piece& piece : found->second)
                    emitPiece(piece);
            }
            const TsqlToken& token = tokens_[t];
            // Replacements are looked up before the parameter rule. The :n inside a removed TOP
            // (:n) therefore writes no '?' and adds no name; it appears once, with the LIMIT.
            if (auto found = edits.replace.find(t); found != edits.replace.end()) {
                out += found->second;
            } else if (token.kind == Kind::Param) {
                out += u'?';
                statement.params.append(token.ParamName());
            } else if (token.kind == Kind::Comment) {
                out += u' '; // SQLite does not nest /* */ as T-SQL does
            } else {
                out += token.text;
            }
        }
        for (const Piece& piece : edits.trailing)
            emitPiece(piece);
        statement.sql = out.trimmed();
        if (first == u"SELECT")
            statement.columnHints = SelectListHints(from, to);
        return statement;
    }

    // Rewrites the word at k; returns the last significant index it consumed.
    size_t RewriteWord(size_t k, size_t from, size_t to, const QString& first, Rewrites& edits)
    {
        // The order of the tests matters: specific forms come before the general ones that would
        // reject or misread them. Most rules look at a word and its neighbours; those near the end
        // apply just to the first word of the statement.
        const size_t t = sig_[k];
        const QString& text = S(k).text;
        const QString word = text.toUpper();

        // Must come before the test for a single '@', which would report these as variables.
        if (word.startsWith(u"@@")) {
            // kx_spid() is not built into SQLite, so the connection must provide it. changes() and
            // last_insert_rowid() are built in and report on the same connection.
            if (word == u"@@SPID")
                edits.replace[t] = QStringLiteral("kx_spid()");
            else if (word == u"@@ROWCOUNT")
                edits.replace[t] = QStringLiteral("changes()");
            else if (word == u"@@IDENTITY")
                edits.replace[t] = QStringLiteral("last_insert_rowid()");
            else
                Fail(text);
            return k;
        }
        if (word.startsWith(u'@'))
            Fail(QStringLiteral(u"變數 ") + text);
        if (word.startsWith(u'#')) {
            // Temporary tables of the connection; DROP names the temp schema so a main table of the
            // same name is never hit.
            edits.replace[t] = (first == u"DROP" ? QStringLiteral("temp.") : QString()) + QuoteName(text);
            return k;
        }
        if (word == u"DBO" && Sym(k + 1, u".")) {
            edits.replace[t] = QString();
            edits.replace[sig_[k + 1]] = QString();
            return k + 1;
        }
        // These two spellings of sysprocesses are replaced as a whole before the check below
        // refuses names that contain "..".
        if (word == u"MASTER") {
            size_t last = kNone;
            if (Sym(k + 1, u"..") && W(k + 2) == u"SYSPROCESSES")
                last = k + 2;
            if (Sym(k + 1, u".") && W(k + 2) == u"DBO" && Sym(k + 3, u".") && W(k + 4) == u"SYSPROCESSES")
                last = k + 4;
            if (last != kNone) {
                edits.Replace(t, sig_[last], QStringLiteral("kx_sysprocesses"));
                return last;
            }
        }
        if (Sym(k + 1, u".."))
            Fail(QStringLiteral(u"跨資料庫的名稱 ") + text + QStringLiteral(".."));
        // The collation name is consumed along with the keyword, so it is mapped once and not
        // treated as another word.
        if (word == u"COLLATE" && k + 1 < to && S(k + 1).kind == Kind::Word) {
            edits.replace[sig_[k + 1]] = SqliteCollationFor(S(k + 1).text);
            return k + 1;
        }
        if ((first == u"CREATE" || first == u"ALTER") && IsColumnType(k))
            return RewriteColumnType(k, to, edits);
        if (word == u"ISNULL" && Sym(k + 1, u"(")) {
            edits.replace[t] = QStringLiteral("IFNULL");
            return k;
        }
        if (word == u"OBJECT_ID" && Sym(k + 1, u"("))
            return RewriteObjectId(k, to, edits);
        if (word == u"CAST" && Sym(k + 1, u"(")) {
            RewriteCastType(k, to, edits);
            return k;
        }
        // TOP counts as the row limit just after SELECT, SELECT DISTINCT or SELECT ALL; anywhere
        // else the word is left alone, so a column of that name survives.
        if (word == u"TOP" && k > from
            && (W(k - 1) == u"SELECT"
                || ((W(k - 1) == u"DISTINCT" || W(k - 1) == u"ALL") && k - 1 > from
                    && W(k - 2) == u"SELECT")))
            return RewriteTop(k, to, edits);
        if (k == from) {
            if (word == u"DELETE" && W(k + 1) != u"FROM") {
                if (W(k + 1) == u"TOP")
                    Fail(QStringLiteral("DELETE TOP"));
                // DELETE a FROM a JOIN b has a second FROM at the outer level, which SQLite cannot
                // express, so it is refused. A FROM inside a subquery's parentheses is allowed.
                int depth = 0;
                for (size_t j = k + 1; j < to; ++j) {
                    if (Sym(j, u"("))
                        ++depth;
                    else if (Sym(j, u")"))
                        --depth;
                    else if (depth == 0 && W(j) == u"FROM")
                        Fail(QStringLiteral(u"DELETE ... FROM 聯結刪除"));
                }
                edits.replace[t] = QStringLiteral("DELETE FROM");
            } else if (word == u"INSERT" && W(k + 1) != u"INTO") {
                edits.replace[t] = QStringLiteral("INSERT INTO");
            } else if (word == u"TRUNCATE" && W(k + 1) == u"TABLE") {
                // SQLite has no TRUNCATE; TRUNCATE TABLE t becomes DELETE FROM t, one replacement
                // for each of the two words.
                edits.replace[t] = QStringLiteral("DELETE");
                edits.replace[sig_[k + 1]] = QStringLiteral("FROM");
                return k + 1;
            } else if (word == u"CREATE" && W(k + 1) == u"TABLE" && k + 2 < to
                       && S(k + 2).text.startsWith(u'#')) {
                // Returns before the table name on purpose: the loop visits #t next and the rule
                // for '#' quotes it, giving CREATE TEMP TABLE "#t".
                edits.replace[sig_[k + 1]] = QStringLiteral("TEMP TABLE");
                return k + 1;
            }
        }
        return k;
    }

    // A type right after a column name that opens a column definition of CREATE or ALTER TABLE.
    bool IsColumnType(size_t k) const
    {
        // Recognises a type purely by position: in (a INT, b CHAR(3)) the name is at k - 1 and "("
        // or "," at k - 2. A table constraint such as ", PRIMARY KEY (a)" fits the same pattern at
        // KEY, but RewriteColumnType changes nothing for a word it does not know as a type.
        if (k < 2 || (S(k - 1).kind != Kind::Word && S(k - 1).kind != Kind::QuotedName))
            return false;
        return Sym(k - 2, u"(") || Sym(k - 2, u",") || W(k - 2) == u"ADD";
    }

    // Text columns compare as the server does; DECIMAL columns keep exact texts ordered by value.
    // A COLLATE written in the definition is kept (and mapped by the COLLATE rule).
    size_t RewriteColumnType(size_t k, size_t to, Rewrites& edits)
    {
        // last is the final token of the type: the word itself, or the ")" of its length. A
        // collation is attached there, so VARCHAR(20) gets it after the parenthesis and not
        // between the word and its length.
        size_t last = k;
        if (Sym(k + 1, u"(")) {
            last = MatchingParen(k + 1, to);
            if (last == kNone)
                Fail(QStringLiteral(u"欄位型態缺少右括號"));
        }
        const QString type = W(k);
        if (W(last + 1) == u"IDENTITY")
            return RewriteIdentity(k, last, to, edits);
        const bool decimal = type == u"DECIMAL" || type == u"NUMERIC" || type == u"DEC";
        if (decimal)
            edits.replace[sig_[k]] = QString::fromLatin1(kSqliteDecimalType);
        // Checked before a collation is added, since the column would otherwise carry two. The
        // loop then reaches the written COLLATE and maps its name.
        if (W(last + 1) == u"COLLATE")
            return last;
        if (IsTextTypeName(type)) {
            edits.replace[sig_[last]] = S(last).text + CollateText();
        } else if (decimal) {
            // Without a length the type word and the last token are the same, so the text already
            // replaced is taken as the base; using the original would undo the new type name.
            const QString end = last == k ? edits.replace[sig_[k]] : S(last).text;
            edits.replace[sig_[last]] = end + QStringLiteral(" COLLATE ")
                + QString::fromLatin1(kDecimalCollation);
        }
        return last;
    }

    // --- T-SQL's '+': adds numbers, joins texts ---
    bool EndsOperand(size_t k) const
    {
        // Tells a binary '+' from a sign by what stands before it. A keyword such as WHERE or THEN
        // cannot end an operand, while END can, because it closes a CASE.
        switch (S(k).kind) {
        case Kind::String:
        case Kind::NString:
        case Kind::Number:
        case Kind::Param:
        case Kind::QuotedName:
            return true;
        case Kind::Word:
            return W(k) == u"END" || !IsExpressionKeyword(W(k));
        case Kind::Symbol:
            return S(k).text == u")";
        default:
            return false;
        }
    }

    // Accepts NULL and function names as well as columns, so callers that need the difference must
    // test for it themselves.
    bool IsName(size_t k) const
    {
        return k < sig_.size()
            && (S(k).kind == Kind::QuotedName || (S(k).kind == Kind::Word && !IsExpressionKeyword(W(k))));
    }

    size_t MatchingParenBack(size_t close, size_t lower) const
    {
        int depth = 0;
        // Counts down with an unsigned index: close is visited first, lower last, and the index
        // does not have to go below zero to stop.
        for (size_t k = close + 1; k-- > lower;) {
            if (Sym(k, u")"))
                ++depth;
            if (Sym(k, u"(") && --depth == 0)
                return k;
        }
        return kNone;
    }

    // Steps back over "name ." pairs. With lower at the s of s.t.a, k goes from 4 to 2 to 0, and
    // it does not go below lower.
    size_t QualifiedNameStart(size_t k, size_t lower) const
    {
        while (k >= lower + 2 && Sym(k - 1, u".") && IsName(k - 2))
            k -= 2;
        return k;
    }

    // The first token of the primary (literal, name, call, (...), CASE...END) that ends at end.
    size_t PrimaryStartBack(size_t end, size_t lower) const
    {
        // A ")" belongs to a call when a name stands before its "(", and the name is then part of
        // the primary: for LEFT(x, 2) the result is LEFT. After a keyword, as in WHERE (a), it is
        // just the "(".
        if (Sym(end, u")")) {
            const size_t open = MatchingParenBack(end, lower);
            if (open == kNone)
                return kNone;
            if (open > lower && IsName(open - 1))
                return QualifiedNameStart(open - 1, lower);
            return open;
        }
        // Must come before the test for names, which would accept END as one. Nested CASEs are
        // counted so that the outermost one that ends here is found.
        if (W(end) == u"END") {
            int depth = 0;
            for (size_t k = end + 1; k-- > lower;) {
                if (W(k) == u"END")
                    ++depth;
                if (W(k) == u"CASE" && --depth == 0)
                    return k;
            }
            return kNone;
        }
        if (IsName(end))
            return QualifiedNameStart(end, lower);
        const Kind kind = S(end).kind;
        if (kind == Kind::String || kind == Kind::NString || kind == Kind::Number || kind == Kind::Param)
            return end;
        return kNone;
    }

    // The last token of the primary that starts at k.
    size_t PrimaryEnd(size_t k, size_t to) const
    {
        // The forward counterpart of PrimaryStartBack, with an exclusive upper limit. For t.a it
        // returns a, for f(x) the closing parenthesis, and kNone where no primary starts.
        if (Sym(k, u"("))
            return MatchingParen(k, to);
        if (W(k) == u"CASE") {
            int depth = 0;
            for (size_t j = k; j < to; ++j) {
                if (W(j) == u"CASE")
                    ++depth;
                if (W(j) == u"END" && --depth == 0)
                    return j;
            }
            return kNone;
        }
        if (IsName(k)) {
            size_t j = k;
            while (Sym(j + 1, u".") && IsName(j + 2) && j + 2 < to)
                j += 2;
            if (j + 1 < to && Sym(j + 1, u"("))
                return MatchingParen(j + 1, to);
            return j;
        }
        const Kind kind = k < to ? S(k).kind : Kind::Space;
        if (kind == Kind::String || kind == Kind::NString || kind == Kind::Number || kind == Kind::Param)
            return k;
        return kNone;
    }

    // Asks the caller's lookup with the bare column name; a table or alias in front is not passed
    // on. Without a lookup the column is Unknown.
    Operand ColumnKind(size_t k) const
    {
        if (!columnKind_)
            return {};
        return {columnKind_(S(k).UnquotedName()), false};
    }

    // Both ends are inclusive, and the range must be one primary as found by the scans above. It
    // is told apart by shape: a single token, a CASE, a parenthesised expression, a qualified
    // name, and what is left is a call.
    Operand PrimaryKind(size_t start, size_t end) const
    {
        const TsqlToken& first = S(start);
        if (start == end) {
            switch (first.kind) {
            case Kind::String:
            case Kind::NString:
                return {ValueKind::Text, !IsNumberText(first.LiteralValue())};
            case Kind::Number:
                return {ValueKind::Number, false};
            // The value is bound later, so its kind is not known here. That makes :a + 1 an error,
            // while CAST(:a AS INT) + 1 is an addition.
            case Kind::Param:
                return {};
            default:
                return W(start) == u"NULL" ? Operand{ValueKind::Null, false} : ColumnKind(start);
            }
        }
        if (W(start) == u"CASE")
            return CaseKind(start, end);
        if (Sym(start, u"("))
            return W(start + 1) == u"SELECT" ? Operand{} : ExpressionKind(start + 1, end);
        if (!Sym(end, u")"))
            return ColumnKind(end);
        // The name in front may be qualified, so the first "(" is searched for and the word right
        // before it taken as the function.
        size_t open = start;
        while (!Sym(open, u"("))
            ++open;
        return CallKind(W(open - 1), open, end);
    }

    // CAST gives the kind of the type after its own AS, not one in a nested call, and CONVERT that
    // of its first argument.
    Operand CallKind(const QString& name, size_t open, size_t close) const
    {
        if (name == u"CAST") {
            int depth = 0;
            for (size_t j = open + 1; j < close; ++j) {
                if (Sym(j, u"("))
                    ++depth;
                else if (Sym(j, u")"))
                    --depth;
                else if (depth == 0 && W(j) == u"AS")
                    return {ValueKindOfType(W(j + 1)), false};
            }
            return {};
        }
        if (name == u"CONVERT")
            return {ValueKindOfType(W(open + 1)), false};
        if (name == u"ISNULL" || name == u"COALESCE" || name == u"NULLIF" || name == u"IFNULL"
            || name == u"MAX" || name == u"MIN") {
            // The first argument that is not NULL decides, so ISNULL(NULL, 'x') is text. If they
            // are all NULL, the call is NULL as well.
            const std::vector<std::pair<size_t, size_t>> args = Arguments(open, close);
            for (const auto& [from, to] : args) {
                const Operand arg = ExpressionKind(from, to);
                if (arg.kind != ValueKind::Null)
                    return arg;
            }
            return {ValueKind::Null, false};
        }
        return {FunctionResultKind(name), false};
    }

    // Splits at commas on the call's own level into half-open ranges: (a, g(b, c)) gives two. The
    // loop includes close itself, which ends the last argument. Empty arguments are left out, so
    // () gives an empty list.
    std::vector<std::pair<size_t, size_t>> Arguments(size_t open, size_t close) const
    {
        std::vector<std::pair<size_t, size_t>> args;
        size_t start = open + 1;
        int depth = 0;
        for (size_t j = open + 1; j <= close; ++j) {
            if (j < close && Sym(j, u"("))
                ++depth;
            else if (j < close && Sym(j, u")"))
                --depth;
            else if (j == close || (depth == 0 && Sym(j, u","))) {
                if (j > start)
                    args.emplace_back(start, j);
                start = j + 1;
            }
        }
        return args;
    }

    // CASE ... END: the kind its THEN and ELSE results share.
    Operand CaseKind(size_t start, size_t end) const
    {
        // depth counts parentheses and inner CASEs together, so WHEN, THEN and ELSE matter just at
        // this CASE's own level. branch marks where a result expression begins, and the next WHEN,
        // ELSE or the final END completes it. NULL results are passed over; two different kinds
        // make the whole CASE Unknown.
        std::optional<Operand> result;
        int depth = 0;
        size_t branch = kNone;
        for (size_t j = start + 1; j <= end; ++j) {
            const QString word = W(j);
            if (Sym(j, u"("))
                ++depth;
            if (Sym(j, u")"))
                --depth;
            if (word == u"CASE")
                ++depth;
            // An inner END finds depth 1, is no match and brings it back to 0; the END of this
            // CASE finds 0 and closes the last result.
            const bool closes = word == u"END" ? depth-- == 0 : false;
            if (depth != 0 && !closes)
                continue;
            if (word == u"WHEN" || word == u"ELSE" || closes) {
                if (branch != kNone) {
                    const Operand kind = ExpressionKind(branch, j);
                    if (kind.kind != ValueKind::Null) {
                        if (result && result->kind != kind.kind)
                            return {};
                        result = kind;
                    }
                    branch = kNone;
                }
                if (word == u"ELSE")
                    branch = j + 1;
            } else if (word == u"THEN") {
                branch = j + 1;
            }
        }
        return result.value_or(Operand{ValueKind::Null, false});
    }

    // The kind of the expression that fills [from, to) exactly; Unknown for anything else.
    Operand ExpressionKind(size_t from, size_t to) const
    {
        // The chain is read backwards from the last token, and its kind counts just when it
        // reaches from. For a = 1 the chain covers only the 1, so the result is Unknown instead of
        // a misleading Number.
        if (to <= from)
            return {};
        size_t start = kNone;
        const Operand kind = ChainKind(to - 1, from, start);
        return start == from ? kind : Operand{};
    }

    // The operand chain (a + b * c - ...) that ends at end and starts no earlier than lower.
    Operand ChainKind(size_t end, size_t lower, size_t& start) const
    {
        // Reads right to left because '+' and '-' group to the left: the last one splits the chain
        // into everything before it and one term. For 'x' + b * 2, the 2 and then b form a numeric
        // term, and the recursion gives text for 'x'. start returns where the chain begins, or
        // kNone if an operand could not be read.
        start = PrimaryStartBack(end, lower);
        if (start == kNone)
            return {};
        Operand kind = PrimaryKind(start, end);
        // Multiplication, division and remainder bind tighter, so they are absorbed before '+' or
        // '-' is looked at. Their result is a number whatever the operands are.
        while (start >= lower + 2 && (Sym(start - 1, u"*") || Sym(start - 1, u"/") || Sym(start - 1, u"%"))
               && EndsOperand(start - 2)) {
            start = PrimaryStartBack(start - 2, lower);
            if (start == kNone)
                return {};
            kind = {ValueKind::Number, false};
        }
        if (start >= lower + 2 && (Sym(start - 1, u"+") || Sym(start - 1, u"-")) && EndsOperand(start - 2)) {
            const bool plus = Sym(start - 1, u"+");
            size_t leftStart = kNone;
            const Operand left = ChainKind(start - 2, lower, leftStart);
            start = leftStart;
            if (start == kNone)
                return {};
            if (plus)
                return PlusResult(left, kind, nullptr);
            const bool numbers = left.kind == ValueKind::Number && kind.kind == ValueKind::Number;
            return {numbers ? ValueKind::Number : ValueKind::Unknown, false};
        }
        // A minus with no operand before it is a sign. It keeps a number a number and makes other
        // kinds Unknown.
        if (start > lower && Sym(start - 1, u"-") && !(start >= lower + 2 && EndsOperand(start - 2))) {
            --start;
            return {kind.kind == ValueKind::Number ? ValueKind::Number : ValueKind::Unknown, false};
        }
        return kind;
    }

    // The right side of a '+' at k: one primary, with a sign, and what binds tighter than '+'.
    Operand RightTermKind(size_t k, size_t to) const
    {
        // Stops before the next '+' or '-'. In a + b + c the first '+' sees b on its right, while
        // the second sees c there and the chain a + b on its left.
        size_t first = k + 1;
        bool negated = false;
        while (first < to && (Sym(first, u"-") || Sym(first, u"+"))) {
            negated = true;
            ++first;
        }
        size_t end = first < to ? PrimaryEnd(first, to) : kNone;
        if (end == kNone)
            return {};
        Operand kind = PrimaryKind(first, end);
        if (negated)
            kind = {kind.kind == ValueKind::Number ? ValueKind::Number : ValueKind::Unknown, false};
        // In x + 2 * y the right side is the product, so its kind replaces that of the first
        // primary.
        while (end + 2 < to && (Sym(end + 1, u"*") || Sym(end + 1, u"/") || Sym(end + 1, u"%"))) {
            end = PrimaryEnd(end + 2, to);
            if (end == kNone)
                return {};
            kind = {ValueKind::Number, false};
        }
        return kind;
    }

    // What left + right gives; joins is set when the '+' joins texts. Null with anything is null on
    // both sides, so it only carries the other side's kind on.
    static Operand PlusResult(const Operand& left, const Operand& right, bool* joins)
    {
        // Text with text joins, number with number adds. With one of each, '5' + 1 is a number,
        // but 'abc' + 1 is Unknown because the literal is marked as a word. A text column carries
        // no such mark, so with a number it counts as an addition. DateTime and Unknown lead to
        // Unknown unless the other side is NULL.
        if (joins != nullptr)
            *joins = false;
        if (left.kind == ValueKind::Null)
            return right;
        if (right.kind == ValueKind::Null)
            return left;
        if (left.kind == ValueKind::Text && right.kind == ValueKind::Text) {
            if (joins != nullptr)
                *joins = true;
            return {ValueKind::Text, true};
        }
        if (left.kind == ValueKind::Number && right.kind == ValueKind::Number)
            return left;
        // Text and number: the server turns the text into a number; fine unless it cannot be one.
        const Operand& text = left.kind == ValueKind::Text ? left : right;
        const Operand& other = left.kind == ValueKind::Text ? right : left;
        if (text.kind == ValueKind::Text && other.kind == ValueKind::Number && !text.wordText)
            return other;
        return {};
    }

    // Decides whether the '+' at k becomes "||". It is called on the original tokens, so each '+'
    // of a longer expression is judged on its own and independently of edits already made for the
    // others.
    bool JoinsTexts(size_t k, size_t from, size_t to) const
    {
        size_t start = kNone;
        const Operand left = ChainKind(k - 1, from, start);
        const Operand right = RightTermKind(k, to);
        bool joins = false;
        const Operand result = PlusResult(left, right, &joins);
        const bool withNull = left.kind == ValueKind::Null || right.kind == ValueKind::Null;
        // Guessing would silently change a result, so an undecided '+' raises an error that quotes
        // the part concerned. With NULL on one side the outcome is NULL under both operators, and
        // the '+' can stay.
        if (result.kind == ValueKind::Unknown && !withNull) {
            // If the left side could not be read as a whole, the quoted part starts at the token
            // before the '+'. The upper bound is clamped because the '+' may be the last token.
            const size_t near = start == kNone ? k - 1 : start;
            QString text;
            for (size_t j = sig_[near]; j < tokens_.size() && j <= sig_[std::min(k + 1, sig_.size() - 1)];
                 ++j)
                text += tokens_[j].text;
            throw DatabaseError(QStringLiteral(u"無法判斷「+」兩邊的型態，不能確定是數值相加還是字串串接："
                                               u"%1（請用 CAST 指明型態）")
                                    .arg(text.simplified()),
                                sql_);
        }
        return joins;
    }

    // INT IDENTITY(1,1) ... PRIMARY KEY: SQLite numbers rows itself only for an INTEGER PRIMARY KEY.
    size_t RewriteIdentity(size_t k, size_t last, size_t to, Rewrites& edits)
    {
        // end is first the IDENTITY word and then, if (1, 1) follows, its closing parenthesis.
        // Other start or step values are refused, because SQLite has no way to state them on the
        // column.
        size_t end = last + 1;
        if (Sym(end + 1, u"(")) {
            const size_t close = MatchingParen(end + 1, to);
            if (close == kNone)
                Fail(QStringLiteral(u"IDENTITY 缺少右括號"));
            const std::vector<std::pair<size_t, size_t>> args = Arguments(end + 1, close);
            const bool fromOne = args.empty()
                || (args.size() == 2 && S(args[0].first).text == u"1" && args[0].second == args[0].first + 1
                    && S(args[1].first).text == u"1" && args[1].second == args[1].first + 1);
            if (!fromOne)
                Fail(QStringLiteral(u"IDENTITY 只支援 (1, 1)"));
            end = close;
        }
        bool primary = false;
        int depth = 0;
        // Looks for PRIMARY in the rest of this column's definition, up to the comma or
        // parenthesis that ends it. A PRIMARY KEY listed separately at the end of the table is not
        // seen here and leads to the error.
        for (size_t j = end + 1; j < to && !(depth == 0 && (Sym(j, u",") || Sym(j, u")"))); ++j) {
            if (Sym(j, u"("))
                ++depth;
            if (Sym(j, u")"))
                --depth;
            primary = primary || W(j) == u"PRIMARY";
        }
        const QString type = W(k);
        if (!primary || (type != u"INT" && type != u"INTEGER" && type != u"BIGINT"))
            Fail(QStringLiteral(u"IDENTITY 欄位必須是整數主鍵"));
        // The exact word INTEGER is required; with INT or BIGINT SQLite would not make the column
        // its row id. id INT IDENTITY(1,1) PRIMARY KEY becomes id INTEGER PRIMARY KEY.
        edits.Replace(sig_[k], sig_[end], QStringLiteral("INTEGER"));
        return end;
    }

    // OBJECT_ID(N'name') only tells whether the object exists: a subquery that is 1 or NULL.
    size_t RewriteObjectId(size_t k, size_t to, Rewrites& edits)
    {
        const size_t close = MatchingParen(k + 1, to);
        if (close == kNone)
            Fail(QStringLiteral(u"OBJECT_ID 缺少右括號"));
        // The argument must be a literal because its value is examined now, not when the statement
        // runs. A second literal is accepted but plays no part in the query.
        const size_t arg = k + 2;
        auto isLiteral = [&](size_t j) {
            return j < close && (S(j).kind == Kind::String || S(j).kind == Kind::NString);
        };
        const bool oneArg = isLiteral(arg) && arg + 1 == close;
        const bool twoArgs = isLiteral(arg) && Sym(arg + 1, u",") && isLiteral(arg + 2) && arg + 3 == close;
        if (!oneArg && !twoArgs)
            Fail(QStringLiteral(u"OBJECT_ID 只接受字串常數"));

        QString name = S(arg).LiteralValue().trimmed();
        bool temporary = false;
        // Temporary tables are listed in a catalogue of their own. 'tempdb..#t' is cut to #t and
        // looked up in sqlite_temp_master, while 'dbo.t' becomes t in sqlite_master.
        for (const QString& prefix : {QStringLiteral("tempdb.dbo."), QStringLiteral("tempdb..")}) {
            if (name.startsWith(prefix, Qt::CaseInsensitive)) {
                name = name.mid(prefix.size());
                temporary = true;
            }
        }
        if (name.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
            name = name.mid(4);
        // Both values go into one arg() call, which fills the markers together; a %1 inside the
        // name is then not replaced a second time.
        edits.Replace(
            sig_[k], sig_[close],
            QStringLiteral("(SELECT 1 FROM %1 WHERE type IN ('table','view') AND name=%2 COLLATE NOCASE)")
                .arg(temporary ? QStringLiteral("sqlite_temp_master") : QStringLiteral("sqlite_master"),
                     SqlString(name)));
        return close;
    }

    // Exchanges the type inside a CAST and leaves the operand to the main loop, which still visits
    // it. AS is searched for at the CAST's own level, so the AS of a nested cast in the operand is
    // ignored.
    void RewriteCastType(size_t k, size_t to, Rewrites& edits)
    {
        const size_t close = MatchingParen(k + 1, to);
        if (close == kNone)
            Fail(QStringLiteral(u"CAST 缺少右括號"));
        size_t as = kNone;
        int depth = 0;
        for (size_t j = k + 2; j < close; ++j) {
            if (Sym(j, u"("))
                ++depth;
            else if (Sym(j, u")"))
                --depth;
            else if (depth == 0 && W(j) == u"AS")
                as = j;
        }
        if (as == kNone || as + 1 >= close)
            Fail(QStringLiteral(u"CAST 缺少型態"));
        const QString type = SqliteCastType(W(as + 1));
        if (type.isEmpty())
            Fail(QStringLiteral(u"CAST 的型態 ") + S(as + 1).text);
        // The range ends at the raw token just before the ")", so a length or scale goes with the
        // type: CAST(a AS DECIMAL(10, 2)) becomes CAST(a AS NUMERIC). The ")" itself stays out
        // because it may receive a collation next.
        edits.Replace(sig_[as + 1], sig_[close] - 1, type);
        // The server gives a cast text the database's collation.
        if (IsTextTypeName(W(as + 1)))
            edits.replace[sig_[close]] = u')' + CollateText();
    }

    // SELECT TOP n ... -> SELECT ... LIMIT n, at the end of the select's own level.
    size_t RewriteTop(size_t k, size_t to, Rewrites& edits)
    {
        // Accepts TOP 5, TOP (5) and TOP (:n). The limit is kept as a piece so that a parameter is
        // written, and counted, at its new place. last ends up on the final token of the TOP
        // clause, which is then removed.
        Piece limit{QStringLiteral(" LIMIT "), QString()};
        size_t last = kNone;
        if (k + 1 < to && S(k + 1).kind == Kind::Number) {
            limit.text += S(k + 1).text;
            last = k + 1;
        } else if (Sym(k + 1, u"(") && Sym(k + 3, u")")
                   && (S(k + 2).kind == Kind::Number || S(k + 2).kind == Kind::Param)) {
            if (S(k + 2).kind == Kind::Number)
                limit.text += S(k + 2).text;
            else
                limit.param = S(k + 2).ParamName();
            last = k + 3;
        } else {
            Fail(QStringLiteral(u"TOP 之後必須是數字"));
        }
        if (W(last + 1) == u"PERCENT")
            Fail(QStringLiteral("TOP ... PERCENT"));
        if (W(last + 1) == u"WITH" && W(last + 2) == u"TIES")
            Fail(QStringLiteral("TOP ... WITH TIES"));
        edits.Replace(sig_[k], sig_[last], QString());

        int depth = 0;
        for (size_t j = last + 1; j < to; ++j) {
            if (Sym(j, u"(")) {
                ++depth;
            } else if (Sym(j, u")")) {
                // A ")" at depth 0 closes the subquery that holds this TOP, so the limit goes in
                // front of it: (SELECT TOP 1 a FROM t) becomes (SELECT a FROM t LIMIT 1), spacing
                // aside.
                if (depth == 0) {
                    edits.before[sig_[j]].push_back(limit);
                    return last;
                }
                --depth;
            } else if (depth == 0 && (W(j) == u"UNION" || W(j) == u"EXCEPT" || W(j) == u"INTERSECT")) {
                // In SQLite a LIMIT at the end applies to the whole compound query, while TOP
                // limits just its own select.
                Fail(QStringLiteral(u"TOP 與 UNION 合用"));
            }
        }
        edits.trailing.push_back(limit);
        return last;
    }

    // Types the select list spells out for columns SQLite cannot type: CAST(.. AS T) AS X,
    // 0 AS X, 'F' AS X.
    QHash<QString, ColumnInfo> SelectListHints(size_t from, size_t to) const
    {
        // Keys are upper-case aliases. The list is cut at commas outside parentheses and ends at
        // FROM, INTO or the end of the statement; going on to j == to handles the last item of a
        // select without FROM.
        QHash<QString, ColumnInfo> hints;
        size_t k = from + 1;
        if (W(k) == u"DISTINCT" || W(k) == u"ALL")
            ++k;
        // Steps over TOP 5 (two tokens) or TOP (5) (four), so that they are not read as part of
        // the first column.
        if (W(k) == u"TOP")
            k += Sym(k + 1, u"(") ? 4 : 2;
        size_t start = k;
        int depth = 0;
        for (size_t j = k; j <= to; ++j) {
            const bool end = j == to;
            if (!end && Sym(j, u"("))
                ++depth;
            else if (!end && Sym(j, u")"))
                --depth;
            if (!end && (depth != 0 || !(Sym(j, u",") || W(j) == u"FROM" || W(j) == u"INTO")))
                continue;
            AddHint(start, j, hints);
            if (end || !Sym(j, u","))
                break;
            start = j + 1;
        }
        return hints;
    }

    // Records a type for one select item if it has an alias and its expression is a single literal
    // or one whole CAST. With fewer than two tokens there is no room for an alias. For 0 AS X the
    // expression ends before AS; for 0 X it ends before the alias.
    void AddHint(size_t from, size_t to, QHash<QString, ColumnInfo>& hints) const
    {
        if (to < from + 2)
            return;
        const TsqlToken& aliasToken = S(to - 1);
        if (aliasToken.kind != Kind::Word && aliasToken.kind != Kind::QuotedName)
            return;
        const QString alias = aliasToken.UnquotedName();
        const size_t exprEnd = W(to - 2) == u"AS" ? to - 2 : to - 1;
        if (exprEnd <= from)
            return;

        ColumnInfo info;
        info.name = alias;
        if (exprEnd == from + 1 && S(from).kind == Kind::Number) {
            // A decimal point makes the literal a Float: 1.5 AS X is Float, 0 AS X is Integer.
            info.type = S(from).text.contains(u'.') ? ColumnType::Float : ColumnType::Integer;
        } else if (exprEnd == from + 1 && (S(from).kind == Kind::String || S(from).kind == Kind::NString)) {
            info.type = ColumnType::WideString;
            info.size = std::max<int>(1, S(from).LiteralValue().size());
        } else if (W(from) == u"CAST" && Sym(from + 1, u"(") && MatchingParen(from + 1, to) == exprEnd - 1) {
            size_t as = kNone;
            int depth = 0;
            for (size_t j = from + 2; j < exprEnd - 1; ++j) {
                if (Sym(j, u"("))
                    ++depth;
                else if (Sym(j, u")"))
                    --depth;
                else if (depth == 0 && W(j) == u"AS")
                    as = j;
            }
            if (as == kNone)
                return;
            QString type;
            // Puts the type back together from significant tokens, so DECIMAL (10, 2) is handed on
            // as DECIMAL(10,2).
            for (size_t j = as + 1; j < exprEnd - 1; ++j)
                type += S(j).text;
            info = ColumnFromDeclaredType(alias, type);
        }
        if (info.type != ColumnType::Unknown)
            hints.insert(alias.toUpper(), info);
    }

    const QString sql_;
    const std::vector<TsqlToken> tokens_;
    // A reference to the caller's lookup, not a copy, so the translator must not outlive it.
    // TranslateTsqlForSqlite uses the object within a single call.
    const ColumnKindLookup& columnKind_;
    // Indices into tokens_ of everything but spaces and comments, in ascending order; filled by
    // the constructor and unchanged afterwards.
    std::vector<size_t> sig_;
    // The next token to parse, as a position in sig_. Only the parsing methods move it; the
    // rewriting methods work on the ranges they are given.
    size_t p_ = 0;
};

} // namespace

TsqlProgram TranslateTsqlForSqlite(const QString& tsql, const ColumnKindLookup& columnKind)
{
    return SqliteTranslator(tsql, columnKind).Translate();
}

// Reduces a declared type to what the '+' rules need. Boolean counts as a number, so a '+' between
// such values adds. Types outside these groups are Unknown.
ValueKind ValueKindOfType(const QString& declaredType)
{
    switch (ColumnFromDeclaredType(QString(), declaredType).type) {
    case ColumnType::String:
    case ColumnType::WideString:
    case ColumnType::Memo:
    case ColumnType::WideMemo:
        return ValueKind::Text;
    case ColumnType::Integer:
    case ColumnType::Float:
    case ColumnType::Decimal:
    case ColumnType::Currency:
    case ColumnType::Boolean:
        return ValueKind::Number;
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::DateTime:
        return ValueKind::DateTime;
    default:
        return ValueKind::Unknown;
    }
}

// Leaves the T-SQL as it is, comments included, and just turns :NAME into '?'. Going through the
// tokenizer keeps a colon inside a string or comment from being taken for a parameter. The whole
// batch becomes one node; if :A is used twice, its params hold A twice and the program's hold it
// once.
TsqlProgram PassTsqlThrough(const QString& tsql)
{
    const std::vector<TsqlToken> tokens = TokenizeTsql(tsql);
    TsqlNode node;
    for (const TsqlToken& token : tokens) {
        if (token.kind == Kind::Param) {
            node.statement.sql += u'?';
            node.statement.params.append(token.ParamName());
        } else {
            node.statement.sql += token.text;
        }
    }
    TsqlProgram program;
    program.params = UniqueParamNames(tokens);
    program.nodes.push_back(std::move(node));
    return program;
}

// Reads the names without translating, so syntax SQLite lacks raises no error here; an
// unterminated literal, quoted name or comment still does.
QStringList TsqlParamNames(const QString& tsql) { return UniqueParamNames(TokenizeTsql(tsql)); }

} // namespace kx
