// Catalogue entries of the sales documents: orders, sales and sales returns.
#include "framework/change_log/table_catalogue.h"

namespace kx {

namespace {

// The values follow the field order of CatalogueTable. NO_D in the detail answers to NO_DH in the
// master, and NN_D separates the rows of an order. Amount columns stand in the price lists of both
// tables; those of the detail also appear in its main list.
const std::vector<CatalogueTable> kOrder = {
    {QStringLiteral("HVED"),
     1,
     QStringLiteral("COMP_DH,NO_DH"),
     {},
     {},
     QStringLiteral("AMO_DH,AMO3_DH"),
     {},
     {},
     {QStringLiteral("SALE_DH>E_PEP1"), QStringLiteral("UN3_DH>VEW4"), QStringLiteral("UN2_DH>W1")}},
    {QStringLiteral("VED"),
     2,
     QStringLiteral("COMP_D,NO_D"),
     QStringLiteral("NN_D"),
     QStringLiteral("SEQ_D,NUM_D,PRO_D"),
     QStringLiteral("UNA_D,AM_D"),
     QStringLiteral("SEQ_D,NUM_D,PRO_D,QUAN_D,QUANX_D,UNA_D,AM_D"),
     {},
     {QStringLiteral("UNI0_D>VEW3"), QStringLiteral("UNIX_D>VEW3"), QStringLiteral("LOC_D>VEW1")}},
};

// Three document keys, with REM_2_VH between company and number; the detail repeats them in that
// order. AMO_VH is both a price column and a removed one.
const std::vector<CatalogueTable> kSale = {
    {QStringLiteral("HVER"),
     1,
     QStringLiteral("COMP_VH,REM_2_VH,NO_VH"),
     {},
     {},
     QStringLiteral("AMO_VH,AMOC_VH,AMO1_VH,AMO2_VH"),
     {},
     QStringLiteral("VERNO_VH,AMO_VH,DAT_VH"),
     {QStringLiteral("UN3_VH>VEW4"), QStringLiteral("UN2_VH>W1"), QStringLiteral("REM8_VH>W5"),
      QStringLiteral("NA0_VH>E_PEP1"), QStringLiteral("REM5_VH>VEW6:C")}},
    {QStringLiteral("VER"),
     2,
     QStringLiteral("COMP_V,REM_2_V,NO_V"),
     QStringLiteral("NN_V"),
     QStringLiteral("SEQ_V,NUM_V,PRO_V"),
     QStringLiteral("UNA_V,AMC_V"),
     QStringLiteral("SEQ_V,NUM_V,PRO_V,QUAN_V,QUANX_V,UNA_V,AMC_V"),
     {},
     {QStringLiteral("UNI0_V>VEW3"), QStringLiteral("UNIX_V>VEW3"), QStringLiteral("LOC_V>VEW1")}},
};

} // namespace

// Adds orders over kOrder, then sales and returns over kSale.
void AddSalesEntries(std::vector<CatalogueEntry>& entries)
{
    // The captions run master first, detail second, as the tables do.
    entries.push_back({QStringLiteral("HVED"),
                       QStringLiteral("A81"),
                       {QStringLiteral(u"訂單主檔"), QStringLiteral(u"訂單明細")},
                       &kOrder});
    entries.push_back({QStringLiteral("HVER_A"),
                       QStringLiteral("A11"),
                       {QStringLiteral(u"銷貨單主檔"), QStringLiteral(u"銷貨單明細")},
                       &kSale});
    // Uses the same tables as HVER_A, so editing kSale changes the log of sales and returns alike.
    entries.push_back({QStringLiteral("HVER_B"),
                       QStringLiteral("A12"),
                       {QStringLiteral(u"銷退單主檔"), QStringLiteral(u"退貨單明細")},
                       &kSale});
}

} // namespace kx
