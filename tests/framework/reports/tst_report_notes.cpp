/*
 * Checks the texts that users can change on a report layout and the page header that carries them.
 * Notes go from a report's memos into a RPTNOTE row and back, SetPageHeaderTitles puts company
 * titles into a header, and CopyPageHeader replaces one report's header with another's. The
 * reports are built in memory by SmallReport, and the rows live in a DemoDb made by each test.
 * Company, report id and current list are globals that select the row, so init sets them again
 * before each test.
 */
#include "framework/reports/page_header.h"
#include "framework/reports/report_notes.h"

#include "../core/framework_db_fixture.h"
#include "report_fixture.h"

#include <QtTest>

using namespace kx;
using namespace kx::test;
using report::Band;
using report::MemoView;

namespace {

MemoView* Memo(const report::Report& report, const char* name)
{
    return report.Find<MemoView>(QString::fromLatin1(name));
}

// The stored row as "column=value" for the text and time columns that are set.
QStringList NoteRow(DemoDb& db, const QString& name)
{
    // Callers use positions in this order: 0 to 3 are the texts, 4 the title's time, 5 the
    // sign-off's time and 6 the time shared by both header titles. Each column is a query of its
    // own, and "<no row>" stands in when nothing matches.
    QStringList row;
    for (const char* column : {"RTTX_RN", "SITX_RN", "CTT1_RN", "CTT2_RN", "RTTM_RN", "SITM_RN", "CTTM_RN"})
        row << QString::fromLatin1(column) + u'='
                + db.Column(QStringLiteral("select %1 from RPTNOTE where COMP_RN='001' and RPTID_RN='INV' "
                                           "and RPTNAM_RN='%2'")
                                .arg(QString::fromLatin1(column), name))
                      .value(0, QStringLiteral("<no row>"));
    return row;
}

} // namespace

