// The logged table catalogue: every log type in its order with its tables, the families that
// share a layout, the tables and keys present in the demo schema, the price right, and a real
// edit of the twelve-table employee file logged.
#include "framework/change_log/change_document.h"
#include "framework/change_log/db_log.h"
#include "framework/change_log/table_catalogue.h"
#include "framework/core/session.h"
#include "platform/data/dataset.h"

#include "change_log_fixture.h"

#include <QSqlQuery>
#include <QtTest>

#include <set>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// Each table object of a change document as "TABLE:deleted/inserted/edited".
QStringList TableSummaries(const JsonNode& doc)
{
    // Entries keep the order of the document, so a caller can check order and counts in one
    // comparison. The document must have a TableList, which is dereferenced directly.
    QStringList summaries;
    const JsonNode& tables = *doc.Find(u"TableList"_s);
    for (int i = 0; i < tables.Count(); ++i) {
        const JsonNode& table = tables.At(i);
        // An absent list counts as 0, the same as an empty one, so 0/0/0 means that the table is
        // in the document without changes.
        const auto count = [&](const QString& name) {
            const JsonNode* list = table.Find(name);
            return QString::number(list ? list->Count() : 0);
        };
        summaries << table.Find(u"Table"_s)->Text() + u':' + count(u"Delete"_s) + u'/' + count(u"Insert"_s)
                + u'/' + count(u"Edit"_s);
    }
    return summaries;
}

} // namespace

