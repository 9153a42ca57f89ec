/*
 * Carries out the File menu commands that create, rename, delete, restore or open report files
 * from the designer. Each command asks the user first, then changes the file, and only then
 * updates the caption, the program's report list or DesignerResult, so a cancelled or failed step
 * leaves those as they were. Refusals end in Abort, which RunDesignerCommand absorbs quietly. The
 * current report id and the save folder are shared state that must be set before a command runs.
 */
#include "framework/reports/report_file_commands.h"

#include "framework/dialogs/input_dialog.h"
#include "framework/reports/designer_mode.h"
#include "framework/reports/designer_texts.h"
#include "framework/reports/factory_access_code.h"
#include "framework/reports/report_choice_dialog.h"
#include "framework/reports/report_designer_hook.h"
#include "framework/reports/report_file_name_dialog.h"
#include "framework/reports/report_folders.h"
#include "framework/reports/report_message_box.h"
#include "framework/reports/report_name_check.h"
#include "framework/reports/report_output.h"
#include "framework/reports/show_report.h"
#include "platform/base/silent_abort.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/model/report.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kx {

namespace {

using report::ReportDesigner;

constexpr int kAccessCodeTries = 3;

// The report's file name without folder and without a final ".FR3".
QString ReportBaseName(const report::Report& report)
{
    QString name = QFileInfo(report.FileName()).fileName();
    if (name.endsWith(QStringLiteral(".FR3"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

void RefuseStandardFormat(const ReportDesigner& designer, const QString& text, const QString& title)
{
    // The whole base name is compared, ignoring case: for id R1 this stops r1.fr3 but lets
    // R1_A.fr3 through. Abort ends the calling command as well, so nothing after the check runs
    // for the standard format.
    if (ReportBaseName(designer.DesignedReport()).compare(CurrentReportId, Qt::CaseInsensitive) == 0) {
        ReportMessageBox(text, title, QMessageBox::Critical);
        Abort();
    }
}

// The variant's file in the save folder; a name that would put it elsewhere is refused here
// too, whoever asked for it.
QString VariantPath(const QString& name)
{
    const QString problem = ReportNameProblem(name);
    const QString path = FSaveDir + u'/' + CurrentReportId + u'_' + name + QStringLiteral(".fr3");
    if (!problem.isEmpty() || !PathInFolder(path, FSaveDir)) {
        ReportMessageBox(problem.isEmpty() ? QStringLiteral(u"報表檔只能存在報表資料夾中!") : problem,
                         QStringLiteral(u"報表檔名"), QMessageBox::Critical);
        Abort();
    }
    return path;
}

void AddToReportList(const QString& name, bool replaceSelected)
{
    DBComboBox* list = CurrentReportList;
    if (!list)
        return;
    QStringList items = list->Items();
    // An index of -1 means that no row is selected; then nothing is taken out and the new name is
    // only added.
    if (replaceSelected && list->currentIndex() >= 0 && list->currentIndex() < items.size())
        items.removeAt(list->currentIndex());
    // An entry holds the name twice, with a tab between the two parts.
    items << name + u'\t' + name;
    list->SetItems(items);
    // Replacing the items can lose the selection, so the new entry is looked up and selected
    // again.
    list->setCurrentIndex(list->findText(name));
}

// Writes a copy of source over target through a temporary file, so a failed copy leaves the
// old target as it was.
bool CopyOver(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    QSaveFile out(target);
    // The order matters: commit puts the new file in place of the target and is reached only when
    // all bytes were written. If an earlier step fails, the temporary file is dropped.
    return out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && out.write(bytes) == bytes.size()
        && out.commit();
}

} // namespace

void KXMenuSaveAs(ReportDesigner& designer)
{
    const QString name = ShowSetRPTFileName(1, CurrentReportId, FSaveDir);
    if (name.isEmpty())
        return;
    const QString path = VariantPath(name);
    // A failed save returns before the list and DesignerResult change, so the program never
    // selects a variant that was not written.
    if (!designer.SaveToFile(path))
        return;
    designer.RefreshCaption();
    AddToReportList(name, false);
    DesignerResult = 2;
}

void KXMenuChangeFileName(ReportDesigner& designer)
{
    RefuseStandardFormat(designer, QStringLiteral(u"標準格式不可修改!!"), QStringLiteral(u"修改報表檔名"));
    // Without a report list the old name comes from the file itself: R1_A.fr3 with id R1 gives A.
    const QString current = CurrentReportList
        ? CurrentReportName()
        : ReportNameOfFile(QFileInfo(designer.DesignedReport().FileName()).fileName(), CurrentReportId);
    const QString name = ShowSetRPTFileName(2, CurrentReportId, FSaveDir, current);
    if (name.isEmpty())
        return;
    const QString path = VariantPath(name);
    // The old path has to be kept now, because saving under the new name can change the report's
    // file name.
    const QString previous = designer.DesignedReport().FileName();
    if (!designer.SaveToFile(path))
        return;
    // The old file goes only after the new one has been saved, so a failed save loses nothing.
    // Comparing the absolute paths keeps the command from deleting the file it has just written.
    if (!previous.isEmpty() && QFileInfo(previous).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        QFile::remove(previous);
    designer.RefreshCaption();
    AddToReportList(name, true);
    DesignerResult = 2;
}

void KXMenuDeleteReport(ReportDesigner& designer)
{
    RefuseStandardFormat(designer, QStringLiteral(u"標準格式不可刪除!!"), QStringLiteral(u"刪除報表檔名"));
    // No is the default button, so a hasty Enter deletes nothing.
    if (ReportMessageBox(QStringLiteral(u"你確定要刪除這個報表檔嗎?"), QStringLiteral(u"刪除報表檔"),
                         QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    report::Report& report = designer.DesignedReport();
    QFile::remove(report.FileName());
    // The name and the modified mark are cleared before closing, so the window no longer refers to
    // the removed file or counts as having unsaved changes.
    report.SetFileName(QString());
    designer.SetModified(false);
    designer.close();
}

void KXMenuSetDefaultReport(ReportDesigner& designer)
{
    if (ReportMessageBox(QStringLiteral(u"您確定要重取原始標準格式 ?\n重取後會覆蓋掉目前該表內容"),
                         QStringLiteral(u"重取原始標準格式"), QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The choice is made among the delivered files; with no variant there, the standard format is
    // taken without a dialog.
    const QString chosen = ShowSetReportFileDlg(DefReportFolder(), CurrentReportId, true);
    if (chosen.isEmpty())
        Abort();
    report::Report& report = designer.DesignedReport();
    // The choice dialog returns a path even when the file is absent, so this test must come before
    // the copy.
    if (!QFileInfo::exists(chosen)) {
        ReportMessageBox(QStringLiteral(u"找不到預設報表檔!!"), QStringLiteral(u"重取原始標準格式"),
                         QMessageBox::Critical);
        return;
    }
    // The target is the file being edited, so a variant is overwritten under its own name. A
    // report without a file gets the standard name in the save folder, such as R1.FR3 for id R1.
    QString target = report.FileName();
    if (target.isEmpty())
        target = FSaveDir + u'/' + StandardReportFileName(CurrentReportId);
    if (!CopyOver(chosen, target)) {
        ReportMessageBox(QStringLiteral(u"無法複製原始報表檔,目前的報表檔未變更。\n%1").arg(target),
                         QStringLiteral(u"重取原始標準格式"), QMessageBox::Critical);
        return;
    }
    // The design on screen is cleared only after the copy has succeeded, so the error exits above
    // leave it untouched. The window is disabled meanwhile to keep input away from a half-built
    // report.
    designer.setEnabled(false);
    report.Clear();
    report.AddDataPage(QStringLiteral("Data"));
    report.AddReportPage(QStringLiteral("Page1"));
    const bool loaded = designer.LoadFile(target);
    designer.setEnabled(true);
    // After a successful load the design equals its file, so there is nothing to save.
    if (loaded)
        designer.SetModified(false);
}

void KXMenuOpenDefReport(ReportDesigner& designer)
{
    // The loop ends by break on a match and by Abort otherwise. The third wrong answer still shows
    // its message before the command ends.
    for (int tries = 1;; ++tries) {
        const QString answer = ShowInputDlg(QStringLiteral(u"密碼"), QStringLiteral(u"請輸入密碼　　"),
                                            QString(), QChar(u'*'));
        // An empty answer counts as cancelling and not as a wrong try.
        if (answer.isEmpty())
            Abort();
        if (FactoryAccessCodeMatches(answer))
            break;
        ReportMessageBox(QStringLiteral(u"密碼輸入錯誤!"), QStringLiteral(u"密碼錯誤"),
                         QMessageBox::Critical);
        if (tries >= kAccessCodeTries)
            Abort();
    }
    const QString chosen = ShowSetReportFileDlg(DefReportFolder(), CurrentReportId, true);
    if (chosen.isEmpty() || !designer.LoadFile(chosen))
        return;
    // The companion may be absent; then the file stays open without the caption suffix.
    if (TKXFRDesigner_f* companion = TKXFRDesigner_f::Of(designer)) {
        companion->FKXCaption = DesignerText("factoryCaption");
        designer.SetCaptionSuffix(companion->FKXCaption);
    }
    DesignerResult = 10;
    // These commands copy, rename, overwrite or delete the file being edited, which is now a
    // delivered one, so they are switched off. An action that is not found is skipped.
    for (const char* name : {"MSaveAs", "MChangeFileName", "MSetDefaultReport", "MDeleteReport"})
        if (auto* action = designer.findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(false);
}

} // namespace kx
