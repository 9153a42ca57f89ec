/*
 * Checks the dialogs that name a report variant, choose a report file and copy a page header,
 * together with the name check, path check and batch update that go with them. A dialog call
 * returns only once the dialog closes, so the test registers a callback that plays the user and
 * then makes the call. What comes back tells the outcome: a name or path after OK, an empty string
 * after cancel. Files and database are set up anew for each test, so tests can write templates
 * freely.
 */
#include "framework/reports/page_header_dialog.h"
#include "framework/reports/page_header_update.h"
#include "framework/reports/report_choice_dialog.h"
#include "framework/reports/report_file_name_dialog.h"
#include "framework/reports/report_name_check.h"

#include "../core/framework_db_fixture.h"
#include "designer_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

using namespace kx;
using namespace kx::test;

class TestReportFileDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoDb> db_;
    std::unique_ptr<DesignerFolders> folders_;

    // Types name into the name dialog and presses OK; the message box that follows (if any) is
    // answered and its text returned; the dialog is then cancelled when still open.
    QString TryName(const QString& name, bool* stayedOpen)
    {
        // Shared with the callback, which keeps its own copy of the pointer and so does not depend
        // on this function's locals.
        auto message = std::make_shared<QString>();
        Answer<TSetRPTFileName_f>([message, name, stayedOpen](TSetRPTFileName_f* f) {
            // Registered from inside the dialog's callback and before the click, because the click
            // on OK is what opens the box.
            AnswerMessage(message.get());
            f->edRPTNam->setText(name);
            f->btOK->click();
            *stayedOpen = f->isVisible();
            // An empty or a good name brings up no box; the unused answer would then be taken by
            // some later one.
            CancelModalActions();
            // A refused name leaves the dialog open, and without this cancel the call below would
            // not return.
            if (f->isVisible())
                f->btCancel->click();
        });
        // The outcome reads message, "|", name. A refusal gives the reason followed by a bare "|",
        // while the good name 月報 gives "|月報".
        const QString result = ShowSetRPTFileName(1, QStringLiteral("R01"), folders_->Report());
        *message += u'|' + result;
        return *message;
    }

