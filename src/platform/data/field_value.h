#pragma once
// How a Dataset holds the values of each field type: which QVariant types a column keeps as
// they come from the driver, how other values are converted, and the equality and hash that
// Locate and the cached-update comparison share.
#include "platform/data/field.h"

#include <QMetaType>
#include <QVariant>
#include <cstddef>
#include <optional>

namespace kx::field_value {

// The field type for a column the driver reports with this type and length.
FieldType TypeOf(QMetaType type, int length);

// The display width a new field of this type starts with.
int DefaultDisplayWidth(FieldType type, int size);

// Brings a loaded value into the field type's storage in place. Null values become an invalid
// QVariant; a value that cannot be converted is kept as it came, so nothing read is lost.
void Normalize(FieldType type, QVariant& value);

// The value converted for storage, or nothing when it does not fit the type.
std::optional<QVariant> Convert(FieldType type, const QVariant& value);

// Equality of two stored values of one field: exact, case-sensitive for texts; both null equal.
bool Same(FieldType type, const QVariant& a, const QVariant& b);

// A hash that agrees with Same.
std::size_t Hash(FieldType type, const QVariant& value);

} // namespace kx::field_value
