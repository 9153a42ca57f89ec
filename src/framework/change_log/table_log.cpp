/*
 * Builds the parts of a logged table's definition: its link to a master table and its calculated
 * fields, which show a looked-up or mapped text for a column. Each added field goes to the end of
 * CalFields, with Index equal to its position. FindCalField later searches that list by column
 * name.
 */
#include "framework/change_log/table_log.h"

#include "framework/change_log/db_log.h"

namespace kx {

void TTableLog::SetMasterTable(const QString& cTableName, const QString& cMasterFields)
{
    // Collected locally first, so a malformed item throws before the current master link is
    // touched.
    std::vector<MasterFieldPair> pairs;
    for (const QString& item : SplitStr(cMasterFields, QStringLiteral(","))) {
        const qsizetype at = item.indexOf(QStringLiteral("=:"));
        if (at < 0)
            throw ChangeLogError(QStringLiteral(u"主檔欄位對應缺少「=:」，無法設定主檔。(%1 → %2: \"%3\")")
                                     .arg(Table, cTableName, item));
        // "A=:B" gives the pair A and B; the two skipped characters are the "=:" mark.
        pairs.push_back({item.left(at), item.mid(at + 2)});
    }
    masterTable_ = cTableName;
    masterFields_ = std::move(pairs);
}

TCalFieldLog& TTableLog::AddCalLookup(const QString& cFieldName, const QString& cLTable,
                                      const QString& cWhere, const QString& cSelectField,
                                      const QString& cLabels)
{
    auto entry = std::make_unique<TCalFieldLog>();
    entry->Index = int(CalFields.size());
    entry->CalType = ctLookup;
    entry->FieldName = cFieldName;
    entry->LookTable = cLTable;
    entry->LookWhere = cWhere;
    entry->LookFields = SplitStr(cSelectField, QStringLiteral(","));
    entry->Labels = SplitStr(cLabels, QStringLiteral(","));
    CalFields.push_back(std::move(entry));
    // The object is held by its own pointer, so the reference stays valid when the vector grows.
    return *CalFields.back();
}

TCalFieldLog& TTableLog::AddCalKeyValue(const QString& cFieldName, const QString& cLabel,
                                        const QStringList& aKV)
{
    auto entry = std::make_unique<TCalFieldLog>();
    entry->Index = int(CalFields.size());
    entry->CalType = ctKeyValue;
    entry->FieldName = cFieldName;
    entry->Labels = SplitStr(cLabel, QStringLiteral(",/"));
    // Alternating stored value and display text, as the catalogue supplies them.
    entry->KeyValues = aKV;
    CalFields.push_back(std::move(entry));
    return *CalFields.back();
}

void TTableLog::AddCalLookupDef(const QString& cFieldName, const QString& cLTable, const QString& cNO1)
{
    CalLookupDef def;
    // When no built-in definition is found, no field is added and no error is raised.
    if (BuiltInLookup(cLTable, cFieldName, cNO1, def))
        AddCalLookup(cFieldName, cLTable, def.where, def.column, def.label);
}

TCalFieldLog* TTableLog::FindCalField(const QString& cF, int nStart) const
{
    // The start is included and negatives count as zero. A column with fields at 1 and 3 gives the
    // second one when nStart is 2, so passing Index + 1 walks through them.
    for (size_t i = size_t(std::max(nStart, 0)); i < CalFields.size(); ++i)
        if (CalFields[i]->FieldName == cF)
            return CalFields[i].get();
    return nullptr;
}

} // namespace kx
