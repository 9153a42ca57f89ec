/*
 * Parses the catalogue line by line and stops at the first fault by throwing CatalogueError. A
 * type line opens an entry, the table lines after it collect in open_, and the next type line or
 * the end of the text closes it through FinishEntry. Entries of one family share a single layout,
 * so a member names an earlier entry and lists no tables itself. The current line's number and
 * text are kept as state so that Fail can quote them from any depth.
 */
#include "framework/change_log/table_catalogue_reader.h"

#include "framework/change_log/log_lookups.h"

#include <algorithm>
#include <utility>

namespace kx {

namespace {

// A table line needs all nine fields, so eight bars must be present even when the last fields are
// empty.
constexpr int kTableFields = 9;
constexpr int kMaxName = 64;

// Table and column names end up in statements, so only plain names pass.
bool IsName(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxName)
        return false;
    // Compares ASCII ranges, so letters of other scripts are refused. "A1_B" passes; "1A" fails
    // because a digit may not come first.
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

// Holds the state of one pass over a text. ReadCatalogue makes a new Reader for each call, so
// nothing carries over from an earlier or failed read.
class Reader {
public:
    std::vector<CatalogueEntry> Read(const QString& text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            lineNo_ = i + 1;
            // Trimming also removes the CR that a CR LF file leaves at the end of each line.
            line_ = lines[i].trimmed();
            if (line_.isEmpty() || line_.startsWith(QLatin1Char('#')))
                continue;
            // Only a blank ends the keyword; a tab after "type" would make the line unrecognised.
            const int space = line_.indexOf(QLatin1Char(' '));
            const QString keyword = space < 0 ? line_ : line_.left(space);
            const QString rest = space < 0 ? QString() : line_.mid(space + 1);
            if (keyword == QLatin1String("type"))
                ReadType(rest);
            else if (keyword == QLatin1String("table"))
                ReadTable(rest);
            else
                Fail(QStringLiteral(u"無法辨識的行，應以 type 或 table 開頭"));
        }
        // No type line follows the last entry, so it is closed here; otherwise its layout would
        // stay null and its captions unchecked.
        FinishEntry();
        // A member is not moved implicitly on return; this saves copying the whole catalogue.
        return std::move(entries_);
    }

private:
    [[noreturn]] void Fail(const QString& reason) const
    {
        // Reason and line are filled in together, so a "%1" inside the quoted line is not taken
        // for a placeholder.
        throw CatalogueError(
            QStringLiteral(u"記錄表格目錄第 %1 行有誤：%2\n%3").arg(lineNo_).arg(reason, line_));
    }

    QStringList Fields(const QString& text, int minCount, int maxCount) const
    {
        // Empty parts are kept: "A||B" counts as three fields, so positions stay fixed.
        QStringList fields = text.split(QLatin1Char('|'));
        if (fields.size() < minCount || fields.size() > maxCount)
            Fail(minCount == maxCount
                     ? QStringLiteral(u"欄位數不對：有 %1 個，應為 %2 個").arg(fields.size()).arg(maxCount)
                     : QStringLiteral(u"欄位數不對：有 %1 個，應為 %2 到 %3 個")
                           .arg(fields.size())
                           .arg(minCount)
                           .arg(maxCount));
        for (QString& field : fields)
            field = field.trimmed();
        return fields;
    }

    QString Name(const QString& text, const QString& what) const
    {
        if (!IsName(text))
            Fail(QStringLiteral(u"%1「%2」不是合規則的名稱").arg(what, text));
        return text;
    }

    // A comma-separated list of names; empty text gives no names, an empty item is refused.
    QStringList Names(const QString& text, const QString& what) const
    {
        QStringList names;
        if (text.isEmpty())
            return names;
        for (const QString& item : text.split(QLatin1Char(',')))
            names << Name(item.trimmed(), what);
        return names;
    }

