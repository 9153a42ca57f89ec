/*
 * Implements the owning tree behind reports, pages, bands and views. A parent holds its children
 * by unique_ptr and each child points back through parent_, so AddChild, TakeChild and
 * TakeChildrenFrom must change both together. Searches and visits run depth first in child order,
 * and DeleteObject builds on TakeChild after checking protection.
 */
#include "platform/report/model/report_object.h"

#include "platform/report/model/report.h"
#include "platform/report/model/template_io.h"

namespace kx::report {

ReportObject::~ReportObject() = default;

// Relies on the order of ObjectKind: a Page (1) accepts a Band (2) but not a View (3), and a View
// accepts nothing.
bool ReportObject::CanContain(ObjectKind kind) const { return int(kind) == int(Kind()) + 1; }

Report* ReportObject::OwnerReport() const
{
    const ReportObject* object = this;
    while (object->parent_)
        object = object->parent_;
    // The root may be a detached page or band, in which case the cast gives null.
    return dynamic_cast<Report*>(const_cast<ReportObject*>(object));
}

bool ReportObject::HoldsProtected() const
{
    if (dontDelete_)
        return true;
    for (const auto& child : children_)
        if (child->HoldsProtected())
            return true;
    return false;
}

ReportObject* ReportObject::Child(int index) const
{
    return index >= 0 && index < ChildCount() ? children_[size_t(index)].get() : nullptr;
}

int ReportObject::IndexOf(const ReportObject* child) const
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return int(i);
    return -1;
}

ReportObject* ReportObject::AddChild(std::unique_ptr<ReportObject> child, int index)
{
    if (!child)
        throw std::invalid_argument("null report object");
    if (!CanContain(child->Kind()))
        throw std::invalid_argument(
            QStringLiteral(u"%1 不能放在 %2 裡").arg(child->TypeName(), TypeName()).toStdString());
    child->parent_ = this;
    // Kept before the move, which leaves child empty.
    ReportObject* added = child.get();
    // With three children, -1 or 3 appends and 0 inserts at the front.
    if (index < 0 || index >= ChildCount())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    return added;
}

std::unique_ptr<ReportObject> ReportObject::TakeChild(ReportObject* child)
{
    const int index = IndexOf(child);
    if (index < 0)
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the object. Only direct children
    // are found.
    std::unique_ptr<ReportObject> taken = std::move(children_[size_t(index)]);
    children_.erase(children_.begin() + index);
    taken->parent_ = nullptr;
    return taken;
}

void ReportObject::TakeChildrenFrom(ReportObject& other)
{
    for (auto& child : other.children_) {
        // Kinds are not checked here, unlike in AddChild.
        child->parent_ = this;
        children_.push_back(std::move(child));
    }
    other.children_.clear();
}

void ReportObject::ClearChildren() { children_.clear(); }

ReportObject* ReportObject::FindObject(const QString& name) const
{
    // Unnamed objects have an empty name, so without this an empty search would match one of them.
    if (name.isEmpty())
        return nullptr;
    if (name_.compare(name, Qt::CaseInsensitive) == 0)
        return const_cast<ReportObject*>(this);
    for (const auto& child : children_)
        if (ReportObject* found = child->FindObject(name))
            return found;
    return nullptr;
}

// The visitor must not add or remove siblings of the object it receives, as that would invalidate
// the running loop.
void ReportObject::ForEachDescendant(const std::function<void(ReportObject&)>& visit) const
{
    for (const auto& child : children_) {
        visit(*child);
        child->ForEachDescendant(visit);
    }
}

std::unique_ptr<ReportObject> ReportObject::Clone() const { return CopyObject(*this); }

void ReportObject::Exchange(PropertyExchange& x)
{
    x.Prop(u"name", name_);
    x.Prop(u"dontDelete", dontDelete_, false);
}

void ReportObject::WriteElements(QXmlStreamWriter&) const { }

bool ReportObject::ReadElement(QXmlStreamReader&) { return false; }

bool DeleteObject(ReportObject* object)
{
    if (!object || !object->Parent() || object->HoldsProtected())
        return false;
    // The unique_ptr returned by TakeChild is a temporary, so the object is destroyed as this
    // statement ends.
    return object->Parent()->TakeChild(object) != nullptr;
}

} // namespace kx::report
