#pragma once
// How one column of a logged row goes into a change document, and the type codes kept with
// display definitions and calculated values.
#include "framework/change_log/change_document.h"
#include "platform/data/field.h"
#include "platform/data/query_column.h"

#include <QString>
#include <QVariant>

namespace kx {

// 3 integer, 2 other number, 4 date-time, 5 wide memo, 1 string, 0 anything else.
int FieldJType(ColumnType type);
int FieldJType(FieldType type);

// A number as the document writes it: shortest text, at most 15 significant digits, a full
// stop, exponent form ("1E20") for very large or small values.
QString JsonNumberText(const QVariant& value);
// "yyyy-MM-dd", with " hh:mm:ss" when the value has a time of day.
QString JsonDateText(const QVariant& value);

// Adds the pair of one column to object: numbers, dates, flags (1/0) and texts (backslashes
// doubled, null text as ""); an empty text and other nulls become null with withNulls, else no
// pair; blobs never. A column of a class the log does not know is left out and reported with
// the "未處理型態:" message.
void JsonAddField(JsonNode& object, const ColumnInfo& column, const QVariant& value, bool withNulls);

} // namespace kx