class TestReportNotes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a test cannot inherit the
    // globals of the one before.
    void init()
    {
        CompCode = QStringLiteral("001");
        CurrentReportId = QStringLiteral("INV");
        CurrentReportList = nullptr; // the standard layout
    }

    // Takes the texts through a full round trip, then saves twice more to see which times move.
    void notesSavedAndLoadedBack()
    {
        DemoDb db;
        auto edited = SmallReport(QStringLiteral(u"銷貨單"), true);
        Memo(*edited, "mmReportTitle")->text = QStringLiteral(u"銷貨單\r\n(客戶聯)");
        Memo(*edited, "mmNoteSignin")->text = QStringLiteral(u"核准：        經辦：");
        SaveReportNotes(*edited, CompCode, CurrentReportId, {});

        QStringList row = NoteRow(db, {});
        // Each stored text ends in a line break that the memo does not have: saving adds it and
        // loading takes it off again. The two header titles were not edited, yet they are saved
        // too, with the texts of the template.
        QCOMPARE(row.mid(0, 4),
                 (QStringList{QStringLiteral(u"RTTX_RN=銷貨單\r\n(客戶聯)\r\n"),
                              QStringLiteral(u"SITX_RN=核准：        經辦：\r\n"),
                              QStringLiteral(u"CTT1_RN=範本標題一\r\n"),
                              QStringLiteral(u"CTT2_RN=範本標題二\r\n")}));
        // Positions 4 to 6 are the times. The first save must set all three, since loading treats
        // a text without a time as never set.
        for (const QString& time : row.mid(4))
            QVERIFY2(!time.endsWith(u"<null>"), qPrintable(time));

        // Back into a fresh template: every text as it was edited.
        auto fresh = SmallReport(QStringLiteral(u"原標題"));
        // This template is built without the header titles, so both memos are added by hand to
        // give the load somewhere to put the texts.
        auto* band = fresh->Find<Band>(QStringLiteral("MasterData1"));
        band->Add<MemoView>(QStringLiteral("mmTitle1"));
        band->Add<MemoView>(QStringLiteral("mmTitle2"));
        // The flags ask for the title and the sign-off, in that order. The header titles have no
        // flag and come along with either.
        LoadReportNotes(*fresh, true, true);
        for (const char* name : {"mmReportTitle", "mmNoteSignin", "mmTitle1", "mmTitle2"})
            QCOMPARE(Memo(*fresh, name)->text, Memo(*edited, name)->text);

        // Saving the same texts changes nothing, not even the times; one changed text moves
        // only its own time.
        db.Exec(
            QStringLiteral("update RPTNOTE set RTTM_RN='2001-01-01 00:00:00', SITM_RN='2001-01-01 00:00:00', "
                           "CTTM_RN='2001-01-01 00:00:00'"));
        // Read after the times were moved back to 2001, so that a newly written time differs from
        // the old one however fast the test runs.
        const QStringList before = NoteRow(db, {});
        SaveReportNotes(*fresh, CompCode, CurrentReportId, {});
        QCOMPARE(NoteRow(db, {}), before);
        Memo(*fresh, "mmTitle2")->text = QStringLiteral(u"新地址");
        SaveReportNotes(*fresh, CompCode, CurrentReportId, {});
        // Only mmTitle2 changed, so its text and position 6 move, while the times of the title and
        // the sign-off stay in 2001.
        row = NoteRow(db, {});
        QCOMPARE(row[3], QStringLiteral(u"CTT2_RN=新地址\r\n"));
        QCOMPARE(row[4], before[4]);
        QCOMPARE(row[5], before[5]);
        QVERIFY(row[6] != before[6]);
    }

    void loadRules_data()
    {
        QTest::addColumn<bool>("loadTitle");
        QTest::addColumn<bool>("loadSignOff");
        // The time decides whether a stored text counts; the text itself is in the row in every
        // case.
        QTest::addColumn<QString>("titleTime"); // empty: never set
        QTest::addColumn<QString>("signOffTime");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("signOff");
        QTest::addColumn<QString>("title1");

        const QString t = QStringLiteral("2024-05-01 10:00:00");
        QTest::newRow("both set and asked for") << true << true << t << t << QStringLiteral(u"存的標題")
                                                << QStringLiteral(u"存的簽核") << QStringLiteral(u"存的表頭");
        // The title keeps the template's text, but the header title is still loaded because the
        // sign-off was asked for.
        QTest::newRow("title not asked for") << false << true << t << t << QStringLiteral(u"銷貨單")
                                             << QStringLiteral(u"存的簽核") << QStringLiteral(u"存的表頭");
        // The row does hold a sign-off text. With a null time it is ignored, and the memo is
        // emptied instead of keeping the designer's text.
        QTest::newRow("sign-off never set: cleared") << true << true << t << "" << QStringLiteral(u"存的標題")
                                                     << QString() << QStringLiteral(u"存的表頭");
        QTest::newRow("nothing asked for: template kept")
            << false << false << t << t << QStringLiteral(u"銷貨單") << QStringLiteral(u"設計者的簽核")
            << QStringLiteral(u"範本標題一");
    }
    void loadRules()
    {
        QFETCH(bool, loadTitle);
        QFETCH(bool, loadSignOff);
        QFETCH(QString, titleTime);
        QFETCH(QString, signOffTime);
        QFETCH(QString, title);
        QFETCH(QString, signOff);
        QFETCH(QString, title1);

        DemoDb db;
        // Gives an SQL literal: an empty value becomes a bare null, any other is put in quotes.
        // Quoting in the statement itself would turn null into a text.
        auto time = [](const QString& value) {
            return value.isEmpty() ? QStringLiteral("null") : u'\'' + value + u'\'';
        };
        db.Exec(
            QStringLiteral("insert into RPTNOTE (COMP_RN, RPTID_RN, RPTNAM_RN, RTTX_RN, RTTM_RN, SITX_RN, "
                           "SITM_RN, CTT1_RN, CTT2_RN, CTTM_RN) values ('001', 'INV', '', N'存的標題\r\n', "
                           "%1, N'存的簽核\r\n', %2, N'存的表頭', N'', '2024-05-01 10:00:00')")
                .arg(time(titleTime), time(signOffTime)));
        // Built with the header titles, so that mmTitle1 has a template text that can be seen to
        // stay or to be replaced.
        auto report = SmallReport(QStringLiteral(u"銷貨單"), true);
        // With both flags false no call is made, so that row shows the untouched template and not
        // a result of LoadReportNotes.
        if (loadTitle || loadSignOff)
            LoadReportNotes(*report, loadTitle, loadSignOff);
        QCOMPARE(Memo(*report, "mmReportTitle")->text, title);
        QCOMPARE(Memo(*report, "mmNoteSignin")->text, signOff);
        QCOMPARE(Memo(*report, "mmTitle1")->text, title1);
    }

    // Follows SetPageHeaderTitles through its sources: first the company data in PAW0, then the
    // same with most columns empty, then titles stored in RPTNOTE.
    void defaultTitlesInAnEmptyHeader()
    {
        DemoDb db;
        auto report = SmallReport(QStringLiteral(u"銷貨單"));
        auto* header = report->Find<Band>(QStringLiteral("PageHeader1"));
        // The report title sits in the report title band; the header starts empty.
        auto* titleBand = report->ReportPages().front()->AddBand(report::BandType::ReportTitle,
                                                                 QStringLiteral("ReportTitle1"));
        titleBand->AddChild(header->TakeChild(report->FindObject(QStringLiteral("mmReportTitle"))));
        // Too low for the two titles, which need 6 + 4 = 10, so the height checked below shows
        // that the header grew.
        header->height = 3;
        // A centred memo gets its place from its alignment and not from its own left edge, so this
        // gives the call something to switch off.
        Memo(*report, "mmReportTitle")->align = report::BandAlign::baCenter;

        SetPageHeaderTitles(*report, true);
        // The titles are centred on where the title is designed; it must stay there.
        QCOMPARE(Memo(*report, "mmReportTitle")->align, report::BandAlign::baNone);
        auto* title1 = Memo(*report, "mmTitle1");
        auto* title2 = Memo(*report, "mmTitle2");
        QVERIFY(title1 && title2);
        QCOMPARE(title1->Parent(), header);
        QCOMPARE(title1->font.family(), QStringLiteral(u"細明體"));
        QCOMPARE(title1->font.pointSizeF(), 16.0);
        QVERIFY(title1->font.bold());
        QCOMPARE(title2->font.pointSizeF(), 11.0);
        QVERIFY(!title2->font.bold());
        // A4 is 210 mm wide: 210 - 2 * 10 - 20 = 170. The title's centre is (40 + 100) / 2 = 70,
        // and 70 - 170 / 2 = -15, so a negative left edge is expected here.
        QCOMPARE(title1->Rect(), QRectF(-15, 0, 170, 6)); // A4 less 10 mm margins, 2 cm narrower,
        QCOMPARE(title2->Rect(), QRectF(-15, 6, 170, 4)); // centred on the title at 40..100
        // The text has six lines, more than a height of 4 mm can show, so the memo must be able to
        // grow.
        QVERIFY(title2->stretch);
        QCOMPARE(header->height, 10.0);
        QVERIFY(header->visible);
        QCOMPARE(title1->text, QStringLiteral(u"科沃司資訊股份有限公司"));
        QCOMPARE(title2->text,
                 QStringLiteral(u"Korvex Information Co., Ltd.\r\n台北市中山區南京東路二段100號8樓\r\n"
                                u"8F., No.100, Sec. 2, Nanjing E. Rd.\r\n"
                                u"Zhongshan Dist., Taipei City 104, Taiwan\r\n(02)2500-1234\r\n"
                                u"service@example.com"));

        // Without a report title the titles are centred in the header; shown again nothing is
        // added twice; the notes' titles win once set; hidden, the header just hides.
        auto plain = SmallReport(QStringLiteral(u"無標題"));
        auto* plainHeader = plain->Find<Band>(QStringLiteral("PageHeader1"));
        // Removes the report title as well, leaving nothing to centre on but the header itself.
        plainHeader->ClearChildren();
        db.Exec(
            QStringLiteral("update PAW0 set AD_W0=null, TEL_W0=N'', MAIL_W0=null, AD1_W0=null, AD2_W0=null"));
        SetPageHeaderTitles(*plain, true);
        SetPageHeaderTitles(*plain, true);
        QCOMPARE(plainHeader->ChildCount(), 2);
        // The width between the margins is 190, so the left edge is (190 - 170) / 2 = 10.
        QCOMPARE(Memo(*plain, "mmTitle1")->Rect(), QRectF(10, 0, 170, 6));
        // Null and empty columns are left out together with their line breaks; only the company's
        // second name remains.
        QCOMPARE(Memo(*plain, "mmTitle2")->text, QStringLiteral("Korvex Information Co., Ltd."));
        db.Exec(
            QStringLiteral("insert into RPTNOTE (COMP_RN, RPTID_RN, RPTNAM_RN, CTT1_RN, CTT2_RN, CTTM_RN) "
                           "values ('001', 'INV', '', N'分公司\r\n', N'高雄市\r\n', '2024-05-01 10:00:00')"));
        SetPageHeaderTitles(*plain, true);
        // The existing memos take the new texts, again without the stored line break at the end.
        QCOMPARE(Memo(*plain, "mmTitle1")->text, QStringLiteral(u"分公司"));
        QCOMPARE(Memo(*plain, "mmTitle2")->text, QStringLiteral(u"高雄市"));
        SetPageHeaderTitles(*plain, false);
        QVERIFY(!plainHeader->visible);
    }

    // The copied header is shifted so that the source's title centre lands on the target's: 70 -
    // 90 = -20 for the left edge of each memo, while tops and sizes stay.
    void copyPageHeader()
    {
        DemoDb db;
        auto source = SmallReport(QStringLiteral(u"來源"));
        source->SetFileName(QStringLiteral("/x/Report/SRC.FR3"));
        auto* sourceHeader = source->Find<Band>(QStringLiteral("PageHeader1"));
        sourceHeader->height = 25;
        Memo(*source, "mmReportTitle")->SetRect({60, 10, 60, 8}); // centre 90
        auto* logo = sourceHeader->Add<MemoView>(QStringLiteral("mmLogo"));
        logo->SetRect({5, 2, 20, 6});
        logo->text = QStringLiteral("LOGO");
        // The name Memo1 is chosen to collide with a memo in another band of the target, as names
        // have to be unique across the whole report.
        auto* clash = sourceHeader->Add<MemoView>(QStringLiteral("Memo1"));
        clash->SetRect({100, 15, 30, 5});

        auto target = SmallReport(QStringLiteral(u"目標")); // title centre 70
        target->SetFileName(QStringLiteral("/x/Report/INV.FR3"));
        auto* targetHeader = target->Find<Band>(QStringLiteral("PageHeader1"));
        // Must be gone afterwards: the copy replaces what the header held and does not merge with
        // it.
        targetHeader->Add<MemoView>(QStringLiteral("mmOld"));
        // Memo1 is taken elsewhere in the target, so the copy needs another name.
        target->Find<Band>(QStringLiteral("MasterData1"))->Add<MemoView>(QStringLiteral("Memo1"));

        QVERIFY(CopyPageHeader(*source, *target));
        QCOMPARE(targetHeader->height, 25.0);
        QStringList names;
        for (const auto& child : targetHeader->Children())
            names << child->Name();
        // The children keep the order of the source, and the colliding Memo1 gets the next free
        // number.
        QCOMPARE(names, (QStringList{"mmReportTitle", "mmLogo", "Memo2"}));
        QVERIFY(!target->FindObject(QStringLiteral("mmOld")));
        // 5 - 20 = -15: a memo may end up left of the margin, since the shift is not cut off at
        // zero.
        QCOMPARE(Memo(*target, "mmLogo")->Rect(), QRectF(-15, 2, 20, 6));
        QCOMPARE(Memo(*target, "mmLogo")->text, QStringLiteral("LOGO"));
        QCOMPARE(Memo(*target, "mmReportTitle")->Rect(), QRectF(40, 10, 60, 8));
        QCOMPARE(Memo(*target, "Memo2")->Rect(), QRectF(80, 15, 30, 5));
        // The source is untouched.
        QCOMPARE(sourceHeader->ChildCount(), 3);
        // The copies are objects of their own; had the source's memos been moved across or shifted
        // in place, this rectangle would differ.
        QCOMPARE(logo->Rect(), QRectF(5, 2, 20, 6));
    }

    void copyPageHeaderNeedsBothHeaders_data()
    {
        QTest::addColumn<bool>("sourceHas");
        QTest::addColumn<bool>("targetHas");
        // The file the message must name, which is the one without the header and not always the
        // target.
        QTest::addColumn<QString>("named");
        QTest::newRow("target lacks it") << true << false << "/x/Report/INV.FR3";
        QTest::newRow("source lacks it") << false << true << "/x/DefReport/SRC.FR3";
    }
    void copyPageHeaderNeedsBothHeaders()
    {
        QFETCH(bool, sourceHas);
        QFETCH(bool, targetHas);
        QFETCH(QString, named);
        DemoDb db;
        auto source = SmallReport(QStringLiteral(u"來源"));
        source->SetFileName(QStringLiteral("/x/DefReport/SRC.FR3"));
        auto target = SmallReport(QStringLiteral(u"目標"));
        target->SetFileName(QStringLiteral("/x/Report/INV.FR3"));
        // The header is looked up by name, so renaming the band is enough to make it missing while
        // the report stays otherwise complete.
        if (!sourceHas)
            source->Find<Band>(QStringLiteral("PageHeader1"))->SetName(QStringLiteral("PageHeader2"));
        if (!targetHas)
            target->Find<Band>(QStringLiteral("PageHeader1"))->SetName(QStringLiteral("PageHeader2"));
        // Taken after the renaming and before the call, so that any difference later can only come
        // from CopyPageHeader.
        const QByteArray before = target->SaveToBytes();

        ShownMessage seen;
        WhenMessageShown(seen);
        QVERIFY(!CopyPageHeader(*source, *target));
        QVERIFY(seen.shown);
        QCOMPARE(seen.msg1, QStringLiteral(u"找不到表頭(PageHeader1)"));
        // Joined because the hint may be spread over several entries; only the whole text matters.
        QCOMPARE(seen.solutions.join(QString()), QStringLiteral(u"請檢查報表:") + named);
        // A refused copy must leave the target byte for byte as it was, so the headers have to be
        // checked before the old children are removed.
        QCOMPARE(target->SaveToBytes(), before);
    }
};

QTEST_MAIN(TestReportNotes)
#include "tst_report_notes.moc"
