#include "framework/change_log/table_catalogue.h"

#include "framework/change_log/db_log.h"
#include "framework/core/rights.h"
#include "framework/core/session.h"

namespace kx {

const std::vector<CatalogueEntry>& CatalogueEntries()
{
    static const std::vector<CatalogueEntry> entries = [] {
        std::vector<CatalogueEntry> all;
        AddSalesEntries(all);
        AddPartnerEntries(all);
        AddQualityEntries(all);
        return all;
    }();
    return entries;
}

const CatalogueEntry* FindCatalogueEntry(const QString& rtyp)
{
    for (const CatalogueEntry& entry : CatalogueEntries())
        if (entry.rtyp == rtyp)
            return &entry;
    return nullptr;
}

void TDBLog::GetTableDef()
{
    if (const CatalogueEntry* entry = FindCatalogueEntry(RTYP)) {
        PRG = entry->prg;
        const QString master = entry->layout->front().table;
        for (size_t i = 0; i < entry->layout->size(); ++i) {
            const CatalogueTable& def = (*entry->layout)[i];
            TTableLog& table = AddTable(def.table, entry->captions.value(int(i)), def.lev, def.mKeys,
                                        def.cKeys, def.must, QString());
            if (def.lev > 1)
                table.SetMasterTable(master, QString());
            table.PriceFields = SplitStr(def.price, QStringLiteral(","));
            table.View_MainListFields = SplitStr(def.mainList, QStringLiteral(","));
            table.View_RemoveFields = SplitStr(def.remove, QStringLiteral(","));
            for (const QString& lookup : def.lookups) {
                const QString column = lookup.section(QLatin1Char('>'), 0, 0);
                const QString target = lookup.section(QLatin1Char('>'), 1);
                table.AddCalLookupDef(column, target.section(QLatin1Char(':'), 0, 0),
                                      target.section(QLatin1Char(':'), 1));
            }
            if (!def.keyValueField.isEmpty())
                table.AddCalKeyValue(def.keyValueField, def.keyValueLabel, def.keyValues);
        }
    }
    ViewPrice = true;
    if (!PRG.isEmpty()) {
        // The price right is the program's level 9, asked for under the log type's program.
        CurPrgId = PRG;
        try {
            ViewPrice = HasRight(9, false);
        } catch (...) {
            CurPrgId.clear();
            throw;
        }
        CurPrgId.clear();
    }
}

} // namespace kx
