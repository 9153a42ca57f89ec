/*
 * Links the forms' datasets to the database: DefineFields lays out the columns, OpenTable fills
 * them from a query and SaveTable writes changes back by key.
 */
#include "demo_module/forms/demo_tables.h"

#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/dataset_connection.h"
#include "platform/data/field.h"
#include "platform/data/query.h"

namespace kx {

void DefineFields(Dataset& dataset, std::initializer_list<DemoField> fields)
{
    for (const DemoField& f : fields) {
        Field* field = dataset.AddField(QString::fromLatin1(f.name), f.type, f.size);
        if (f.label)
            field->SetDisplayLabel(QString::fromUtf16(f.label));
        // Width 0 hides a field from view while code can still read it.
        if (f.width > 0)
            field->SetDisplayWidth(f.width);
        else
            field->SetVisible(false);
    }
}

void OpenTable(Dataset& dataset, Connection& connection, const QString& sql, const QVariantList& values)
{
    Query query(&connection);
    query.SetSQL(sql);
    // Values are bound by position and the shorter list ends the loop, so surplus values are
    // ignored.
    for (int i = 0; i < query.ParamCount() && i < values.size(); ++i)
        query.Params(i).SetValue(values[i]);
    query.Open();
    LoadQuery(dataset, query);
}

void SaveTable(Dataset& dataset, Connection& connection, const QString& table, const QString& keyFields)
{
    ApplyUpdates(dataset, connection, table, keyFields);
}

} // namespace kx
