#pragma once
// Which object types a template may hold: type name -> factory. The built-in types are
// registered in one place (object_registry.cpp); the template reader creates every object
// through here, so a type that is not registered cannot be read.
#include "platform/report/model/report_object.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kx::report {

class ObjectRegistry {
public:
    using Factory = std::function<std::unique_ptr<ReportObject>()>;

    // Replaces an earlier registration of the same name.
    void Register(const QString& typeName, Factory factory);
    bool Contains(const QString& typeName) const;
    // Null for an unknown name. Names are case-sensitive, as in templates.
    std::unique_ptr<ReportObject> Create(const QString& typeName) const;
    QStringList TypeNames() const;

private:
    struct Entry {
        QString typeName;
        Factory factory;
    };
    std::vector<Entry> entries_;
};

// The registry with every built-in type: data and report pages, the band types, memo, picture,
// line and shape.
ObjectRegistry& ReportObjectTypes();

} // namespace kx::report
