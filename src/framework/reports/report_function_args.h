#pragma once
// What the implementations of the report functions share: the table they add themselves to,
// and how they read the arguments a script hands them (numbers and dates arrive as whatever
// the script had: texts, integers, doubles, date-times or null).
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

namespace kx {

class ReportFunctionHost;

using ReportFunctionImpl = std::function<QVariant(ReportFunctionHost& host, const QVariantList& params)>;
// Keyed by the upper-cased function name.
using ReportFunctionMap = QHash<QString, ReportFunctionImpl>;

void AddReportFunction(ReportFunctionMap& map, const QString& name, ReportFunctionImpl impl);

// Null reads as an empty text, 0 or no date.
QString ArgText(const QVariantList& params, int index);
double ArgNumber(const QVariantList& params, int index);
int ArgInt(const QVariantList& params, int index); // truncated toward zero
bool ArgBool(const QVariantList& params, int index);
std::optional<QDate> ArgDate(const QVariantList& params, int index);

// A date as report expressions hold dates: a date-time at midnight.
QVariant DateResult(const QDate& date);
// The null value a failed conversion gives (null, not "no value").
QVariant NullResult();

} // namespace kx
