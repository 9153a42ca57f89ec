/*
 * Makes report objects by type name from a list of names and factories. The first call to
 * ReportObjectTypes fills a registry with the built-in pages, bands and views; later calls return
 * the same one, so a type registered there is visible to its other users. Register keeps names
 * unique, so a lookup has at most one match.
 */
#include "platform/report/model/object_registry.h"

#include "platform/report/model/band.h"
#include "platform/report/model/enum_names.h"
#include "platform/report/model/line_view.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/ole_view.h"
#include "platform/report/model/picture_view.h"
#include "platform/report/model/report_page.h"
#include "platform/report/model/shape_view.h"

namespace kx::report {

// The factory must hold a callable, because Create calls it without a test.
void ObjectRegistry::Register(const QString& typeName, Factory factory)
{
    for (Entry& entry : entries_) {
        if (entry.typeName == typeName) {
            // Replaced in place, so the name keeps its position in TypeNames().
            entry.factory = std::move(factory);
            return;
        }
    }
    entries_.push_back({typeName, std::move(factory)});
}

bool ObjectRegistry::Contains(const QString& typeName) const
{
    for (const Entry& entry : entries_)
        if (entry.typeName == typeName)
            return true;
    return false;
}

std::unique_ptr<ReportObject> ObjectRegistry::Create(const QString& typeName) const
{
    for (const Entry& entry : entries_)
        if (entry.typeName == typeName)
            return entry.factory();
    return nullptr;
}

QStringList ObjectRegistry::TypeNames() const
{
    QStringList names;
    for (const Entry& entry : entries_)
        names << entry.typeName;
    return names;
}

namespace {

// The name is asked of a temporary T rather than repeated here, so T needs a default constructor.
template <class T>
void RegisterType(ObjectRegistry& registry)
{
    registry.Register(T().TypeName(), [] { return std::make_unique<T>(); });
}

// Every type a template may hold, in one place.
void RegisterBuiltInTypes(ObjectRegistry& registry)
{
    RegisterType<DataPage>(registry);
    RegisterType<ReportPage>(registry);
    // Bands share one class, so each kind is registered under its name in the enum table; a kind
    // added there needs no change here.
    for (const EnumName<BandType>& band : EnumNames<BandType>()) {
        const BandType type = band.value;
        registry.Register(QString::fromUtf16(band.name), [type] { return std::make_unique<Band>(type); });
    }
    RegisterType<MemoView>(registry);
    RegisterType<PictureView>(registry);
    RegisterType<LineView>(registry);
    RegisterType<ShapeView>(registry);
    RegisterType<OleView>(registry);
}

} // namespace

ObjectRegistry& ReportObjectTypes()
{
    static ObjectRegistry registry = [] {
        ObjectRegistry built;
        RegisterBuiltInTypes(built);
        return built;
    }();
    return registry;
}

} // namespace kx::report
