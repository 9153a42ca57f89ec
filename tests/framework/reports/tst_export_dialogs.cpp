// The Excel and Word export option dialogs as a user meets them: defaults only on first use,
// the enabling rules, choices that reach DlgResult (and a cancel that leaves it alone), the
// layout every program shares, and the help documents behind 說明.
#include "framework/core/layout_store.h"
#include "framework/core/session.h"
#include "framework/reports/export_dialog_parts.h"
#include "framework/reports/export_excel_dialog.h"
#include "framework/reports/export_rtf_dialog.h"
#include "platform/report/model/report.h"

#include "../core/framework_db_fixture.h"
#include "fake_desktop_opener.h"
#include "modal_driver.h"
#include "screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// Runs the Excel dialog for a report of the type, lets act click in it and closes it with the
// button; returns what the dialog returned.
bool RunExcelDialog(report::TKXReportType type, const std::function<void(TExportExcelDlg_f*)>& act,
                    bool ok = true)
{
    report::Report rpt;
    rpt.KXReportType = type;
    // Registered before the dialog opens, because ExportExcelDialog does not return until the
    // dialog is closed. For the same reason the lambda may capture locals by reference.
    test::WhenModalShown([&](QWidget* w) {
        auto* d = qobject_cast<TExportExcelDlg_f*>(w);
        QVERIFY(d);
        if (act)
            act(d);
        QTest::mouseClick(ok ? d->btOK : d->btCancel, Qt::LeftButton);
    });
    return ExportExcelDialog(rpt);
}

// The Word counterpart of RunExcelDialog. It needs no report, since this dialog opens the same way
// whatever the report type.
bool RunRtfDialog(const std::function<void(TExportRTFDlg_f*)>& act, bool ok = true)
{
    test::WhenModalShown([&](QWidget* w) {
        auto* d = qobject_cast<TExportRTFDlg_f*>(w);
        QVERIFY(d);
        if (act)
            act(d);
        QTest::mouseClick(ok ? d->btOK : d->btCancel, Qt::LeftButton);
    });
    return ExportRTFDialog();
}

// The help documents as the repository holds them.
QString HelpSource(const QString& name)
{
    // Needs KX_TEST_SOURCE_DIR to hold the root of the source tree; when it is unset the path
    // starts at /src and the files are not found.
    return qEnvironmentVariable("KX_TEST_SOURCE_DIR") + u"/src/framework/reports/help/"_s + name;
}

// One digit for each option box, 1 when enabled, in the order of the list below. "110000"
// therefore means that just one page and pictures can be clicked.
QString Enabled(const TExportExcelDlg_f* d)
{
    QString flags;
    for (const QCheckBox* box :
         {d->ckOnePage, d->ckPIC, d->ckNotSuppRepe, d->ckMasterData, d->ckWrapText, d->ckOneRow})
        flags += box->isEnabled() ? u'1' : u'0';
    return flags;
}

} // namespace

class TestExportDialogs : public QObject {
    Q_OBJECT
private slots:
    // The Excel dialog remembers its choices between openings, so a reset is needed for a test to
    // see a first use.
    void init() { ResetExportDialogs(); }
    void cleanup()
    {
        // A modal action still waiting after a failed test must not click in the next test's
        // dialog.
        test::CancelModalActions();
        ResetExportDialogs();
    }

    void excelDialogAppliesDefaultsAndTheBillPresetOnlyOnFirstUse()
    {
        // Filled inside the dialog and checked after it has closed.
        bool standard = false;
        QVERIFY(RunExcelDialog(report::TKXReportType::rtBill, [&](TExportExcelDlg_f* d) {
            standard = d->rbClass2->isChecked();
            QVERIFY(d->ckPIC->isChecked());
            QVERIFY(!d->ckOnePage->isChecked());
            QVERIFY(d->ckWrapText->isChecked());
            // Standard mode: pictures yes, the data options no.
            QCOMPARE(Enabled(d), u"110000"_s);
            test::SaveScreenshot(d, u"export_excel_dialog"_s);
        }));
        QVERIFY(standard);
        // The first value follows the one-page box: false here, true in the master data test,
        // where that box ends up checked.
        QCOMPARE(DlgResult, (QVariantList{false, true}));

        // The user moves to data conversion; a later list report opens as the user left it, and
        // a later bill report no longer switches back.
        QVERIFY(RunExcelDialog(report::TKXReportType::rtNone, [](TExportExcelDlg_f* d) {
            // Clicks near the left edge, on the indicator. The default is the middle of the
            // widget, and a radio button wider than its caption does not react there.
            QTest::mouseClick(d->rbClass3, Qt::LeftButton, {}, QPoint(6, d->rbClass3->height() / 2));
            QCOMPARE(Enabled(d), u"101111"_s);
            QTest::mouseClick(d->ckPIC, Qt::LeftButton); // disabled: no effect
        }));
        // The bill preset is spent after the first opening, so data mode stays. The picture box is
        // still checked, which also shows that the click on it while disabled did nothing.
        QVERIFY(RunExcelDialog(report::TKXReportType::rtBill, [](TExportExcelDlg_f* d) {
            QVERIFY(d->rbClass3->isChecked());
            QVERIFY(d->ckPIC->isChecked());
        }));
    }

