#pragma once
// Field values as text: the display text a grid shows (with the field's display format) and
// the text an editor edits. Display formats use the ERP's notation: "#,##0.00" for numbers,
// "yyyy/mm/dd hh:nn:ss" for dates and times.
#include "platform/data/field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kx::field_format {

// Numbers: float patterns as platform/format/float_pattern.h reads them ("#,##0.00",
// "pos;neg;zero" sections).
QString FormatFloat(const QString& format, double value);

// Dates and times as platform/format/date_time_format.h writes them (mm after hh is minutes).
QString FormatDateTime(const QString& format, const QDateTime& value);

QString DisplayText(FieldType type, const QVariant& value, const QString& displayFormat);
QString EditText(FieldType type, const QVariant& value);

} // namespace kx::field_format
