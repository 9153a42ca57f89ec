/*
 * Asks for Latin-only input on a control, or takes that request back, through one Qt input method
 * hint. A property marks the hints set here, and taking back works on marked controls alone.
 */
#include "framework/input_settings/input_method_hint.h"

#include "platform/widgets/grid/data_grid.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace kx {

namespace {

// Set on a control whose Latin-only hint came from here, so Chinese removes only ours.
constexpr char kOwnHint[] = "kxLatinOnlyHint";

bool Hint(QWidget* control, bool open)
{
    const Qt::InputMethodHints hints = control->inputMethodHints();
    if (!open) {
        // A hint that is already there gets no mark, so a later switch to Chinese leaves it in
        // place.
        if (hints.testFlag(Qt::ImhLatinOnly))
            return false;
        control->setInputMethodHints(hints | Qt::ImhLatinOnly);
        control->setProperty(kOwnHint, true);
        return true;
    }
    if (!control->property(kOwnHint).toBool())
        return false;
    control->setInputMethodHints(hints & ~Qt::ImhLatinOnly);
    control->setProperty(kOwnHint, QVariant());
    return true;
}

} // namespace

bool HintInputMethod(QWidget* control, bool open)
{
    if (!control)
        return false;
    bool changed = Hint(control, open);
    // Hint stands before the "||" so that the grid is handled even when the control has already
    // changed.
    if (DataGrid* grid = OwningGrid(control); grid && grid != control)
        changed = Hint(grid, open) || changed;
    // The input method reads hints from the focused object, so other controls need no update now.
    if (changed && control->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
    return changed;
}

bool HintsLatinOnly(const QWidget* control)
{
    return control && control->inputMethodHints().testFlag(Qt::ImhLatinOnly);
}

} // namespace kx