    void masterDataChecksOnePageAndItStaysInStandardMode()
    {
        QVERIFY(RunExcelDialog(report::TKXReportType::rtNone, [](TExportExcelDlg_f* d) {
            // Also a first use, but not of a bill report, so the dialog starts in data mode, where
            // the master data box is enabled.
            QVERIFY(d->rbClass3->isChecked());
            QTest::mouseClick(d->ckMasterData, Qt::LeftButton);
            QVERIFY(d->ckOnePage->isChecked());
            // The link works at the moment of a click and is no lasting tie: one page can be
            // unchecked again while master data stays on.
            QTest::mouseClick(d->ckOnePage, Qt::LeftButton);
            QVERIFY(!d->ckOnePage->isChecked());
            // Clicking the one-row box while master data is on checks one page again.
            QTest::mouseClick(d->ckOneRow, Qt::LeftButton);
            QVERIFY(d->ckOnePage->isChecked());
            QTest::mouseClick(d->rbClass2, Qt::LeftButton, {}, QPoint(6, d->rbClass2->height() / 2));
            QVERIFY(d->ckOnePage->isChecked());
            // Disabled now, but still checked: the export reads it.
            QVERIFY(!d->ckMasterData->isEnabled());
            QVERIFY(d->ckMasterData->isChecked());
        }));
        QCOMPARE(DlgResult, (QVariantList{true, true}));
    }

    void cancelLeavesTheResultsAlone()
    {
        // A value that neither dialog writes, so a change by either one would show. Both dialogs
        // share this global.
        DlgResult = {u"before"_s};
        QVERIFY(!RunExcelDialog(report::TKXReportType::rtNone, nullptr, false));
        QVERIFY(!RunRtfDialog(nullptr, false));
        QCOMPARE(DlgResult, QVariantList{u"before"_s});
        // Escape cancels as well.
        test::WhenModalShown([](QWidget* w) {
            auto* d = qobject_cast<TExportRTFDlg_f*>(w);
            QVERIFY(d);
            // Sends the key where a user's key press would go. If focus is nowhere or in another
            // window, the dialog itself receives it.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && focused->window() == d ? focused : d, Qt::Key_Escape);
        });
        QVERIFY(!ExportRTFDialog());
        QCOMPARE(DlgResult, QVariantList{u"before"_s});
    }

    // Unlike the Excel dialog, this one keeps nothing: the second opening shows every box checked
    // again after two were cleared in the first.
    void wordDialogStartsCheckedEveryTime()
    {
        QVERIFY(RunRtfDialog([](TExportRTFDlg_f* d) {
            QVERIFY(d->ckPositionalAccuracy->isChecked());
            QVERIFY(d->ckLine->isHidden());
            QVERIFY(d->ckPIC->isHidden());
            // Clearing positional accuracy brings up the line and picture boxes, which are hidden
            // while it is checked.
            QTest::mouseClick(d->ckPositionalAccuracy, Qt::LeftButton);
            QVERIFY(d->ckLine->isVisible());
            QVERIFY(d->ckPIC->isVisible());
            QTest::mouseClick(d->ckLine, Qt::LeftButton);
            test::SaveScreenshot(d, u"export_rtf_dialog"_s);
        }));
        // In order: positional accuracy cleared, lines cleared, pictures left on.
        QCOMPARE(DlgResult, (QVariantList{false, false, true}));
        QVERIFY(RunRtfDialog([](TExportRTFDlg_f* d) {
            QVERIFY(d->ckPositionalAccuracy->isChecked());
            QVERIFY(d->ckLine->isChecked());
            QVERIFY(d->ckLine->isHidden());
        }));
        // The two hidden boxes are reported as well, with their checked state.
        QCOMPARE(DlgResult, (QVariantList{true, true, true}));
    }