// The log under test is the global DBLog(), which every test fills again with Init(). Only the
// demo database and the session values are renewed for each test.
class TableCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        db_ = std::make_unique<test::DemoDb>();
        CompCode = u"001"_s;
        // With rights switched off, prices are visible to everyone.
        // view_price_follows_the_users_right switches them on, so the value is set again before
        // each test.
        RightsOn = u"N"_s;
    }
    void cleanup() { db_.reset(); }

    void every_log_type_in_order()
    {
        // The adjacent literals join into one string, so each piece but the last ends in a blank
        // to keep its last name apart from the next.
        const QStringList order =
            QStringLiteral(
                "HVED HVEZ HVER_A HVER_B VERS_M VERT_M HVZ VERB_M_C VERB_M_D VERY_M VEFI_M VEFC_M VEFD_M "
                "VEFB_M "
                "VESY_M VEFE_M HKAG HKBG HDMY HVJ HVI HVG HVG2 HVS HVG3 HCR K_VERPM_A K_VERPM_B K_VERPM_C "
                "K_LISTM_A K_LISTM_B K_LISTM_C HVEO HVEK J_VERM_A J_VERM_B J_VERM_C J_VERM_D HVDA_A HVDA_B "
                "CUS_A CUS_B E_PEP1 BAK FIXED_AS HDM1 DMW HDMX HDM PRO CUSN MHVT MODUP_M MODU MODU_M A_TKTM "
                "VES_A VES_B VXR_A VXR_B HVDC DEV HLLC_A HLLC_B HVEO3 LC HVEO2")
                .split(u' ');
        // Guards the typed list itself, so that a lost blank shows up here and not as a puzzling
        // difference further down.
        QCOMPARE(order.size(), 67);
        QStringList types;
        // Holds the addresses of the layouts already counted. HVER_A and HVER_B point to the same
        // one, so its two tables are added once.
        std::set<const CatalogueLayout*> layouts;
        size_t tables = 0;
        for (const CatalogueEntry& entry : CatalogueEntries()) {
            types << entry.rtyp;
            QVERIFY2(!entry.prg.isEmpty(), qPrintable(entry.rtyp));
            QVERIFY(entry.layout->size() >= 1 && entry.layout->size() <= 12);
            if (layouts.insert(entry.layout.get()).second)
                tables += entry.layout->size();
        }
        // Comparing the full lists catches a missing, an extra and a moved log type alike.
        QCOMPARE(types, order);
        // Members of a family share one set of table definitions.
        QCOMPARE(tables, size_t(123));
        QCOMPARE(FindCatalogueEntry(u"E_PEP1"_s)->layout->size(), size_t(12));
    }

    // Each row is one family, and its first member is also the name that all its members carry in
    // their family field.
    void families_share_tables_with_their_own_programs_and_captions_data()
    {
        QTest::addColumn<QStringList>("members");
        for (const char* family :
             {"HVER_A HVER_B", "VERB_M_C VERB_M_D", "K_VERPM_A K_VERPM_B K_VERPM_C",
              "K_LISTM_A K_LISTM_B K_LISTM_C", "J_VERM_A J_VERM_B J_VERM_C J_VERM_D", "HVDA_A HVDA_B",
              "CUS_A CUS_B", "VES_A VES_B", "VXR_A VXR_B", "HLLC_A HLLC_B"})
            QTest::newRow(family) << QString::fromLatin1(family).split(u' ');
    }

    void families_share_tables_with_their_own_programs_and_captions()
    {
        QFETCH(QStringList, members);
        const CatalogueEntry* first = FindCatalogueEntry(members[0]);
        // Sets drop duplicates, so a size equal to the number of members means that no two share a
        // program or a master caption.
        QSet<QString> programs, masterCaptions;
        for (const QString& rtyp : members) {
            const CatalogueEntry* entry = FindCatalogueEntry(rtyp);
            QVERIFY2(entry, qPrintable(rtyp));
            // Compares the pointers, not the contents: two equal but separate copies of a layout
            // would fail.
            QVERIFY(entry->layout == first->layout);
            QCOMPARE(entry->family, members[0]);
            programs << entry->prg;
            masterCaptions << entry->captions[0];
        }
        QCOMPARE(programs.size(), members.size());
        QCOMPARE(masterCaptions.size(), members.size());
        // Nothing outside the family shares its tables.
        for (const CatalogueEntry& entry : CatalogueEntries())
            QCOMPARE(entry.layout == first->layout, members.contains(entry.rtyp));
    }

    // Spot checks against written-out values. Init() loads one log type into DBLog(), replacing
    // the tables of the one before, so each block reads its results before the next call.
    void catalogue_entries_as_given()
    {
        DBLog().Init(u"HVED"_s, 1, true);
        QCOMPARE(DBLog().PRG, u"A81"_s);
        QCOMPARE(DBLog().TableList.size(), size_t(2));
        const TTableLog& hved = *DBLog().TableList[0];
        QCOMPARE(hved.Table + u'|' + hved.Caption + u'|' + QString::number(hved.Lev), u"HVED|訂單主檔|1"_s);
        QCOMPARE(hved.MKeyFields.join(u','), u"COMP_DH,NO_DH"_s);
        QVERIFY(hved.CKeyFields.isEmpty() && hved.MustFields.isEmpty() && hved.MasterTable().isEmpty());
        QCOMPARE(hved.PriceFields.join(u','), u"AMO_DH,AMO3_DH"_s);
        QCOMPARE(hved.CalFields.size(), size_t(3));
        QCOMPARE(hved.CalFields[0]->FieldName + u'>' + hved.CalFields[0]->LookTable, u"SALE_DH>E_PEP1"_s);
        const TTableLog& ved = *DBLog().TableList[1];
        QCOMPARE(ved.Caption + u'|' + QString::number(ved.Lev) + u'|' + ved.CKeyFields.join(u',') + u'|'
                     + ved.MustFields.join(u',') + u'|' + ved.PriceFields.join(u','),
                 u"訂單明細|2|NN_D|SEQ_D,NUM_D,PRO_D|UNA_D,AM_D"_s);
        QCOMPARE(ved.Table, u"VED"_s);
        // A detail table names its master here, while the master table above has an empty one.
        QCOMPARE(ved.MasterTable(), u"HVED"_s);
        QCOMPARE(ved.View_MainListFields.join(u','), u"SEQ_D,NUM_D,PRO_D,QUAN_D,QUANX_D,UNA_D,AM_D"_s);

        // A family member's own captions and program over the shared tables, keys and lookups.
        DBLog().Init(u"CUS_B"_s, 1, true);
        QCOMPARE(DBLog().PRG, u"A39"_s);
        QCOMPARE(DBLog().TableList.size(), size_t(4));
        QCOMPARE(DBLog().TableList[0]->Caption, u"廠商主檔"_s);
        QCOMPARE(DBLog().TableList[3]->Table + DBLog().TableList[3]->Caption, u"CUS_MAN連絡人"_s);
        const TCalFieldLog& go = *DBLog().TableList[0]->CalFields.back();
        QCOMPARE(go.CalType, ctKeyValue);
        QCOMPARE(go.Labels, QStringList{u"往來狀況"_s});
        // Keys and their texts alternate in one flat list, so 0 stands for 暫停往來 and 1 for 交易客戶.
        QCOMPARE(go.KeyValues.join(u','), u"0,暫停往來,1,交易客戶,2,潛在客戶"_s);
        DBLog().Init(u"K_LISTM_B"_s, 1, true);
        QCOMPARE(DBLog().PRG, u"AG4"_s);
        QCOMPARE(DBLog().TableList[1]->Caption + DBLog().TableList[2]->Caption, u"加工檢驗明細檢驗值明細"_s);
        QCOMPARE(DBLog().TableList[2]->MasterTable(), u"K_LISTM"_s);

        DBLog().Init(u"HVER_B"_s, 1, true);
        QCOMPARE(DBLog().PRG, u"A12"_s);
        QCOMPARE(DBLog().TableList.size(), size_t(2));
        QCOMPARE(DBLog().TableList[0]->Table + u',' + DBLog().TableList[1]->Table, u"HVER,VER"_s);
        QCOMPARE(DBLog().TableList[0]->Caption, u"銷退單主檔"_s);
        QCOMPARE(DBLog().TableList[1]->Caption, u"退貨單明細"_s);
        QCOMPARE(DBLog().TableList[0]->CalFields[4]->LookWhere,
                 u"COMP_W6=:COMP and NO1_W6=N'C' and NO2_W6=:REM5_VH"_s);

        DBLog().Init(u"hved"_s, 1, true); // keys match exactly
        // An unknown type empties the table list but keeps the program of HVER_B, loaded before.
        // To see whether Init() found the type, look at TableList and not at PRG.
        QVERIFY(DBLog().TableList.empty());
        QCOMPARE(DBLog().PRG, u"A12"_s); // left as it was
    }

    // Every table and column the catalogue names, and every lookup it adds, works on the schema.
    void catalogue_matches_the_schema()
    {
        for (const CatalogueEntry& entry : CatalogueEntries()) {
            DBLog().Init(entry.rtyp, 1, true);
            QCOMPARE(DBLog().TableList.size(), entry.layout->size());
            for (const auto& table : DBLog().TableList) {
                // An empty column list means that the demo schema does not have the table.
                const QStringList columns = TableColumns(db_->db().Database(), table->Table);
                QVERIFY2(!columns.isEmpty(), qPrintable(entry.rtyp + u' ' + table->Table));
                // The document and row keys are what makes a row unique, so a row is located
                // in the before and after sets without ambiguity.
                QCOMPARE(PrimaryKey(table->Table), table->MKeyFields + table->CKeyFields);
                for (const QStringList& list :
                     {table->MKeyFields, table->CKeyFields, table->MustFields, table->PriceFields,
                      table->View_MainListFields, table->View_RemoveFields})
                    for (const QString& column : list)
                        QVERIFY2(columns.contains(column), qPrintable(table->Table + u'.' + column));
                for (const auto& cal : table->CalFields) {
                    QVERIFY2(columns.contains(cal->FieldName),
                             qPrintable(table->Table + u'.' + cal->FieldName));
                    // There is no row to look up and the result is dropped; the call is made only
                    // to run the statement against the schema.
                    table->GetCalValues(cal->FieldName, nullptr); // the lookup statement runs
                }
            }
        }
    }

    // User 999 has no rights, so the price flag must go off while both tables still load: the
    // right affects what may be viewed, not what is logged.
    void view_price_follows_the_users_right()
    {
        RightsOn = u"Y"_s;
        UserNo = 999; // no rights rows at all
        DBLog().Init(u"HVED"_s, 1, true);
        QVERIFY(!DBLog().ViewPrice);
        QCOMPARE(DBLog().TableList.size(), size_t(2));
        QVERIFY(CurPrgId.isEmpty());
        // The same user sees prices again once rights are switched off, so the flag is worked out
        // anew at each Init().
        RightsOn = u"N"_s;
        DBLog().Init(u"HVED"_s, 1, true);
        QVERIFY(DBLog().ViewPrice);
    }

    // A real edit of the employee file: the master and three of its eleven detail tables change,
    // the other details and another employee's rows stay out of the document.
    void employee_file_edit_is_logged()
    {
        DBLog().Init(u"E_PEP1"_s, 1, true);
        DBLog().RecStart(u"001"_s, 2, {u"001"_s, u"E001"_s});
        db_->Exec(u"update E_PEP1 set ST_P1=N'1' where COMP_P1=N'001' and NO_P1=N'E001'"_s);
        // Changes another employee between the two calls. If the rows were not limited to E001,
        // E_PEP1 would show two edits below instead of one.
        db_->Exec(u"update E_PEP1 set ST_P1=N'2' where COMP_P1=N'001' and NO_P1=N'E002'"_s);
        db_->Exec(u"update E_PEPF set TEL_PF=N'0988-000111' where NO_PF=N'E001' and NN_PF=2"_s);
        db_->Exec(u"delete from E_PEPA where NO_PA=N'E001' and NN_PA=2"_s);
        db_->Exec(u"insert into E_PEPL (COMP_PL, NO_PL, NN_PL, SEQ_PL, NAM_PL, LNO_PL)"
                  " values (N'001', N'E001', 1, 1, N'堆高機操作', N'L-778')"_s);
        db_->Exec(u"insert into E_PEPL (COMP_PL, NO_PL, NN_PL, SEQ_PL, NAM_PL)"
                  " values (N'001', N'E002', 1, 1, N'急救')"_s);
        // Set before RecUpdate(), which writes it to the RID_RD column read back below.
        DBLog().RID = u"E001"_s;
        DBLog().RecUpdate();
        QVERIFY(DBLog().Modify);
        QCOMPARE(db_->Column(u"select RID_RD + N'|' + RTYP_RD from RCLD"_s), QStringList{u"E001|E_PEP1"_s});

        const JsonNode doc = ReadJson(test::LastDocument(*db_));
        // All twelve tables appear in catalogue order, changed or not. The fixed positions used
        // below depend on that: 1 is E_PEPF and 9 is E_PEPA.
        QCOMPARE(TableSummaries(doc),
                 (QStringList{u"E_PEP1:0/0/1"_s, u"E_PEPF:0/0/1"_s, u"E_PEPE:0/0/0"_s, u"E_PEPW:0/0/0"_s,
                              u"E_PEPL:0/1/0"_s, u"E_PEPT:0/0/0"_s, u"E_PEPR:0/0/0"_s, u"E_PEPS:0/0/0"_s,
                              u"E_PEPJ:0/0/0"_s, u"E_PEPA:1/0/0"_s, u"E_PEPD:0/0/0"_s, u"E_PEPI:0/0/0"_s}));
        const JsonNode& tables = *doc.Find(u"TableList"_s);
        // The edited family row carries its keys and must columns beside the change; the empty
        // phone number before the change is written as "".
        const JsonNode& edit = tables.At(1).Find(u"Edit"_s)->At(0);
        QCOMPARE(edit.Find(u"After"_s)->Names().join(u','),
                 u"COMP_PF,NO_PF,NN_PF,SEQ_PF,NAM_PF,REL_PF,TEL_PF"_s);
        QCOMPARE(edit.Find(u"Before"_s)->Find(u"TEL_PF"_s)->Text(), QString());
        QCOMPARE(edit.Find(u"After"_s)->Find(u"TEL_PF"_s)->Text(), u"0988-000111"_s);

        // The catalogue's lookups name the codes of the logged rows.
        const JsonNode& master = *tables.At(0).Find(u"Edit"_s)->At(0).Find(u"After"_s);
        // The update above set ST_P1 to 1, and the lookup turns that code from the document into
        // its text.
        QCOMPARE(DBLog().TableList[0]->GetCalValues(u"ST_P1"_s, &master).at(0).AsFmtString(), u"留職停薪"_s);
        // This row is gone from the database, so its ITEM_PA code can only come from the document.
        const JsonNode& deleted = tables.At(9).Find(u"Delete"_s)->At(0);
        QCOMPARE(DBLog().TableList[9]->GetCalValues(u"ITEM_PA"_s, &deleted).at(0).AsFmtString(), u"加班費"_s);
    }

private:
    // The primary key columns of a table of the demo database, in key order.
    QStringList PrimaryKey(const QString& table) const
    {
        // In SQLite's table_info, field 1 is the column name and field 5 its place in the primary
        // key, counted from 1, or 0 outside the key. Sorting by that place gives key order even
        // where the columns are declared in another.
        QSqlQuery query(db_->db().Database());
        // On failure the empty list cannot equal the key fields of the catalogue, so the
        // comparison in catalogue_matches_the_schema fails.
        if (!query.exec(u"PRAGMA table_info(%1)"_s.arg(table)))
            return {};
        QMap<int, QString> columns;
        while (query.next())
            if (query.value(5).toInt() > 0)
                columns.insert(query.value(5).toInt(), query.value(1).toString());
        return columns.values();
    }

    std::unique_ptr<test::DemoDb> db_;
};

QTEST_MAIN(TableCatalogueTest)
#include "tst_table_catalogue.moc"
