/*
 * Supplies the common pieces of the export option dialogs and looks after their lifetime. A dialog
 * is built with MakeOptionBox and AddDialogButtons and then handed to KeepExportDialog, which puts
 * it on a shared list. The list is emptied by ResetExportDialogs or when the application object is
 * destroyed.
 */
#include "framework/reports/export_dialog_parts.h"

#include "framework/core/layout_store.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/reports/export_excel_dialog.h"
#include "framework/reports/export_rtf_dialog.h"
#include "platform/widgets/forms/form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace kx {

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// A QPointer turns null when its form is deleted elsewhere, so DeleteKeptDialogs does not delete a
// form twice.
std::vector<QPointer<Form>>& KeptDialogs()
{
    static std::vector<QPointer<Form>> dialogs;
    return dialogs;
}

// Widgets must go before the application object: a post routine runs in its destructor.
void DeleteKeptDialogs()
{
    for (QPointer<Form>& form : KeptDialogs())
        delete form.data();
    KeptDialogs().clear();
}

} // namespace

QCheckBox* MakeOptionBox(Form& form, const QString& name, const QString& caption, QWidget* parent, int left,
                         int top)
{
    auto* box = form.Own(name, new QCheckBox(caption, parent));
    box->move(left, top);
    box->adjustSize();
    return box;
}

DialogButtons AddDialogButtons(Form& form, int formWidth, int top)
{
    const auto button = [&form, top](const QString& name, const QString& text, int left) {
        auto* b = form.Own(name, new QPushButton(text, &form));
        b->setGeometry(left, top, kButtonWidth, kButtonHeight);
        return b;
    };
    // The row is placed from the right edge with gaps of 6: a form 400 wide puts OK at 140, cancel
    // at 226 and help at 312.
    const int right = formWidth - 8;
    DialogButtons buttons{
        button(QStringLiteral("btOK"), QStringLiteral(u"確定"), right - 3 * kButtonWidth - 12),
        button(QStringLiteral("btCancel"), QStringLiteral(u"取消"), right - 2 * kButtonWidth - 6),
        button(QStringLiteral("btHelp"), QStringLiteral(u"說明"), right - kButtonWidth)};
    buttons.ok->setDefault(true);
    // OK and cancel get modal results here; help gets none, and its handler is left to the caller,
    // who receives the buttons.
    form.SetButtonModalResult(buttons.ok, mrOk);
    form.SetButtonModalResult(buttons.cancel, mrCancel);
    return buttons;
}

void KeepExportDialog(Form& form)
{
    SetUpFrameworkDialog(form);
    // The layout all programs share, not one per program.
    form.OnShow = [](Form& f) { LoadFormSet(f, false); };
    // The initialiser of a local static runs once, so the post routine is registered a single time
    // however many dialogs are kept.
    static const bool registered = [] {
        qAddPostRoutine(DeleteKeptDialogs);
        return true;
    }();
    Q_UNUSED(registered);
    KeptDialogs().emplace_back(&form);
}

// The post routine stays registered, so dialogs made after a reset are still deleted at the end.
void ResetExportDialogs() { DeleteKeptDialogs(); }

} // namespace kx
