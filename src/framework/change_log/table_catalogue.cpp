/*
 * Turns the catalogue text held in the Qt resources into table definitions for a TDBLog. The first
 * request for the entries reads and parses the text; later look-ups search the same vector.
 * GetTableDef finds the entry of its RTYP, adds the entry's tables and then settles whether prices
 * may be shown.
 */
#include "framework/change_log/table_catalogue.h"

#include "framework/change_log/db_log.h"
#include "framework/change_log/table_catalogue_reader.h"
#include "framework/core/rights.h"
#include "framework/core/session.h"

#include <QFile>

namespace kx {

namespace {

std::vector<CatalogueEntry> ReadBuiltInCatalogue()
{
    QFile file(QStringLiteral(":/kx/change_log/table_catalogue.txt"));
    if (!file.open(QIODevice::ReadOnly))
        throw CatalogueError(QStringLiteral(u"讀不到記錄表格目錄\n%1").arg(file.errorString()));
    return ReadCatalogue(QString::fromUtf8(file.readAll()));
}

} // namespace

const std::vector<CatalogueEntry>& CatalogueEntries()
{
    // If reading throws, the static stays uninitialised and the next call tries again.
    static const std::vector<CatalogueEntry> entries = ReadBuiltInCatalogue();
    return entries;
}

// The pointer leads into the static vector, so callers may keep it without owning it.
const CatalogueEntry* FindCatalogueEntry(const QString& rtyp)
{
    for (const CatalogueEntry& entry : CatalogueEntries())
        if (entry.rtyp == rtyp)
            return &entry;
    return nullptr;
}

void TDBLog::GetTableDef()
{
    // An unknown log type adds no table and leaves PRG as it was; the price check below still
    // runs.
    if (const CatalogueEntry* entry = FindCatalogueEntry(RTYP)) {
        PRG = entry->prg;
        const QString comma = QStringLiteral(",");
        // The first table of a layout is its master, and the details link to it by name.
        const QString master = entry->layout->front().table;
        for (size_t i = 0; i < entry->layout->size(); ++i) {
            const CatalogueTable& def = (*entry->layout)[i];
            TTableLog& table = AddTable(def.table, entry->captions.value(int(i)), def.lev,
                                        def.mKeys.join(comma), def.cKeys.join(comma), def.must.join(comma),
                                        QString());
            if (def.lev > 1)
                table.SetMasterTable(master, QString());
            table.PriceFields = def.price;
            table.View_MainListFields = def.mainList;
            table.View_RemoveFields = def.remove;
            for (const CatalogueLookup& lookup : def.lookups)
                table.AddCalLookupDef(lookup.column, lookup.code, lookup.group);
            for (const CatalogueKeyValue& keyValue : def.keyValues)
                table.AddCalKeyValue(keyValue.column, keyValue.label, keyValue.values);
        }
    }
    ViewPrice = true;
    if (!PRG.isEmpty()) {
        // The price right is the program's level 9, asked for under the log type's program.
        CurPrgId = PRG;
        try {
            ViewPrice = HasRight(9, false);
        } catch (...) {
            // Cleared on the failure path too, so a later rights check does not run under this log
            // type's program.
            CurPrgId.clear();
            throw;
        }
        CurPrgId.clear();
    }
}

} // namespace kx
