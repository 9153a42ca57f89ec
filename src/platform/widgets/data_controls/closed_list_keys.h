#pragma once
// The arrow keys on a closed drop-down list belong to the form's field-to-field navigation, not
// to the list's choice; Alt+Down still opens the list.
#include <QKeyEvent>

namespace kx {

inline bool ArrowLeftToForm(const QKeyEvent* event, bool droppedDown)
{
    return !droppedDown && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        && !event->modifiers().testFlag(Qt::AltModifier);
}

} // namespace kx
