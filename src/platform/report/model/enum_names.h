/*
 * Translates enumeration values to their written names and back from one table per enumeration, so
 * saving, loading and error messages agree. Each EnumNames specialisation hands out a span of
 * value and name pairs; the three function templates walk that span front to back and keep no
 * state. The first match wins, so text and value convert back and forth only while a table holds
 * each value and each name once.
 */
#pragma once
// The names under which enumeration values are written in templates (and offered to scripts).
#include "platform/report/model/report_enums.h"
#include "platform/report/report_types.h"

#include <QString>
#include <QStringView>
#include <Qt>
#include <optional>
#include <span>

namespace kx::report {

// Names must end in a zero character, since the functions below read them without a length.
template <class E>
struct EnumName {
    E value;
    const char16_t* name;
};

// One table per enumeration, in declaration order; defined in enum_names.cpp.
template <class E>
std::span<const EnumName<E>> EnumNames();

// The primary template has no body here, so an enumeration can be used once it has a
// specialisation, declared before its first use.
template <>
std::span<const EnumName<HAlign>> EnumNames<HAlign>();
template <>
std::span<const EnumName<VAlign>> EnumNames<VAlign>();
template <>
std::span<const EnumName<Orientation>> EnumNames<Orientation>();
template <>
std::span<const EnumName<PrintPages>> EnumNames<PrintPages>();
template <>
std::span<const EnumName<PrintMode>> EnumNames<PrintMode>();
template <>
std::span<const EnumName<DuplexMode>> EnumNames<DuplexMode>();
template <>
std::span<const EnumName<ZoomMode>> EnumNames<ZoomMode>();
template <>
std::span<const EnumName<BandAlign>> EnumNames<BandAlign>();
template <>
std::span<const EnumName<ShapeKind>> EnumNames<ShapeKind>();
template <>
std::span<const EnumName<TKXLGAuto>> EnumNames<TKXLGAuto>();
template <>
std::span<const EnumName<TKXLGType>> EnumNames<TKXLGType>();
template <>
std::span<const EnumName<TKXLinkStyle>> EnumNames<TKXLinkStyle>();
template <>
std::span<const EnumName<TKXExportType>> EnumNames<TKXExportType>();
template <>
std::span<const EnumName<TKXReportType>> EnumNames<TKXReportType>();
template <>
std::span<const EnumName<TKXLanguage>> EnumNames<TKXLanguage>();
template <>
std::span<const EnumName<TKXExportClass>> EnumNames<TKXExportClass>();
template <>
std::span<const EnumName<TfrxKXFieldKind>> EnumNames<TfrxKXFieldKind>();
template <>
std::span<const EnumName<FormatKind>> EnumNames<FormatKind>();
template <>
std::span<const EnumName<BandType>> EnumNames<BandType>();
template <>
std::span<const EnumName<Qt::PenStyle>> EnumNames<Qt::PenStyle>();

template <class E>
QString EnumToText(E value)
{
    for (const EnumName<E>& entry : EnumNames<E>())
        if (entry.value == value)
            return QString::fromUtf16(entry.name);
    // A value that the table lacks gives a null string, not an error.
    return {};
}

// Exact, case-sensitive match: templates are written by us.
template <class E>
std::optional<E> EnumFromText(QStringView text)
{
    for (const EnumName<E>& entry : EnumNames<E>())
        if (text == QStringView(entry.name))
            return entry.value;
    // The caller decides what an unknown name means; PropertyExchange turns it into a
    // PropertyError.
    return std::nullopt;
}

// "a, b, c": the names a value may take, for error messages.
template <class E>
QString EnumChoices()
{
    QString choices;
    for (const EnumName<E>& entry : EnumNames<E>()) {
        // The separator goes in front of later names, so the list does not end in a comma.
        if (!choices.isEmpty())
            choices += QStringLiteral(u", ");
        choices += QString::fromUtf16(entry.name);
    }
    return choices;
}

} // namespace kx::report
