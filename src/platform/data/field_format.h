#pragma once
// Field values as text: the display text a grid shows (with the field's display format) and
// the text an editor edits. Display formats use the ERP's notation: "#,##0.00" for numbers,
// "yyyy/mm/dd hh:nn:ss" for dates and times.
#include "platform/data/field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kx::field_format {

// Numbers: '0' a digit always shown, '#' a digit shown when needed, ',' in the integer part
// groups thousands, '.' the decimal point, quoted text literal; "pos;neg;zero" sections.
QString FormatFloat(const QString& format, double value);

// Dates and times: yyyy yy mm m dd d hh h nn n ss s zzz, and mm/m after hh read as minutes;
// quoted text literal, '/' the date separator, ':' the time separator.
QString FormatDateTime(const QString& format, const QDateTime& value);

QString DisplayText(FieldType type, const QVariant& value, const QString& displayFormat);
QString EditText(FieldType type, const QVariant& value);

} // namespace kx::field_format
