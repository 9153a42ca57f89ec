#pragma once
// Named components and their owners. An owner (a form, or the application object for the
// shared dialogs) keeps its components in creation order; a component's visual parent may be
// any widget of the form. Components are found by name within their owner.
#include <QList>
#include <QObject>
#include <QString>

namespace kx {

// Names component and adds it at the end of owner's components (taking it from an earlier
// owner). Returns the component, so a form can write Own(this, "edCode", new DBEdit(panel)).
QObject* SetOwner(QObject* owner, const QString& name, QObject* component);

template <class T>
T* Own(QObject* owner, const QString& name, T* component)
{
    SetOwner(owner, name, component);
    return component;
}

// Null for a component without owner.
QObject* OwnerOf(const QObject* component);
// The owner's components in creation order; deleted ones are gone from the list.
QList<QObject*> Components(const QObject* owner);
int ComponentIndex(const QObject* component);
// Exact name, as forms look their controls up.
QObject* FindComponent(const QObject* owner, const QString& name);

template <class T>
T* FindComponentAs(const QObject* owner, const QString& name)
{
    return qobject_cast<T*>(FindComponent(owner, name));
}

} // namespace kx