    void dialogsOpenWhereTheSharedLayoutPutThem()
    {
        test::DemoDb demo;
        // The row inserted below matches this company and user but has an empty program, while the
        // current program is A81. The dialog finds it only if it looks under the shared, empty
        // program.
        CompCode = u"001"_s;
        UserNo = 1;
        PrgId = u"A81"_s;
        ResetLayoutOptions();
        // Stored under no program: the layout every program shares.
        demo.Exec(u"insert into SET_F (COMP_F, PRG_F, FNAM_F, USER_F, T_F, L_F, H_F, W_F, MAX_F) "
                  u"values (N'001', N'', N'ExportRTFDlg_f', 1, 140, 90, 146, 300, N'F')"_s);
        // Compared last, after the session globals are cleared, so a wrong position does not leave
        // them set for later tests.
        QPoint shownAt;
        QVERIFY(RunRtfDialog([&](TExportRTFDlg_f* d) { shownAt = d->pos(); }));
        CompCode.clear();
        UserNo = 0;
        PrgId.clear();
        ResetLayoutOptions();
        // L_F 90 is the x coordinate and T_F 140 the y coordinate; the insert names them the other
        // way round.
        QCOMPARE(shownAt, QPoint(90, 140));
    }

    void helpOpensTheDialogsDocuments()
    {
        test::FakeDesktopOpener opener;
        QVERIFY(opener.IsValid());
        // Stands in for the program folder, with the documents in Doc where the help buttons look
        // for them.
        QTemporaryDir app;
        ExeDir = app.path();
        QVERIFY(QDir().mkpath(ExeDir + u"/Doc"_s));
        for (const QString& name : {u"GExportRTFDlg01.doc"_s, u"GExportExcelDlg01.doc"_s})
            QVERIFY(QFile::copy(HelpSource(name), ExeDir + u"/Doc/"_s + name));
        QVERIFY(RunRtfDialog([](TExportRTFDlg_f* d) { QTest::mouseClick(d->btHelp, Qt::LeftButton); }));
        // Polls instead of comparing once, as the request to open the document may arrive after
        // the dialog has closed.
        QTRY_COMPARE(opener.Opened(), ExeDir + u"/Doc/GExportRTFDlg01.doc"_s);
        QVERIFY(RunExcelDialog(report::TKXReportType::rtNone,
                               [](TExportExcelDlg_f* d) { QTest::mouseClick(d->btHelp, Qt::LeftButton); }));
        QTRY_COMPARE(opener.Opened(), ExeDir + u"/Doc/GExportExcelDlg01.doc"_s);
        // The temporary folder disappears at the end of this test, so the global must not go on
        // pointing to it.
        ExeDir.clear();
    }

    void helpDocumentsReadInAWordProcessor()
    {
        // The documents are what a word processor opens: LibreOffice turns them into text.
        QTemporaryDir out;
        QProcess office;
        // A profile of its own keeps this run apart from a LibreOffice already open for the same
        // user, which could otherwise take over the request.
        office.start(u"soffice"_s,
                     {u"--headless"_s, u"-env:UserInstallation=file://"_s + out.path() + u"/profile"_s,
                      u"--convert-to"_s, u"txt:Text (encoded):UTF8"_s, u"--outdir"_s, out.path(),
                      HelpSource(u"GExportExcelDlg01.doc"_s), HelpSource(u"GExportRTFDlg01.doc"_s)});
        if (!office.waitForStarted())
            QSKIP("LibreOffice is not installed");
        QVERIFY(office.waitForFinished(120000));
        // A document that was not converted gives an empty string, so the checks below fail on it.
        const auto text = [&out](const QString& name) {
            QFile file(out.filePath(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QVERIFY2(text(u"GExportExcelDlg01.txt"_s).contains(u"資料轉檔"_s),
                 qPrintable(text(u"GExportExcelDlg01.txt"_s)));
        QVERIFY(text(u"GExportRTFDlg01.txt"_s).contains(u"外框模式"_s));
    }
};

QTEST_MAIN(TestExportDialogs)
#include "tst_export_dialogs.moc"
