/*
 * Attaches a record to any widget through a named child object, and converts font sizes. Extras
 * creates the holder when it is missing, while FindControlExtras only looks, so a query adds
 * nothing to the control.
 */
#include "platform/widgets/controls/control_extras.h"

#include <QWidget>
#include <cmath>

namespace kx {

namespace {
const char* const kName = "_kxExtras";

class ExtrasHolder : public QObject {
public:
    explicit ExtrasHolder(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kName)); }
    ControlExtras extras;
};

ExtrasHolder* Holder(const QWidget* control)
{
    return control->findChild<ExtrasHolder*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}
} // namespace

ControlExtras& Extras(QWidget* control)
{
    ExtrasHolder* h = Holder(control);
    if (!h)
        h = new ExtrasHolder(control);
    return h->extras;
}

const ControlExtras* FindControlExtras(const QWidget* control)
{
    const ExtrasHolder* h = control ? Holder(control) : nullptr;
    return h ? &h->extras : nullptr;
}

int ControlFontSize(const QWidget* control)
{
    const QFont f = control->font();
    if (f.pointSize() > 0)
        return f.pointSize();
    // pointSize() is -1 for a font set in pixels; 16 pixels give 16 * 72 / 96 = 12 points.
    return int(std::lround(f.pixelSize() * 72.0 / 96.0));
}

void SetControlFontSize(QWidget* control, int points)
{
    QFont f = control->font();
    // Qt requires a point size above zero.
    f.setPointSize(std::max(1, points));
    control->setFont(f);
}

} // namespace kx
