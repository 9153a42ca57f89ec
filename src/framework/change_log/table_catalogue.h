#pragma once
// The built-in catalogue of logged documents, as data: each log type names a table layout
// (shared by the members of a family) and its own program code and captions.
#include <QString>
#include <QStringList>

#include <vector>

namespace kx {

class TDBLog;

struct CatalogueTable {
    QString table;
    int lev = 1;
    QString mKeys, cKeys, must; // comma-separated
    QString price, mainList, remove; // comma-separated
    QStringList lookups; // "COLUMN>TABLECODE" or "COLUMN>VEW6:GROUP"
    QString keyValueField, keyValueLabel;
    QStringList keyValues; // stored value, display text, ...
};

struct CatalogueEntry {
    QString rtyp;
    QString prg;
    QStringList captions; // one per table of the layout, in order
    const std::vector<CatalogueTable>* layout = nullptr;
};

// Every entry, in catalogue order.
const std::vector<CatalogueEntry>& CatalogueEntries();
// The entries of one family of files, joined by CatalogueEntries.
void AddSalesEntries(std::vector<CatalogueEntry>& entries);
void AddPartnerEntries(std::vector<CatalogueEntry>& entries);
void AddQualityEntries(std::vector<CatalogueEntry>& entries);

// The entry of rtyp (exact match), or null.
const CatalogueEntry* FindCatalogueEntry(const QString& rtyp);

} // namespace kx
