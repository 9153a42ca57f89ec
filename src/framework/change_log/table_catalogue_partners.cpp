// Catalogue entries of the business partners (customers and suppliers) and products.
#include "framework/change_log/table_catalogue.h"

namespace kx {

namespace {

// The values follow the field order of CatalogueTable. Each detail's document keys stand in the
// master's order: COMP_DR and NUM_DR answer to COMP and NUM. The column after them tells the rows
// of one document apart.
const std::vector<CatalogueTable> kPartner = {
    {QStringLiteral("CUS"),
     1,
     QStringLiteral("COMP,NUM"),
     {},
     {},
     {},
     {},
     {},
     {QStringLiteral("REM_3A>VEW4"), QStringLiteral("REM_2B>W1"), QStringLiteral("LOC_CA>VEW6:A"),
      QStringLiteral("REM_9A>VEW6:N"), QStringLiteral("INV_C>W2")},
     QStringLiteral("GO_C"),
     QStringLiteral(u"往來狀況"),
     {QStringLiteral("0"), QStringLiteral(u"暫停往來"), QStringLiteral("1"), QStringLiteral(u"交易客戶"),
      QStringLiteral("2"), QStringLiteral(u"潛在客戶")}},
    {QStringLiteral("CUS_ADDR"),
     2,
     QStringLiteral("COMP_DR,NUM_DR"),
     QStringLiteral("ID_DR"),
     QStringLiteral("SEQ_DR,NAM_DR,ADDR_DR"),
     {},
     QStringLiteral("SEQ_DR,NAM_DR,ADDR_DR,TEL_DR"),
     {},
     {}},
    {QStringLiteral("CUS_BANK"),
     2,
     QStringLiteral("COMP_BK,NUM_BK"),
     QStringLiteral("NN_BK"),
     QStringLiteral("NO_BK,NAM_BK,ACC_BK"),
     {},
     QStringLiteral("NO_BK,NAM_BK,ACC_BK"),
     {},
     {}},
    {QStringLiteral("CUS_MAN"),
     2,
     QStringLiteral("COMP_MN,NUM_MN"),
     QStringLiteral("NN_MN"),
     QStringLiteral("SEQ_MN,NAM_MN,OCC_MN"),
     {},
     QStringLiteral("SEQ_MN,NAM_MN,OCC_MN,TEL_MN"),
     {},
     {}},
};

// A single master without details, so it has no row key; UNA_P is its price column.
const std::vector<CatalogueTable> kProduct = {
    {QStringLiteral("PRO"),
     1,
     QStringLiteral("COMP_P,NUM_P"),
     {},
     {},
     QStringLiteral("UNA_P"),
     {},
     {},
     {QStringLiteral("UNI_P>VEW3")}},
};

} // namespace

// Appends the entries directly, without the checks ReadCatalogue makes, so captions and tables
// must be kept in step by hand.
void AddPartnerEntries(std::vector<CatalogueEntry>& entries)
{
    // Same order as the detail tables in kPartner: addresses, banks, contacts.
    const QStringList details = {QStringLiteral(u"送貨地址"), QStringLiteral(u"往來銀行"),
                                 QStringLiteral(u"連絡人")};
    // One master caption plus three details makes four, matching the four tables.
    entries.push_back({QStringLiteral("CUS_A"), QStringLiteral("A19"),
                       QStringList{QStringLiteral(u"客戶主檔")} + details, &kPartner});
    // Points at the same tables as the customers, so a change to kPartner affects both log types.
    entries.push_back({QStringLiteral("CUS_B"), QStringLiteral("A39"),
                       QStringList{QStringLiteral(u"廠商主檔")} + details, &kPartner});
    entries.push_back(
        {QStringLiteral("PRO"), QStringLiteral("A02"), {QStringLiteral(u"產品主檔")}, &kProduct});
}

} // namespace kx
