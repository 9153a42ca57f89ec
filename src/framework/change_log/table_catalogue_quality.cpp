// Catalogue entries of the inspection documents (purchase, subcontract and in-house).
#include "framework/change_log/table_catalogue.h"

namespace kx {

namespace {

// All three tables use the same three document key columns, REM_2_K among them. NN_K tells the
// rows of a detail apart and is hidden in the master's view. K_LISTD and K_LISTF both hang
// directly below the master, since their level is 2.
const std::vector<CatalogueTable> kInspection = {
    {QStringLiteral("K_LISTM"),
     1,
     QStringLiteral("COMP_K,REM_2_K,NO_K"),
     {},
     {},
     {},
     {},
     QStringLiteral("NN_K"),
     {}},
    {QStringLiteral("K_LISTD"),
     2,
     QStringLiteral("COMP_K,REM_2_K,NO_K"),
     QStringLiteral("NN_K"),
     QStringLiteral("SEQ_K,NOB_K,INQ_K"),
     {},
     QStringLiteral("SEQ_K,NOB_K,INQ_K"),
     {},
     {QStringLiteral("LOC_K>VEW1"), QStringLiteral("LOCX_K>VEW1")}},
    {QStringLiteral("K_LISTF"),
     2,
     QStringLiteral("COMP_K,REM_2_K,NO_K"),
     QStringLiteral("NN_K"),
     QStringLiteral("SEQ_K,CKNO_K,NAME_K"),
     {},
     QStringLiteral("SEQ_K,CKNO_K,NAME_K,STAD_K"),
     {},
     {}},
};

} // namespace

// Adds three log types over one table set; they differ in program code and in the first two
// captions.
void AddQualityEntries(std::vector<CatalogueEntry>& entries)
{
    // The third caption is the same in each entry and belongs to K_LISTF, the third table; moving
    // a table in kInspection means moving its caption too.
    const QString values = QStringLiteral(u"檢驗值明細");
    entries.push_back({QStringLiteral("K_LISTM_A"),
                       QStringLiteral("AG2"),
                       {QStringLiteral(u"採購檢驗主檔"), QStringLiteral(u"採購檢驗明細"), values},
                       &kInspection});
    entries.push_back({QStringLiteral("K_LISTM_B"),
                       QStringLiteral("AG4"),
                       {QStringLiteral(u"加工檢驗主檔"), QStringLiteral(u"加工檢驗明細"), values},
                       &kInspection});
    entries.push_back({QStringLiteral("K_LISTM_C"),
                       QStringLiteral("AG6"),
                       {QStringLiteral(u"自製檢驗主檔"), QStringLiteral(u"自製檢驗明細"), values},
                       &kInspection});
}

} // namespace kx