    void ReadType(const QString& text)
    {
        // Must come before anything else here: it completes the previous entry, whose layout this
        // line may ask to share, and reports that entry's faults first.
        FinishEntry();
        // Log type, program code, captions separated by semicolons, and optionally an earlier log
        // type whose tables are shared.
        const QStringList fields = Fields(text, 3, 4);
        CatalogueEntry entry;
        entry.rtyp = Name(fields[0], QStringLiteral(u"記錄類型"));
        entry.prg = Name(fields[1], QStringLiteral(u"程式代號"));
        for (const QString& caption : fields[2].split(QLatin1Char(';'))) {
            if (caption.trimmed().isEmpty())
                Fail(QStringLiteral(u"表格標題不可空白"));
            entry.captions << caption.trimmed();
        }
        // The new entry is not in the list yet, so it cannot match itself.
        for (const CatalogueEntry& earlier : entries_)
            if (earlier.rtyp == entry.rtyp)
                Fail(QStringLiteral(u"記錄類型 %1 重複").arg(entry.rtyp));
        entry.family = entry.rtyp;
        if (fields.size() == 4) {
            const QString first = Name(fields[3], QStringLiteral(u"家族的記錄類型"));
            const auto member = std::find_if(entries_.begin(), entries_.end(),
                                             [&](const CatalogueEntry& e) { return e.rtyp == first; });
            if (member == entries_.end())
                Fail(QStringLiteral(u"家族的記錄類型 %1 不在前面").arg(first));
            // Taken from the member, not from its log type. If B names A and C names B, C still
            // gets family A.
            entry.family = member->family;
            entry.layout = member->layout;
        }
        // member points into entries_ and may dangle after this push, so it is used up before.
        entries_.push_back(std::move(entry));
        // Made for family members as well: a null open_ would let FinishEntry return early and
        // skip their caption check.
        open_ = std::make_shared<CatalogueLayout>();
        entryLine_ = lineNo_;
        entryText_ = line_;
    }

    void ReadTable(const QString& text)
    {
        if (entries_.empty())
            Fail(QStringLiteral(u"table 行之前沒有 type 行"));
        // While an entry is open, a layout is already set just when it was shared from a family.
        if (entries_.back().layout)
            Fail(QStringLiteral(u"家族成員共用第一個成員的表格，不可另列表格"));
        const QStringList fields = Fields(text, kTableFields, kTableFields);
        CatalogueTable table;
        table.table = Name(fields[0], QStringLiteral(u"表格"));
        // Position decides the level: the first table is the master, each later one a detail.
        table.lev = open_->empty() ? 1 : 2;
        table.mKeys = Names(fields[1], QStringLiteral(u"單據鍵欄位"));
        table.cKeys = Names(fields[2], QStringLiteral(u"列鍵欄位"));
        table.must = Names(fields[3], QStringLiteral(u"必寫欄位"));
        table.price = Names(fields[4], QStringLiteral(u"價格欄位"));
        table.mainList = Names(fields[5], QStringLiteral(u"列表欄位"));
        table.remove = Names(fields[6], QStringLiteral(u"不顯示欄位"));
        if (table.mKeys.isEmpty())
            Fail(QStringLiteral(u"表格沒有單據鍵欄位"));
        // A master is found by its document keys alone, so row keys and must columns are refused
        // for it.
        if (table.lev == 1 && !(table.cKeys.isEmpty() && table.must.isEmpty()))
            Fail(QStringLiteral(u"主檔不可有列鍵或必寫欄位"));
        // Comparing with each earlier table holds them all to one key count: with COMP,NUM in the
        // master, a detail must also name two columns.
        for (const CatalogueTable& other : *open_) {
            if (other.table == table.table)
                Fail(QStringLiteral(u"表格 %1 在同一單據中重複").arg(table.table));
            // One set of key values serves every table of the document.
            if (other.mKeys.size() != table.mKeys.size())
                Fail(QStringLiteral(u"單據各表格的鍵欄位數必須相同"));
        }
        if (!fields[7].isEmpty())
            for (const QString& item : fields[7].split(QLatin1Char(',')))
                table.lookups.push_back(Lookup(item.trimmed()));
        // Separated by "&" because the items use colon, semicolon and equals sign themselves; this
        // also leaves commas free for display texts.
        if (!fields[8].isEmpty())
            for (const QString& item : fields[8].split(QLatin1Char('&')))
                table.keyValues.push_back(KeyValue(item.trimmed()));
        open_->push_back(std::move(table));
    }

