#pragma once
// The demo module's tables as the forms hold them: a field list per table (so the forms can
// give labels and widths before opening), opening with bound values and writing back.
#include "platform/data/field.h"

#include <QString>
#include <QVariantList>
#include <initializer_list>

namespace kx {

class Connection;
class Dataset;

// One field of a table as a form shows it: name, type, size, label and display width
// (0 keeps it out of sight).
struct DemoField {
    const char* name;
    FieldType type;
    int size;
    const char16_t* label;
    int width;
};

// Defines the fields of dataset from the list (labels, widths, visibility).
void DefineFields(Dataset& dataset, std::initializer_list<DemoField> fields);

// Runs the select with its :NAME parameters bound in order and loads the rows into dataset.
void OpenTable(Dataset& dataset, Connection& connection, const QString& sql, const QVariantList& values);

// Writes the cached changes of dataset (its pending edit posted first) to table in one
// transaction. Raises the database's error with nothing written.
void SaveTable(Dataset& dataset, Connection& connection, const QString& table, const QString& keyFields);

} // namespace kx
