#pragma once
// A control's hint as forms write it: a short text, "|", and the long description that status
// bars show. The short part is the control's tool tip, the long part its status tip; the whole
// text is kept as written, so a hint reads back exactly as it was set.
#include <QString>

class QWidget;

namespace kx {

// The hint as last set; built from tool tip and status tip when none was set through here.
QString ControlHint(const QWidget* control);
void SetControlHint(QWidget* control, const QString& hint);

// The text before the first "|" (all of it without one).
QString GetShortHint(const QString& hint);
// The text after the first "|" (all of it without one).
QString GetLongHint(const QString& hint);
// The hint's short part, "|" and a new description.
QString WithLongHint(const QString& hint, const QString& longHint);

} // namespace kx
