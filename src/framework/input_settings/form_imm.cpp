/*
 * Keeps a form's input settings records and finds them by ID. FindFormImm creates the component on
 * first use; its constructor registers it under a fixed name, which later calls search for, and
 * picks the status panel for descriptions.
 */
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/imm_values.h"

#include "platform/widgets/controls/control_hint.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/status_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>
#include <algorithm>

namespace kx {

namespace {
const QString kFormImmName = QStringLiteral("_KXFormImm");
} // namespace

bool GridMenuEnabled = false;
std::function<void(DataGrid&)> GridMenuHandler;

bool TKXControlIMM::Empty() const
{
    return !SortsAfterZero(IMM) && !SortsAfterZero(TabStop) && FontColor == clNone && LongColor == clNone
        && Color1 == clNone && Color2 == clNone && !NextRow && !DefGetPrev && LongHint.isEmpty();
}

TKXFormImm::TKXFormImm(Form* owner) : QObject(owner)
{
    if (!owner)
        return;
    Own(owner, kFormImmName, this);
    // The description goes to the last of the first three panels of the form's status bar.
    if (auto* bar = FindComponentAs<StatusBar>(owner, QStringLiteral("sbMsg"))) {
        // Five panels give index 2, two give index 1; a bar without panels leaves no message
        // panel.
        const int count = bar->PanelCount();
        if (count > 0)
            SetMsgObject(bar->Panel(std::min(count, 3) - 1));
    }
    // Forms with a report designer button show the keys of preview and print on their buttons.
    if (FindComponentAs<QAbstractButton>(owner, QStringLiteral("btDesigner"))) {
        const std::pair<const char*, const char*> keys[] = {{"btPreview", "F3"}, {"btPrint", "F7"}};
        for (const auto& [name, key] : keys) {
            auto* button = FindComponentAs<QAbstractButton>(owner, QLatin1String(name));
            // A hint the form has set itself is kept.
            if (button && ControlHint(button).isEmpty())
                SetControlHint(button, QLatin1String(key));
        }
    }
}

QLabel* TKXFormImm::MsgObject() const { return FMsgObject.data(); }

void TKXFormImm::SetMsgObject(QLabel* panel)
{
    FMsgObject = panel;
    // A null panel leaves the last default colour in place.
    if (panel)
        DefaultLongColor = ColorToValue(panel->palette().color(QPalette::WindowText));
}

// Tries the record found last before searching the list, as the same ID is often asked for in a
// row. Records are held by pointer, so one handed out stays valid when the list grows.
TKXControlIMM* TKXFormImm::GetControlIMM(const QString& cID, bool bAutoNew)
{
    const int count = static_cast<int>(ImmList_.size());
    if (FLastIMMIndex >= 0 && FLastIMMIndex < count && ImmList_[FLastIMMIndex]->ID == cID)
        return ImmList_[FLastIMMIndex].get();
    for (int i = 0; i < count; ++i) {
        if (ImmList_[i]->ID == cID) {
            FLastIMMIndex = i;
            return ImmList_[i].get();
        }
    }
    if (!bAutoNew)
        return nullptr;
    auto record = std::make_unique<TKXControlIMM>();
    record->ID = cID;
    ImmList_.push_back(std::move(record));
    // The count taken before the insertion is the new record's index.
    FLastIMMIndex = count;
    return ImmList_.back().get();
}

TKXFormImm* FindFormImm(Form* form)
{
    if (!form)
        return nullptr;
    if (auto* existing = FindComponentAs<TKXFormImm>(form, kFormImmName))
        return existing;
    return new TKXFormImm(form);
}

} // namespace kx