    // COLUMN>CODE or COLUMN>CODE:GROUP
    CatalogueLookup Lookup(const QString& item) const
    {
        // "LOC_CA>VEW6:A" gives column LOC_CA, code VEW6 and group A; "REM_3A>VEW4" gives an empty
        // group.
        const int arrow = item.indexOf(QLatin1Char('>'));
        if (arrow < 0)
            Fail(QStringLiteral(u"查詢「%1」應寫成 欄位>代碼").arg(item));
        CatalogueLookup lookup;
        lookup.column = Name(item.left(arrow).trimmed(), QStringLiteral(u"查詢欄位"));
        const QString target = item.mid(arrow + 1).trimmed();
        const int colon = target.indexOf(QLatin1Char(':'));
        lookup.code = colon < 0 ? target : target.left(colon).trimmed();
        // Checked while reading, so a mistyped code stops the catalogue instead of surfacing when
        // a log is defined.
        if (!BuiltInLookupTables().contains(lookup.code))
            Fail(QStringLiteral(u"查詢代碼「%1」不存在").arg(lookup.code));
        if (colon >= 0)
            lookup.group = Name(target.mid(colon + 1).trimmed(), QStringLiteral(u"查詢群組"));
        // Equality means a mismatch: either the code takes a group and none is given, or it takes
        // none and one is given.
        if (LookupTakesGroup(lookup.code) == lookup.group.isEmpty())
            Fail(LookupTakesGroup(lookup.code)
                     ? QStringLiteral(u"查詢代碼 %1 需要群組（%1:群組）").arg(lookup.code)
                     : QStringLiteral(u"查詢代碼 %1 不用群組").arg(lookup.code));
        return lookup;
    }

    // COLUMN:caption:value=text;value=text;...
    CatalogueKeyValue KeyValue(const QString& item) const
    {
        // Exactly three parts are accepted, so neither the caption nor a display text can contain
        // a colon.
        const QStringList parts = item.split(QLatin1Char(':'));
        if (parts.size() != 3)
            Fail(QStringLiteral(u"鍵值對照「%1」應寫成 欄位:標題:值=文字;值=文字").arg(item));
        CatalogueKeyValue keyValue;
        keyValue.column = Name(parts[0].trimmed(), QStringLiteral(u"鍵值對照欄位"));
        keyValue.label = parts[1].trimmed();
        if (keyValue.label.isEmpty())
            Fail(QStringLiteral(u"鍵值對照的標題不可空白"));
        for (const QString& pair : parts[2].split(QLatin1Char(';'))) {
            const QStringList sides = pair.split(QLatin1Char('='));
            if (sides.size() != 2 || sides[0].trimmed().isEmpty() || sides[1].trimmed().isEmpty())
                Fail(QStringLiteral(u"鍵值對照的「%1」應寫成 值=文字").arg(pair));
            // Stored flat in pairs: "0=No;1=Yes" becomes 0, No, 1, Yes, so the list length is
            // always even.
            keyValue.values << sides[0].trimmed() << sides[1].trimmed();
        }
        return keyValue;
    }

    // Closes the entry read last: its own tables become its layout; captions must fit.
    void FinishEntry()
    {
        // Nothing is open before the first type line, or when the entry has already been closed.
        if (entries_.empty() || !open_)
            return;
        CatalogueEntry& entry = entries_.back();
        // Faults of the entry as a whole are reported at its type line.
        const int lineNo = std::exchange(lineNo_, entryLine_);
        const QString line = std::exchange(line_, entryText_);
        if (!entry.layout) {
            if (open_->empty())
                Fail(QStringLiteral(u"記錄類型 %1 沒有表格").arg(entry.rtyp));
            // Shared as a const layout; later family members receive this same pointer.
            entry.layout = open_;
        }
        // Also applies to family members, whose captions must match the number of shared tables.
        if (entry.captions.size() != int(entry.layout->size()))
            Fail(QStringLiteral(u"標題有 %1 個，表格有 %2 個")
                     .arg(entry.captions.size())
                     .arg(entry.layout->size()));
        // Drops the writable handle, so the finished layout can no longer grow.
        open_.reset();
        lineNo_ = lineNo;
        line_ = line;
    }

    std::vector<CatalogueEntry> entries_;
    // Null between entries.
    std::shared_ptr<CatalogueLayout> open_; // the tables of the entry being read
    int lineNo_ = 0;
    QString line_;
    // Where the open entry's type line stood, and its text below, for faults found after its
    // tables were read.
    int entryLine_ = 0;
    QString entryText_;
};

} // namespace

std::vector<CatalogueEntry> ReadCatalogue(const QString& text) { return Reader().Read(text); }

} // namespace kx
