/*
 * Carries out the designer's commands on selected bands and memos. Width and sign-off changes are
 * pushed on the designer's undo stack with a callback that refreshes canvas and inspector, while
 * the export mark is written straight to the bands. The page header command works through the
 * report's file instead: it saves, lets the dialog run on that file and loads it again. Errors
 * such as a bad number are thrown to the caller.
 */
#include "framework/reports/designer_object_commands.h"

#include "framework/core/session.h"
#include "framework/dialogs/input_dialog.h"
#include "framework/dialogs/signin_dialog.h"
#include "framework/reports/page_header_dialog.h"
#include "platform/base/error.h"
#include "platform/data/dataset.h"
#include "platform/report/designer/design_commands.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/engine/text_measure.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/render/page_renderer.h"

#include <QUndoStack>

namespace kx {

namespace {

using report::ReportDesigner;

constexpr int kNumberWidth = 12;
constexpr double kWidthAllowance = 0.2; // mm

// Returns 0 for an empty answer as well as for the preset "0", and the caller then leaves the memo
// alone. Negative numbers are returned as typed and dropped by the caller; text that is no integer
// throws an Error.
int AskCount(const QString& prompt)
{
    const QString text = ShowInputDlg(QStringLiteral(u"設定欄位寬度"), prompt, QStringLiteral("0")).trimmed();
    if (text.isEmpty())
        return 0; // cancelled
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral(u"「%1」不是有效的整數").arg(text));
    return count;
}

// The character count of the data field the memo shows, 0 when it shows none.
int FieldWidth(const report::Report& report, const QString& memoText)
{
    QString text = memoText;
    // Line breaks at the end of the memo text would spoil the comparison below. Any other text
    // beside the field reference still makes the memo count as showing no field.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    for (const QString& name : report.DatasetNames()) {
        Dataset* dataset = report.FindDataset(name);
        if (!dataset)
            continue;
        for (int i = 0; i < dataset->FieldCount(); ++i) {
            const Field* field = dataset->Fields(i);
            // The form a memo uses for one field: dataset ORD with field QTY gives [ORD."QTY"].
            // The whole text must match, ignoring case.
            const QString reference = u'[' + name + QStringLiteral(".\"") + field->FieldName()
                + QStringLiteral("\"]");
            if (reference.compare(text, Qt::CaseInsensitive) == 0)
                return field->IsNumeric() ? kNumberWidth : field->DisplayWidth();
        }
    }
    return 0;
}

} // namespace

void KXMenuMaster(ReportDesigner& designer)
{
    const auto& selection = designer.Canvas()->Selection();
    auto* first = selection.empty() ? nullptr : dynamic_cast<report::Band*>(selection.front());
    if (!first)
        return;
    // The new value comes from the first band and goes to all selected bands, so a mixed selection
    // ends up uniform: master and none both become none.
    const auto value = first->KXExportClass == report::TKXExportClass::ebcMaster
        ? report::TKXExportClass::ebcNone
        : report::TKXExportClass::ebcMaster;
    for (report::ReportObject* object : selection)
        if (auto* band = dynamic_cast<report::Band*>(object))
            band->KXExportClass = value;
    // No undo command is pushed for this change, so the report is marked as modified by hand.
    designer.SetModified(true);
    designer.Inspector()->Reload();
}

void KXMenuSetWidth(ReportDesigner& designer, int tag)
{
    // The changes are collected first, so the whole selection becomes one undo step. If a wrong
    // number throws on the way, no memo has been changed yet.
    std::vector<report::GeometryCommand::Change> changes;
    report::TextMeasure measure;
    for (report::View* view : designer.Canvas()->SelectedViews()) {
        auto* memo = dynamic_cast<report::MemoView*>(view);
        if (!memo)
            continue;
        int count = 0;
        if (tag == 102) {
            count = FieldWidth(designer.DesignedReport(), memo->text);
            // Asked separately for each memo without a matching field, with the memo's text in the
            // prompt to tell them apart.
            if (count == 0)
                count = AskCount(QStringLiteral(u"找不到欄位請輸入(") + memo->text
                                 + QStringLiteral(u")  　"));
        } else if (tag == 103) {
            count = AskCount(QStringLiteral(u"請輸入字元數  　"));
        }
        if (count <= 0)
            continue;
        // The count is turned into millimetres by measuring that many capital H in the memo's own
        // font, then adding the gap on both sides and 0.2 mm. A numeric field thus gets the room
        // of twelve H.
        const double width = measure.Width(QString(count, u'H'), memo->font) + 2 * report::kMemoGapXMm
            + kWidthAllowance;
        QRectF rect = memo->Rect();
        rect.setWidth(width);
        changes.push_back({memo, memo->Rect(), rect});
    }
    if (changes.empty())
        return;
    // QUndoStack::push runs the command's redo at once; up to here the new rectangles exist only
    // in the list.
    designer.UndoStack()->push(
        new report::GeometryCommand(QStringLiteral(u"設定寬度"), std::move(changes), [&designer] {
            designer.Canvas()->Refresh();
            designer.Inspector()->Reload();
        }));
}

void KXMenuGetDefPageHeader(ReportDesigner& designer)
{
    // The dialog works on the file and LoadFile then replaces the design with it, so changes not
    // yet saved would be lost. If saving does not succeed, the command ends here.
    if (!designer.Save())
        return;
    const QString file = designer.DesignedReport().FileName();
    if (ShowSetDefPageHeader(2, file))
        designer.LoadFile(file);
}

void KXMenuGetDefSignin(ReportDesigner& designer)
{
    // The footer text is the second entry of DlgResult, so fewer than two entries are treated like
    // a cancelled dialog.
    if (!ShowSignin() || DlgResult.size() < 2)
        return;
    auto* memo = designer.DesignedReport().Find<report::MemoView>(QStringLiteral("mmNoteSignin"));
    if (!memo)
        return;
    report::MemoContentCommand::Content before{memo->text, memo->formats};
    // Only the text is replaced; the memo keeps its formats, and undo puts back both from the
    // first content.
    report::MemoContentCommand::Content after{DlgResult[1].toString(), memo->formats};
    designer.UndoStack()->push(
        new report::MemoContentCommand(memo, std::move(before), std::move(after), [&designer] {
            designer.Canvas()->Refresh();
            designer.Inspector()->Reload();
        }));
}

} // namespace kx
