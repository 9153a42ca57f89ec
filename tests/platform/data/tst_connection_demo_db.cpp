// The demo ERP database: created through the connection and the T-SQL adapter, with the tables
// and columns the framework's statements name, and the demo company, user and messages.
#include "demo_module/db/demo_database.h"
#include "platform/data/connection.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using kx::Connection;
using kx::Query;

// One demo database is created for the whole run and read by the tests through a single
// connection. The longest test is a table of names: each data row becomes a select that fails if a
// table or column is missing. The others check the contents that statements depend on, namely the
// message texts, the company with its user and rights, and the number of products. The test for
// replacing a file works on a file of its own, so the shared one is never rewritten while open.
class DemoDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath("demo.db");
        kx::CreateDemoDatabase(path_);
        // The finished file has to stand alone, with no .part file left beside it.
        QVERIFY(!QFile::exists(path_ + ".part"));
        // Opened in the default mode, which does not create a missing file, so this also shows
        // that the database was written to the path that was asked for.
        db_ = std::make_unique<Connection>("sqlite:" + path_);
    }
    // Closes the database while its folder still exists.
    void cleanupTestCase() { db_.reset(); }

    // Each row holds the text for the from clause and a column list, both pasted as they are into
    // one select. The names must be separated by single commas, with none at the end, as the test
    // counts the commas to know how many fields to expect.
    void tables_have_the_columns_the_framework_names_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("MSG") << "MSG"
                             << "NUM_MS, MSG1_MS, MSG2_MS, BTN_MS";
        QTest::newRow("SET_F")
            << "SET_F"
            << "COMP_F, PRG_F, FNAM_F, USER_F, T_F, L_F, H_F, W_F, MAX_F, GRID_F, CONTROL_F, IMM_F";
        // Neighbouring literals are joined by the compiler, so the comma and blank that end the
        // first piece are needed: without them AD2_W0 and TEL_W0 would merge into a single unknown
        // name.
        QTest::newRow("PAW0") << "PAW0"
                              << "COMP_W0, FR_W0, FG_W0, PDG_W0, PD_W0, PD1_W0, AD_W0, AD1_W0, AD2_W0, "
                                 "TEL_W0, MAIL_W0, IDA_W0, PRN_DEF, SIGNPIC_H, SIGNPIC_W";
        // RUN8_W5, the last of these, is the field that company_user_and_rights reads.
        QTest::newRow("VEW5") << "VEW5"
                              << "COMP_W5, USR_W5, PRG_W5, TYPE_W5, RUN_W5, RUN1_W5, RUN2_W5, RUN3_W5, "
                                 "RUN4_W5, RUN5_W5, RUN6_W5, RUN7_W5, RUN8_W5";
        QTest::newRow("VEW2") << "VEW2"
                              << "NO_W2, COMP_W2, AUTO_W2";
        QTest::newRow("APPLIST") << "APPLIST"
                                 << "FSHOWNAME, FAPFNAME";
        QTest::newRow("WHORUN") << "WHORUN"
                                << "SPIDX_W";
        // SPID_WR is the column by which the clean-up statement in tst_connection.cpp picks the
        // rows to delete.
        QTest::newRow("WKVAR") << "WKVAR"
                               << "SPID_WR";
        QTest::newRow("RCLD") << "RCLD"
                              << "COMP_RD, RID_RD, RTYP_RD, TXT_RD";
        QTest::newRow("RCLF")
            << "RCLF"
            << "RTYP_RF, TB_RF, FD_RF, JTYP_RF, SEQ_RF, DLAB_RF, DFMT_RF, DCHK_RF, DSHOW_RF";
        QTest::newRow("KXB") << "KXB"
                             << "COMP_SB, SC_SB, SR_SB, TX_SB";
        QTest::newRow("SETRPTPAG") << "SETRPTPAG"
                                   << "COMP_SG, USER_SG, RPTID_SG, RPTNAM_SG, PRINT_SG, PAPER_SG, PL_SG, "
                                      "PW_SG, PH_SG, TM_SG, BM_SG, LM_SG, RM_SG, TIM_SG";
        QTest::newRow("SETUSOPT")
            << "SETUSOPT"
            << "COMP_SO, USER_SO, PRINT_SO, TM_SO, BM_SO, LM_SO, RM_SO, TIM_SO, DEFM_SO, RPTRSCR_SO";
        QTest::newRow("SETUSRPT") << "SETUSRPT"
                                  << "COMP_SR, USER_SR, RPTID_SR, RPTNAM_SR";
        QTest::newRow("RPTNOTE")
            << "RPTNOTE"
            << "COMP_RN, RPTID_RN, RPTNAM_RN, RTTX_RN, RTTM_RN, SITX_RN, SITM_RN, CTT1_RN, CTT2_RN, CTTM_RN";
        QTest::newRow("CUS_MAN") << "CUS_MAN"
                                 << "COMP_MN, NUM_MN, NN_MN, SEQ_MN, NAM_MN, OCC_MN, TEL_MN, EMAIL_MN";
        QTest::newRow("DEFSIGN") << "DEFSIGN"
                                 << "NO_DS, SIGNIN_DS";
        QTest::newRow("PRT") << "PRT"
                             << "C30_1, F1";
        QTest::newRow("RPTFAX") << "RPTFAX"
                                << "SEQ, ID, NAM, PAGE, FAX, MAIL, PDFPW";
        QTest::newRow("XSIGNREC") << "XSIGNREC"
                                  << "COMP_X, LIST_X, NO_X, SEQ_X, SIGN1_X, HOUR1_X, BACK_X, HOUR2_X";
        QTest::newRow("W5") << "W5"
                            << "COMP_P5, NO_P5, NO_TEXT5";
        QTest::newRow("VEW4") << "VEW4"
                              << "COMP_W4, NO_W4, NAM_W4";
        QTest::newRow("VEW6") << "VEW6"
                              << "COMP_W6, NO1_W6, NO2_W6, NAM_W6";
        QTest::newRow("A_AC1") << "A_AC1"
                               << "COMP_AC1, NUM_AC1, NAM_AC1";
        QTest::newRow("A_AT2") << "A_AT2"
                               << "NUM_AT2, NAM_AT2";
        QTest::newRow("E_PEP1") << "E_PEP1"
                                << "COMP_P1, NO_P1, NAM_P1, PSNAM_P1, PICSIN_P1, WNO1_P1, WNO2_P1";
        QTest::newRow("AC_PARAM") << "AC_PARAM"
                                  << "COMP_AC, SHOW_AC";
        QTest::newRow("HVED") << "HVED"
                              << "COMP_DH, NO_DH, SALE_DH, UN3_DH, UN2_DH, AMO_DH, AMO3_DH";
        QTest::newRow("VED")
            << "VED"
            << "COMP_D, NO_D, NN_D, SEQ_D, NUM_D, PRO_D, QUAN_D, QUANX_D, UNA_D, AM_D, UNI0_D, UNIX_D, LOC_D";
        QTest::newRow("HVER") << "HVER"
                              << "COMP_VH, REM_2_VH, NO_VH, AMO_VH, AMOC_VH, AMO1_VH, AMO2_VH, UN3_VH, "
                                 "UN2_VH, REM8_VH, NA0_VH, REM5_VH, VERNO_VH, DAT_VH";
        QTest::newRow("VER") << "VER"
                             << "COMP_V, REM_2_V, NO_V, NN_V, SEQ_V, NUM_V, PRO_V, UNA_V, AMC_V, UNI0_V, "
                                "UNIX_V, LOC_V, QUAN_V, QUANX_V";
        QTest::newRow("CUS") << "CUS"
                             << "COMP, NUM, NAM_4, REM_3A, REM_2B, LOC_CA, REM_9A, INV_C, GO_C";
        QTest::newRow("CUS_ADDR") << "CUS_ADDR"
                                  << "COMP_DR, NUM_DR, ID_DR, SEQ_DR, NAM_DR, ADDR_DR, TEL_DR";
        QTest::newRow("CUS_BANK") << "CUS_BANK"
                                  << "COMP_BK, NUM_BK, NN_BK, NO_BK, NAM_BK, ACC_BK";
        // The three K_LIST tables share COMP_K, REM_2_K, NO_K and NN_K, so each gets a row of its
        // own; listed together, those names would be ambiguous without an alias.
        QTest::newRow("K_LISTM") << "K_LISTM"
                                 << "COMP_K, REM_2_K, NO_K, NN_K";
        QTest::newRow("K_LISTD") << "K_LISTD"
                                 << "COMP_K, REM_2_K, NO_K, NN_K, SEQ_K, NOB_K, INQ_K, LOC_K, LOCX_K";
        QTest::newRow("K_LISTF") << "K_LISTF"
                                 << "COMP_K, REM_2_K, NO_K, NN_K, SEQ_K, CKNO_K, NAME_K, STAD_K";
        // Four tables in one select, which works only because the shared name NO_TEXT2 is
        // qualified with c and d. The names without a prefix must each occur in just one of the
        // four, or the statement fails as ambiguous. Eight names with seven commas give the
        // expected eight fields.
        QTest::newRow("lookup masters")
            << "VEW1 a, VEW3 b, W1 c, W2 d"
            << "NAM_W1, NAM_W3, c.NO_TEXT2, d.NO_TEXT2, COMP_W1, COMP_W3, c.COMP_P1, COMP_P2";
        QTest::newRow("PRO") << "PRO"
                             << "COMP_P, NUM_P, NAM_P";
    }

    void tables_have_the_columns_the_framework_names()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        Query query(db_.get());
        // The condition is never true, so no rows come back, but the statement still has to find
        // every table and column. A missing one makes Open throw.
        query.SetSQL("select " + columns + " from " + table + " where 1=2");
        query.Open();
        // Counts one more than the commas: the four names of MSG have three.
        QCOMPARE(query.FieldCount(), columns.count(',') + 1);
    }

    void every_message_code_has_text_and_a_single_ok_button()
    {
        QStringList codes = {"E0204", "E0A01", "W9995", "W9996"};
        // E0300 to E0374 is 75 codes. With the four above and the eight lettered ones below, E03V1
        // to E03K3, 87 are checked.
        for (int n = 300; n <= 374; ++n)
            codes << QString("E0%1").arg(n);
        for (const char* group : {"V1", "V2", "V3", "V4", "V5", "K1", "K2", "K3"})
            codes << QString("E03") + group;
        Query query(db_.get());
        // The text is set once, and each turn of the loop only changes the parameter and opens the
        // query again.
        query.SetSQL("select * from MSG where NUM_MS=:NUM_MS");
        for (const QString& code : codes) {
            query.ParamByName("NUM_MS").SetAsWideString(code);
            query.Open();
            // Exactly one row: none would mean a missing message, and two a duplicate code that
            // leaves the text to chance. The code is passed along so that a failure names it.
            QVERIFY2(query.RecordCount() == 1, qPrintable(code));
            // A text of nothing but blanks counts as missing too.
            QVERIFY2(!query.FieldByName("MSG1_MS").AsString().trimmed().isEmpty(), qPrintable(code));
            // Compared as text, since the leading zeros would be lost in a number.
            QCOMPARE(query.FieldByName("BTN_MS").AsString(), QString("001"));
        }
        // One message is compared in full, which also shows that Chinese text passes through the
        // script and the database unharmed.
        query.ParamByName("NUM_MS").SetAsWideString("E0310");
        query.Open();
        QCOMPARE(query.FieldByName("MSG1_MS").AsString(), QString("查無此貨運公司代號"));
    }

    void company_user_and_rights()
    {
        Query query(db_.get());
        query.SetSQL("select NO_W2 from VEW2 where COMP_W2=:COMP_W2 and AUTO_W2=:AUTO_W2");
        // Parameters are set after SetSQL because they belong to the statement: ParamByName throws
        // for a name that its text does not contain.
        query.ParamByName("COMP_W2").SetAsWideString("001");
        query.ParamByName("AUTO_W2").SetAsInteger(1);
        query.Open();
        QCOMPARE(query.FieldByName("NO_W2").AsString(), QString("ZENKA"));

        query.SetSQL("select FR_W0, FG_W0 from PAW0 where COMP_W0=N'001'");
        query.Open();
        // Joining the two fields lets one comparison cover both rights.
        QCOMPARE(query.FieldByName("FR_W0").AsString() + query.FieldByName("FG_W0").AsString(),
                 QString("TT"));

        query.SetSQL(
            "select RUN8_W5 from VEW5 a where COMP_W5=:COMP_W5 and USR_W5=:USR_W5 and PRG_W5=:PRG_W5");
        query.ParamByName("COMP_W5").SetAsWideString("001");
        // The same number that AUTO_W2 was matched with above: here the rights are looked up by
        // the user's number, not by the name.
        query.ParamByName("USR_W5").SetAsInteger(1);
        query.ParamByName("PRG_W5").SetAsWideString("A81");
        query.Open();
        QCOMPARE(query.Fields(0).AsInteger(), 1);
    }

    void existing_file_is_replaced_only_when_asked()
    {
        // Not the shared demo.db, which db_ holds open.
        const QString path = dir_.filePath("again.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
        // Closing writes the buffered bytes out, so the size checked below is that of the finished
        // file.
        file.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, kx::CreateDemoDatabase(path));
        // "not a database" is 14 bytes, so an unchanged size shows that the refused call left the
        // old file in place.
        QCOMPARE(QFileInfo(path).size(), qint64(14));
        // With true the old content has to be gone: opening the path as SQLite and counting rows
        // could not work on those 14 bytes.
        kx::CreateDemoDatabase(path, true);
        Connection db("sqlite:" + path);
        Query query(&db);
        query.SetSQL("select count(*) from PRO");
        query.Open();
        // The count has no alias, so it is read by position.
        QCOMPARE(query.Fields(0).AsInteger(), 4);
    }

private:
    // Declared before db_, so the folder is removed only after the connection has been destroyed.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Connection> db_;
};

QTEST_GUILESS_MAIN(DemoDatabaseTest)
#include "tst_connection_demo_db.moc"
