/*
 * Records ownership in two places: a list object kept as a child of the owner, and a dynamic
 * property on the component that points back. SetOwner writes both, and the lookups read them.
 * Both use guarded pointers, so a deleted object reads as null.
 */
#include "platform/widgets/forms/components.h"

#include <QPointer>
#include <QVariant>

namespace kx {

namespace {
const char* const kListName = "_kxComponents";
const char* const kOwnerProperty = "_kxOwner";

// Deleted with its owner, being its child; ListOf finds it by its object name.
class ComponentList : public QObject {
public:
    explicit ComponentList(QObject* owner) : QObject(owner) { setObjectName(QLatin1String(kListName)); }
    QList<QPointer<QObject>> items;

    void Prune()
    {
        items.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
    }
};

ComponentList* ListOf(const QObject* owner, bool create)
{
    if (!owner)
        return nullptr;
    auto* list = owner->findChild<ComponentList*>(QLatin1String(kListName), Qt::FindDirectChildrenOnly);
    if (!list && create)
        list = new ComponentList(const_cast<QObject*>(owner));
    return list;
}
} // namespace

QObject* SetOwner(QObject* owner, const QString& name, QObject* component)
{
    if (!component)
        return nullptr;
    // Leaving the old list first keeps a component from being listed twice; setting the same owner
    // again moves it to the end.
    if (QObject* old = OwnerOf(component)) {
        if (ComponentList* list = ListOf(old, false))
            list->items.removeAll(component);
    }
    component->setObjectName(name);
    component->setProperty(kOwnerProperty, QVariant::fromValue(QPointer<QObject>(owner)));
    // With a null owner there is no list, and the component ends up unowned.
    if (ComponentList* list = ListOf(owner, true))
        list->items.append(component);
    return component;
}

QObject* OwnerOf(const QObject* component)
{
    if (!component)
        return nullptr;
    return component->property(kOwnerProperty).value<QPointer<QObject>>().data();
}

QList<QObject*> Components(const QObject* owner)
{
    QList<QObject*> out;
    if (ComponentList* list = ListOf(owner, false)) {
        list->Prune();
        for (const QPointer<QObject>& p : list->items)
            out.append(p.data());
    }
    return out;
}

int ComponentIndex(const QObject* component)
{
    // Gives -1 for a component without an owner, whose list is empty.
    return int(Components(OwnerOf(component)).indexOf(const_cast<QObject*>(component)));
}

QObject* FindComponent(const QObject* owner, const QString& name)
{
    // Unnamed components have an empty object name and would otherwise match.
    if (name.isEmpty())
        return nullptr;
    for (QObject* c : Components(owner)) {
        if (c->objectName() == name)
            return c;
    }
    return nullptr;
}

} // namespace kx
