#pragma once
// The built-in catalogue of logged documents, as data: each log type names a table layout
// (shared by the members of a family) and its own program code and captions.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kx {

class TDBLog;

struct CatalogueLookup {
    QString column;
    QString code; // a built-in lookup table code
    QString group; // the group within a parameter table, or empty
};

struct CatalogueKeyValue {
    QString column;
    QString label;
    QStringList values; // stored value, display text, ...
};

struct CatalogueTable {
    QString table;
    int lev = 1; // 1 for the master, 2 for a detail
    QStringList mKeys, cKeys, must;
    QStringList price, mainList, remove;
    std::vector<CatalogueLookup> lookups;
    std::vector<CatalogueKeyValue> keyValues;
};

using CatalogueLayout = std::vector<CatalogueTable>;

struct CatalogueEntry {
    QString rtyp;
    QString prg;
    QStringList captions; // one per table of the layout, in order
    QString family; // the first member's log type; the entry's own for a single document
    std::shared_ptr<const CatalogueLayout> layout;
};

// Every entry, in catalogue order, read once from the catalogue compiled into the library.
const std::vector<CatalogueEntry>& CatalogueEntries();

// The entry of rtyp (exact match), or null.
const CatalogueEntry* FindCatalogueEntry(const QString& rtyp);

} // namespace kx