private slots:
    void init()
    {
        db_ = std::make_unique<DemoDb>();
        folders_ = std::make_unique<DesignerFolders>();
    }
    void cleanup()
    {
        CancelModalActions();
        folders_.reset();
        db_.reset();
    }

    // Names that would leave the report folder or that file systems refuse are turned away
    // with the reason; the dialog stays open and no name comes back.
    void badVariantNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral(u"不可含有");
        // Holds both a backslash and two dots; the reason looked for is the one about the
        // character.
        QTest::newRow("backslash") << QStringLiteral("..\\x") << QStringLiteral(u"不可含有");
        QTest::newRow("dots") << QStringLiteral("..") << QStringLiteral(u"「..」");
        QTest::newRow("dots inside") << QStringLiteral("a..b") << QStringLiteral(u"「..」");
        QTest::newRow("device") << QStringLiteral("CON") << QStringLiteral(u"裝置名稱");
        // A device name is refused with an extension and in lower case as well, so the check looks
        // at the part before the dot.
        QTest::newRow("device, any case and dot") << QStringLiteral("nul.txt") << QStringLiteral(u"裝置名稱");
        QTest::newRow("com port") << QStringLiteral("com1") << QStringLiteral(u"裝置名稱");
        QTest::newRow("colon") << QStringLiteral("a:b") << QStringLiteral(u"不可含有");
        QTest::newRow("star") << QStringLiteral("a*") << QStringLiteral(u"不可含有");
        QTest::newRow("trailing dot") << QStringLiteral("abc.") << QStringLiteral(u"結尾");
        QTest::newRow("control") << QStringLiteral("a\tb") << QStringLiteral(u"控制字元");
        // The variant in the folder is R01_A.FR3. Lower-case "a" counts as the same name, so the
        // comparison ignores case even where the file system does not.
        QTest::newRow("taken") << QStringLiteral("a") << QStringLiteral(u"報表檔名己存在,請重新命名!");
    }
    void badVariantNamesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // The listing is compared again afterwards, so a refused name can neither add a file nor
        // remove one.
        const QStringList before = QDir(folders_->Report()).entryList(QDir::Files);
        bool stayedOpen = false;
        const QString outcome = TryName(name, &stayedOpen);
        QVERIFY2(outcome.contains(reason), qPrintable(outcome));
        QVERIFY(stayedOpen);
        QVERIFY(outcome.endsWith(u'|')); // cancelled: no name
        QCOMPARE(QDir(folders_->Report()).entryList(QDir::Files), before);
        // A name with ".." could put its file one level up, where the listing above would not show
        // it.
        QVERIFY(!QFileInfo::exists(folders_->Report() + QStringLiteral("../x.fr3")));
    }

    // An empty name keeps the dialog open without a word; a good name comes back.
    void emptyAndGoodNames()
    {
        bool stayedOpen = false;
        // A bare separator means no message before it and no name after it.
        QCOMPARE(TryName(QString(), &stayedOpen), QStringLiteral("|"));
        QVERIFY(stayedOpen);
        QCOMPARE(TryName(QStringLiteral(u"月報"), &stayedOpen), QStringLiteral(u"|月報"));
        QVERIFY(!stayedOpen);
        // CONSOLE merely begins with the device name CON, so the check has to compare the whole
        // base name and not a prefix.
        QVERIFY(ReportNameProblem(QStringLiteral("CONSOLE")).isEmpty());
        QVERIFY(PathInFolder(folders_->Report() + QStringLiteral("R01_A.fr3"), folders_->Report()));
        // The raw string still starts with the folder's path, so ".." has to be resolved before
        // the two are compared.
        QVERIFY(!PathInFolder(folders_->Report() + QStringLiteral("../R01_A.fr3"), folders_->Report()));
    }

    // The choice lists the standard format and the variants; automatic choice with no
    // variants answers the standard format without showing anything.
    void reportChoice()
    {
        // A copy of variant A, so that the list offers a second variant to pick.
        ReportFolders::Write(folders_->Report() + QStringLiteral("R01_B.fr3"),
                             ReportFolders::Read(folders_->Report() + QStringLiteral("R01_A.FR3")));
        QStringList listed;
        Answer<TSetReportFileDlg_f>([&listed](TSetReportFileDlg_f* f) {
            for (int i = 0; i < f->cbRptList->count(); ++i)
                listed << f->cbRptList->itemText(i);
            SaveScreenshot(f, QStringLiteral("designer_report_choice_dialog"));
            f->cbRptList->setCurrentIndex(f->cbRptList->findText(QStringLiteral("B")));
            f->btOK->click();
        });
        // The automatic choice is on, yet the dialog appears: with variants present there is
        // something to choose.
        QCOMPARE(ShowSetReportFileDlg(folders_->Report(), QStringLiteral("R01"), true),
                 folders_->Report() + QStringLiteral("R01_B.fr3"));
        // Sorted first, so the check does not depend on the order in which the entries were
        // listed.
        listed.sort();
        QCOMPARE(listed,
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral(u"標準格式")}));

        // This folder has no variants of R01, so no callback is registered; if a dialog did come
        // up, nothing would close it.
        QCOMPARE(ShowSetReportFileDlg(folders_->DefReport(), QStringLiteral("R01"), true),
                 folders_->DefReport() + QStringLiteral("R01.FR3"));
        Answer<TSetReportFileDlg_f>([](TSetReportFileDlg_f* f) { f->btCancel->click(); });
        // With the automatic choice off the dialog is shown, and cancelling gives an empty path.
        QVERIFY(ShowSetReportFileDlg(folders_->Report(), QStringLiteral("R01"), false).isEmpty());
    }

    // The company page header of the chosen SYS_PH template goes into one file (mode 2), or in
    // batch into the bills of the checked languages only.
    void pageHeaderCopied()
    {
        auto header = SmallReport(QStringLiteral(u"公司表頭"));
        // Gives the template a data page next to its report page, so the copy has to deal with a
        // file holding both kinds.
        header->AddDataPage();
        header->SaveToFile(folders_->Report() + QStringLiteral("SYS_PH.FR3"));
        const QString target = folders_->Report() + QStringLiteral("R01.FR3");
        bool listRestored = false;
        Answer<TSetDefPageHeader_f>([&](TSetDefPageHeader_f* f) {
            // In mode 2 the target is the one file passed in, so there is no language to check.
            QVERIFY(!f->ckChinese->isVisible());
            QCOMPARE(CurrentReportId, QStringLiteral("SYS_PH"));
            SaveScreenshot(f, QStringLiteral("designer_page_header_dialog"));
            f->btOK->click();
        });
        QVERIFY(ShowSetDefPageHeader(2, target));
        // While the dialog is open the global report id is SYS_PH. Id and list must both be back
        // afterwards, or later commands would work on the header template instead of R01.
        listRestored = CurrentReportId == u"R01" && CurrentReportList == folders_->list.get();
        QVERIFY(listRestored);
        QCOMPARE(FileTitle(target), QStringLiteral(u"公司表頭"));

        // Batch: an English bill, a Chinese bill and a list; only English is checked.
        auto bill = [&](const QString& file, report::TKXLanguage language, report::TKXReportType type) {
            auto r = SmallReport(QStringLiteral(u"原表頭"));
            r->KXLanguage = language;
            r->KXReportType = type;
            r->SaveToFile(folders_->Report() + file);
        };
        bill(QStringLiteral("E01.FR3"), report::TKXLanguage::lgEnglish, report::TKXReportType::rtBill);
        bill(QStringLiteral("C01_X.FR3"), report::TKXLanguage::lgTaiwan, report::TKXReportType::rtBill);
        // Fails by its type although the language fits, while C01_X fails by language although it
        // is a bill. Each condition is thus tested on its own.
        bill(QStringLiteral("L01.FR3"), report::TKXLanguage::lgEnglish, report::TKXReportType::rtSumReport);
        report::Report headerTemplate;
        PrepareHeaderTemplate(headerTemplate, folders_->Report() + QStringLiteral("SYS_PH.FR3"));
        PageHeaderBatch batch;
        batch.chinese = false;
        batch.english = true;
        QStringList notices;
        batch.notice = [&notices](const QString& text) { notices << text; };
        // The whole result is compared, so the other reports in the folder must not be in it.
        // Names come back without their folder.
        QCOMPARE(UpdatePageHeaders(headerTemplate, batch), QStringList{QStringLiteral("E01.FR3")});
        QCOMPARE(FileTitle(folders_->Report() + QStringLiteral("E01.FR3")), QStringLiteral(u"公司表頭"));
        QCOMPARE(FileTitle(folders_->Report() + QStringLiteral("C01_X.FR3")), QStringLiteral(u"原表頭"));
        QCOMPARE(FileTitle(folders_->Report() + QStringLiteral("L01.FR3")), QStringLiteral(u"原表頭"));
        QVERIFY(notices.contains(QStringLiteral(u"更新:E01.FR3")));
        // The template lies in the same folder as the bills and must not even be mentioned as a
        // candidate.
        QVERIFY(!notices.join(u',').contains(QStringLiteral("SYS_PH")));
        // E01.FR3 has no "_name" part, so its row in RPTNOTE is kept under the name of the
        // standard format.
        QCOMPARE(db_->Column(QStringLiteral("select RPTNAM_RN from RPTNOTE where RPTID_RN='E01'")),
                 QStringList{QStringLiteral(u"標準格式")});
    }
};

QTEST_MAIN(TestReportFileDialogs)
#include "tst_report_file_dialogs.moc"
