/*
 * Splits hints at the first bar and keeps a control's hint in three places: the whole text in a
 * dynamic property, its parts in the tool tip and status tip. The setter writes all three; the
 * getter uses the property only while both tips still match it.
 */
#include "platform/widgets/controls/control_hint.h"

#include <QVariant>
#include <QWidget>

namespace kx {

namespace {
const char* const kHintProperty = "kxHint";

// Unlike GetLongHint, this is empty without a bar, so "Save" sets no status tip.
QString StatusPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? QString() : hint.mid(bar + 1);
}
} // namespace

QString ControlHint(const QWidget* control)
{
    if (!control)
        return {};
    const QVariant stored = control->property(kHintProperty);
    // Tips set directly afterwards win over the stored text.
    if (stored.isValid()) {
        const QString hint = stored.toString();
        if (GetShortHint(hint) == control->toolTip() && StatusPart(hint) == control->statusTip())
            return hint;
    }
    const QString longPart = control->statusTip();
    return longPart.isEmpty() ? control->toolTip() : control->toolTip() + u'|' + longPart;
}

void SetControlHint(QWidget* control, const QString& hint)
{
    if (!control)
        return;
    control->setProperty(kHintProperty, hint);
    control->setToolTip(GetShortHint(hint));
    control->setStatusTip(StatusPart(hint));
}

QString GetShortHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString WithLongHint(const QString& hint, const QString& longHint)
{
    // Any old description is dropped: "Save|old" with "new" gives "Save|new".
    return GetShortHint(hint) + u'|' + longHint;
}

} // namespace kx
