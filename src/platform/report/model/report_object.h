#pragma once
// The base of everything in a report template: a named node of the tree report -> pages ->
// bands -> views that owns its children. Each type lists its stored properties in Exchange()
// and is created by name through the object registry when a template is read.
#include "platform/report/model/property_exchange.h"
#include "platform/report/model/report_enums.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace kx::report {

class Report;

class ReportObject {
public:
    ReportObject() = default;
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;
    virtual ~ReportObject();

    // The type's name in templates and in the registry ("memo", "pageHeader", ...).
    virtual QString TypeName() const = 0;
    virtual ObjectKind Kind() const = 0;
    // Whether an object of this kind may be a child; by default the next level down.
    virtual bool CanContain(ObjectKind kind) const;

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }

    // Protected from deletion: DeleteObject refuses the object and anything that holds it.
    bool DontDelete() const { return dontDelete_; }
    void SetDontDelete(bool dontDelete) { dontDelete_ = dontDelete; }
    // This object or one of its descendants is protected.
    bool HoldsProtected() const;

    ReportObject* Parent() const { return parent_; }
    // The report at the root of the tree, or null while the object stands alone.
    Report* OwnerReport() const;

    const std::vector<std::unique_ptr<ReportObject>>& Children() const { return children_; }
    int ChildCount() const { return int(children_.size()); }
    ReportObject* Child(int index) const;
    int IndexOf(const ReportObject* child) const;
    // Takes ownership; index -1 appends. Throws std::invalid_argument when the kind does not fit.
    ReportObject* AddChild(std::unique_ptr<ReportObject> child, int index = -1);
    // Creates a child of type T with the given name and appends it.
    template <class T, class... Args>
    T* Add(const QString& name, Args&&... args)
    {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        child->SetName(name);
        return static_cast<T*>(AddChild(std::move(child)));
    }
    std::unique_ptr<ReportObject> TakeChild(ReportObject* child);
    void ClearChildren();

    // This object or the first descendant (depth first) with the name, ignoring case.
    ReportObject* FindObject(const QString& name) const;
    template <class T>
    T* Find(const QString& name) const
    {
        return dynamic_cast<T*>(FindObject(name));
    }
    // Every descendant of type T, depth first in child order.
    template <class T>
    std::vector<T*> ObjectsOf() const
    {
        std::vector<T*> found;
        ForEachDescendant([&found](ReportObject& object) {
            if (auto* typed = dynamic_cast<T*>(&object))
                found.push_back(typed);
        });
        return found;
    }
    void ForEachDescendant(const std::function<void(ReportObject&)>& visit) const;

    // A deep copy with the same type, name and stored properties; run-time state is not copied.
    std::unique_ptr<ReportObject> Clone() const;

    // Stored properties, as attributes of the object's element.
    virtual void Exchange(PropertyExchange& x);
    // Stored content that is not a property or a child object (display formats, an embedded
    // picture, the script): written before the children, read back one element at a time.
    // ReadElement is called at the start of a child element and returns false when the element
    // is not its own; when it is, it reads through the element's end.
    virtual void WriteElements(QXmlStreamWriter& xml) const;
    virtual bool ReadElement(QXmlStreamReader& xml);

protected:
    // Moves every child of other here, after the existing ones.
    void TakeChildrenFrom(ReportObject& other);

private:
    QString name_;
    bool dontDelete_ = false;
    ReportObject* parent_ = nullptr;
    std::vector<std::unique_ptr<ReportObject>> children_;
};

// Removes the object from its parent and destroys it. Refuses (false, nothing changes) a null
// object, one without a parent, one that is protected and one that holds a protected object.
bool DeleteObject(ReportObject* object);

} // namespace kx::report
