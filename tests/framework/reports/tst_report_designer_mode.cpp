/*
 * Drives the report designer's File menu commands and checks what they leave behind: files in the
 * report folder, the current report name, the report in memory and DesignerResult. A test loads a
 * file and shows the designer through Open, or takes the modal path through ShowFRReport. Dialogs
 * and message boxes block the code that opens them, so a test registers its answers first and only
 * then runs the command, which uses them in that order. Database, folders and list are built anew
 * for each test, and cleanup also resets the global mode.
 */
#include "framework/dialogs/input_dialog.h"
#include "framework/reports/designer_mode.h"
#include "framework/reports/report_choice_dialog.h"
#include "framework/reports/report_designer_hook.h"
#include "framework/reports/report_file_commands.h"
#include "framework/reports/report_file_name_dialog.h"
#include "platform/report/designer/report_designer.h"

#include "../core/framework_db_fixture.h"
#include "designer_fixture.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

using namespace kx;
using namespace kx::test;
using report::ReportDesigner;

namespace {

// Gives the entry texts in menu order. The mode test compares the simplified list as a whole, so
// an extra, missing or moved entry fails it.
QStringList VisibleFileEntries(ReportDesigner& d)
{
    QStringList names;
    for (QAction* a : d.Menu(QStringLiteral("File"))->actions())
        if (a->isVisible() && !a->isSeparator())
            names << a->text();
    return names;
}

// Looks up by object name, such as MSaveAs, which does not depend on the entry's displayed text.
// The result is null when no child of the designer has that name.
QAction* FileAction(ReportDesigner& d, const char* name)
{
    return d.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class TestReportDesignerMode : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoDb> db_;
    std::unique_ptr<DesignerFolders> folders_;
    std::unique_ptr<report::Report> report_;
    std::unique_ptr<ReportDesigner> designer_;

    // A designer on file of the report folder, shown in the given mode (without the modal loop,
    // so the test can run the commands itself).
    ReportDesigner& Open(const QString& file, bool full)
    {
        report_ = std::make_unique<report::Report>();
        report_->LoadFromFile(folders_->Report() + file);
        designer_.reset(Form::Create<ReportDesigner>(*report_));
        // A plain save reports 1. Save as new ends with 2 and opening the delivered report with
        // 10, so the tests can tell from this one global which command ran last.
        designer_->OnSaved = [](ReportDesigner&) { DesignerResult = 1; };
        designer_->OnDesignerShow = [full](ReportDesigner& d) {
            // KXSetFormMode gets only the designer, so the mode has to be in the global before the
            // call.
            FullDesignMode = full;
            KXSetFormMode(d);
        };
        designer_->show();
        return *designer_;
    }
    // Acts on the designer made by the last Open. Before that call designer_ is null, so a test
    // must open a file first.
    void Run(void (*command)(ReportDesigner&)) { RunDesignerCommand(*designer_, command); }

private slots:
    void init()
    {
        db_ = std::make_unique<DemoDb>();
        folders_ = std::make_unique<DesignerFolders>();
    }
    void cleanup()
    {
        // Answers that a failed test never used would otherwise wait for the dialogs of the next
        // one.
        CancelModalActions();
        if (designer_)
            designer_->SetModified(false);
        // Torn down from user to used: the designer works on the report, which was loaded from the
        // folder.
        designer_.reset();
        report_.reset();
        folders_.reset();
        db_.reset();
        // The mode is a global, so a test that opened the full designer would pass it on to the
        // next.
        FullDesignMode = false;
    }

    // Without Shift the designer opens simplified; Shift held while it opens gives the full
    // designer with the command that opens a delivered report.
    void shiftChoosesTheMode()
    {
        // ShowFRReport reaches the designer through this hook; the other tests create the designer
        // themselves and do without it.
        InstallReportDesigner();
        report::Report report;
        report.LoadFromFile(folders_->Report() + QStringLiteral("R01.FR3"));
        QStringList simple, full;
        // Starts as true so that the first check fails if the callback never runs. The first pass
        // leaves it false, which does the same for the second check.
        bool inspectorShown = true;
        // Registered before ShowFRReport, which returns only when the designer closes; the close()
        // at the end of the callback is what lets the test go on.
        WhenModalShown([&](QWidget* w) {
            auto* d = qobject_cast<ReportDesigner*>(w);
            simple = VisibleFileEntries(*d);
            inspectorShown = d->ToolWindow(QStringLiteral("Inspector"))->isVisible();
            SaveScreenshot(d, QStringLiteral("designer_simplified"));
            d->close();
        });
        ShowFRReport(report, FRDesign);
        QVERIFY(!FullDesignMode);
        QCOMPARE(simple,
                 (QStringList{QStringLiteral(u"另儲存新報表"), QStringLiteral(u"修改報表檔名"),
                              QStringLiteral(u"重取原始格式"), QStringLiteral(u"刪除本張報表"),
                              QStringLiteral(u"結束")}));
        QVERIFY(!inspectorShown);

        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // The designer has no window yet at this point, so the key goes to another window that is
        // already exposed.
        QTest::keyPress(other.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        WhenModalShown([&](QWidget* w) {
            auto* d = qobject_cast<ReportDesigner*>(w);
            full = VisibleFileEntries(*d);
            inspectorShown = d->ToolWindow(QStringLiteral("Inspector"))->isVisible();
            SaveScreenshot(d, QStringLiteral("designer_full"));
            d->close();
        });
        ShowFRReport(report, FRDesign);
        // Released only after ShowFRReport has returned, so Shift counts as held during the whole
        // opening, and not in later tests.
        QTest::keyRelease(other.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        QVERIFY(FullDesignMode);
        QVERIFY(full.contains(QStringLiteral(u"開啟原始報表")));
        QVERIFY(full.contains(QStringLiteral(u"開啟...")));
        QVERIFY(inspectorShown);
        // Report() ends in a separator, as the path joins in these tests show; FSaveDir is
        // expected without it, hence chopped(1).
        QCOMPARE(FSaveDir, folders_->Report().chopped(1));
    }

    // Save as new writes id_name.fr3 in the report folder, lists the name and selects it.
    void saveAsNewVariant()
    {
        Open(QStringLiteral("R01.FR3"), false);
        // Changes the report in memory only. The titles read back below show that the edit went
        // into the new file while R01.FR3 kept its own.
        report_->Find<report::MemoView>(QStringLiteral("mmReportTitle"))->text = QStringLiteral(u"新格式");
        Answer<TSetRPTFileName_f>([](TSetRPTFileName_f* f) {
            // The label shows the fixed part of the file name and only the rest is typed: "R01_"
            // and "B" become R01_B.fr3.
            QCOMPARE(f->lbRPTID->text(), QStringLiteral("R01_"));
            f->edRPTNam->setText(QStringLiteral("B"));
            SaveScreenshot(f, QStringLiteral("designer_file_name_dialog"));
            f->btOK->click();
        });
        Run(KXMenuSaveAs);
        QCOMPARE(FileTitle(folders_->Report() + QStringLiteral("R01_B.fr3")), QStringLiteral(u"新格式"));
        QCOMPARE(FileTitle(folders_->Report() + QStringLiteral("R01.FR3")), QStringLiteral(u"標準"));
        QCOMPARE(CurrentReportName(), QStringLiteral("B"));
        // The command's own result remains, not the 1 that the handler set in Open gives for a
        // plain save.
        QCOMPARE(DesignerResult, 2);
        // The open report has moved to the new file, so it no longer stands for R01.FR3.
        QVERIFY(report_->FileName().endsWith(QStringLiteral("R01_B.fr3")));
    }

    // The standard format can be neither renamed nor deleted; a variant can be both.
    void renameAndDeleteVariants()
    {
        Open(QStringLiteral("R01.FR3"), false);
        QString message;
        // The string receives title and text of the box joined by "|", so one comparison covers
        // both.
        AnswerMessage(&message);
        Run(KXMenuChangeFileName);
        QCOMPARE(message, QStringLiteral(u"修改報表檔名|標準格式不可修改!!"));
        AnswerMessage(&message);
        Run(KXMenuDeleteReport);
        QCOMPARE(message, QStringLiteral(u"刪除報表檔名|標準格式不可刪除!!"));
        QVERIFY(QFile::exists(folders_->Report() + QStringLiteral("R01.FR3")));

        Open(QStringLiteral("R01_A.FR3"), false);
        Answer<TSetRPTFileName_f>([](TSetRPTFileName_f* f) {
            // The field starts with the variant's name alone, "A" out of R01_A.FR3, and not with
            // the whole file name.
            QCOMPARE(f->edRPTNam->text(), QStringLiteral("A"));
            f->edRPTNam->setText(QStringLiteral("C"));
            f->btOK->click();
        });
        Run(KXMenuChangeFileName);
        QVERIFY(QFile::exists(folders_->Report() + QStringLiteral("R01_C.fr3")));
        // The old file must be gone too; a rename that merely copied would leave two variants.
        QVERIFY(!QFile::exists(folders_->Report() + QStringLiteral("R01_A.FR3")));
        QCOMPARE(CurrentReportName(), QStringLiteral("C"));
        // The renamed entry replaces the old one: still the standard format and one variant.
        QCOMPARE(folders_->list->count(), 2);

        // No comes first and must leave the file in place, so the same designer can then go
        // through with Yes.
        AnswerMessage(&message, QMessageBox::No);
        Run(KXMenuDeleteReport);
        QVERIFY(QFile::exists(folders_->Report() + QStringLiteral("R01_C.fr3")));
        AnswerMessage(&message, QMessageBox::Yes);
        Run(KXMenuDeleteReport);
        QCOMPARE(message, QStringLiteral(u"刪除報表檔|你確定要刪除這個報表檔嗎?"));
        QVERIFY(!QFile::exists(folders_->Report() + QStringLiteral("R01_C.fr3")));
        // After deleting, the report has no file name and the designer is closed, so nothing on
        // screen still refers to the removed file.
        QVERIFY(report_->FileName().isEmpty());
        QVERIFY(!designer_->isVisible());
    }

    // Fetching the factory format again overwrites the report's file with the delivered one
    // and shows it; No changes nothing.
    void factoryFormatFetchedAgain()
    {
        Open(QStringLiteral("R01.FR3"), false);
        // Only the answer matters here, so there is no string to receive the message.
        AnswerMessage(nullptr, QMessageBox::No);
        Run(KXMenuSetDefaultReport);
        QCOMPARE(FileTitle(folders_->Report() + QStringLiteral("R01.FR3")), QStringLiteral(u"標準"));
        AnswerMessage(nullptr, QMessageBox::Yes);
        Run(KXMenuSetDefaultReport);
        QCOMPARE(FileTitle(folders_->Report() + QStringLiteral("R01.FR3")), QStringLiteral(u"原始"));
        // The report in memory has to be reloaded as well as the file; otherwise the designer
        // would go on showing the old format and could save it back.
        QCOMPARE(report_->Find<report::MemoView>(QStringLiteral("mmReportTitle"))->text,
                 QStringLiteral(u"原始"));
    }

    // The delivered report opens only after the access code (any case, typed hidden); three
    // wrong answers end the command, and no message ever shows the code.
    void factoryReportBehindAccessCode()
    {
        Open(QStringLiteral("R01.FR3"), true);
        QStringList messages;
        // All three rounds are registered up front, since one Run goes through them: an input
        // dialog and then an error box, three times over.
        for (int i = 0; i < 3; ++i) {
            Answer<TInputDlg_f>([](TInputDlg_f* f) {
                QCOMPARE(f->edValue->echoMode(), QLineEdit::Password);
                // A near miss, so that a check of only the first characters would be caught.
                f->edValue->setText(QStringLiteral("QD-4271"));
                f->btOK->click();
            });
            Answer<QMessageBox>([&messages](QMessageBox* box) {
                messages << box->windowTitle() + u'|' + box->text();
                box->accept();
            });
        }
        Run(KXMenuOpenDefReport);
        // Demands exactly three equal messages, so both a missing round and an extra one fail.
        QCOMPARE(messages, QStringList(3, QStringLiteral(u"密碼錯誤|密碼輸入錯誤!")));
        QVERIFY(!messages.join(QString()).contains(QStringLiteral("4270")));
        // A refused command leaves no result behind.
        QCOMPARE(DesignerResult, 0);

        Answer<TInputDlg_f>([](TInputDlg_f* f) {
            SaveScreenshot(f, QStringLiteral("designer_access_code"));
            f->edValue->setText(QStringLiteral("qd-4270"));
            f->btOK->click();
        });
        Run(KXMenuOpenDefReport);
        QCOMPARE(DesignerResult, 10);
        QCOMPARE(report_->Find<report::MemoView>(QStringLiteral("mmReportTitle"))->text,
                 QStringLiteral(u"原始"));
        QVERIFY(designer_->windowTitle().contains(QStringLiteral(u"[原始報表]")));
        // These four commands are switched off while the delivered report is open. The name is
        // passed along so that a failure tells which of them was still enabled.
        for (const char* name : {"MSaveAs", "MChangeFileName", "MSetDefaultReport", "MDeleteReport"})
            QVERIFY2(!FileAction(*designer_, name)->isEnabled(), name);
        // The designer's own save writes the delivered file in place, and counts as a save.
        QVERIFY(designer_->Save());
        // The handler set in Open replaces the 10 from opening with the 1 of a save.
        QCOMPARE(DesignerResult, 1);
    }

    // The access code is a setting; the built-in one no longer opens the factory report then.
    void accessCodeFromSetting()
    {
        // Must be set before the command runs, since the code asked for comes from it.
        qputenv("KX_FACTORY_REPORT_CODE", "zz-81");
        Open(QStringLiteral("R01.FR3"), true);
        // The first round gives the built-in code and must end in the error box. The second gives
        // the configured one in upper case, though the variable holds it in lower case, so case is
        // ignored here too.
        Answer<TInputDlg_f>([](TInputDlg_f* f) {
            f->edValue->setText(QStringLiteral("QD-4270"));
            f->btOK->click();
        });
        QString message;
        AnswerMessage(&message);
        Answer<TInputDlg_f>([](TInputDlg_f* f) {
            f->edValue->setText(QStringLiteral("ZZ-81"));
            f->btOK->click();
        });
        Run(KXMenuOpenDefReport);
        // Removed before the checks, because a failing QCOMPARE leaves the function at once and
        // would keep the variable set for later tests.
        qunsetenv("KX_FACTORY_REPORT_CODE");
        QCOMPARE(message, QStringLiteral(u"密碼錯誤|密碼輸入錯誤!"));
        QCOMPARE(DesignerResult, 10);
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included after it, or
// its meta-object would not be linked.
QTEST_MAIN(TestReportDesignerMode)
#include "tst_report_designer_mode.moc"
