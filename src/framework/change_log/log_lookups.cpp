/*
 * Finds the words that go with a logged code. BuiltInLookup fills in a definition from a fixed
 * table of conditions, and GetCalValues runs the calculated fields registered for a column, either
 * by querying a master table or by searching a list of stored values and texts. The link between
 * the two is the parameter name: a condition names the logged column as its parameter, and
 * GetCalValues looks that name up in the row. The values it returns carry a type code, which
 * AsFmtString uses to choose the display form. The lookups share one query object with the log
 * form, so it is closed before and after use.
 */
#include "framework/change_log/log_lookups.h"

#include "framework/change_log/change_document.h"
#include "framework/change_log/log_fields.h"
#include "framework/change_log/rec_log_form.h"
#include "framework/change_log/table_log.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "platform/data/field_format.h"
#include "platform/format/decimal.h"

#include <QDateTime>

namespace kx {

namespace {

struct LookupRow {
    const char16_t* code;
    const char16_t* where; // %F: the logged column, %Q: the group as a national literal
    const char16_t* column;
    const char16_t* label;
};

// Codes must be unique: BuiltInLookup and LookupTakesGroup stop at the first match, so a second
// row with the same code would never be used, yet BuiltInLookupTables would list it twice. The
// condition holds no table name.
const LookupRow kLookups[] = {
    {u"VEW3", u"COMP_W3=:COMP and NO_W3=:%F", u"NAM_W3", u"單位"},
    {u"VEW4", u"COMP_W4=:COMP and NO_W4=:%F", u"NAM_W4", u"中文幣別"},
    {u"W1", u"COMP_P1=:COMP and NO_P1=:%F", u"NO_TEXT2", u"稅別"},
    {u"W2", u"COMP_P2=:COMP and NO_P2=:%F", u"NO_TEXT2", u"發票聯"},
    {u"W3", u"COMP_P3=:COMP and NO_P3=:%F", u"NO_TEXT3", u"類品稱名"},
    {u"W4", u"COMP_P4=:COMP and NO_P4=:%F", u"NO_TEXT4", u"型態來源"},
    {u"W5", u"COMP_P5=:COMP and NO_P5=:%F", u"NO_TEXT5", u"運送方式"},
    {u"W7", u"COMP_P7=:COMP and NO_P7=:%F", u"TEXT_P7", u"檢驗名稱"},
    {u"W8", u"COMP_P8=:COMP and NO_P8=:%F", u"TEXT_P8", u"請購方式"},
    {u"VEW1", u"COMP_W1=:COMP and NO_W1=:%F", u"NAM_W1", u"倉儲名稱"},
    {u"CUS", u"COMP=:COMP and NUM=:%F", u"NAM_4", u"名稱"},
    {u"E_PEP1", u"COMP_P1=:COMP and NO_P1=:%F", u"NAM_P1", u"姓名"},
    {u"A_AC1", u"COMP_AC1=:COMP and NUM_AC1=:%F", u"NAM_AC1", u"項目名稱"},
    {u"VEW6", u"COMP_W6=:COMP and NO1_W6=%Q and NO2_W6=:%F", u"NAM_W6", u"名稱"},
    {u"SETPARAM1", u"COMP_M=:COMP and PRG_M=%Q and NO_M=:%F", u"NAM_M", u"名稱"},
    {u"SETPARAM3", u"COMP_M=:COMP and PRG_M=%Q and NUM_M=:%F", u"NAM_M", u"名稱"},
    {u"SETPARAMC", u"COMP_M=:COMP and NUM_M=:%F", u"NAM_M", u"單別名稱"},
    {u"P_ADD", u"COMP_D=:COMP and NN_D=:%F", u"NAM_D", u"應領項目"},
    {u"P_SUB", u"COMP_B=:COMP and NN_B=:%F", u"NAM_B", u"應扣項目"},
    {u"P_SB", u"COMP_B=:COMP and NO_B=:%F", u"NAM_B", u"班別名稱"},
    {u"WP_CHX", u"COMP_D=:COMP and NN_D=:%F", u"NAM_D", u"項目名稱"},
};

// The text of a value of a change document's row: strings as stored, numbers as written.
QVariant RowValue(const JsonNode& value)
{
    // The caller asks for the result's string, so a JSON null reaches the parameter as a null
    // QString.
    if (value.IsNull())
        return QVariant(QMetaType::fromType<QString>());
    return value.Text();
}

// Same rule as JsonDateText: midnight and an invalid time both count as no time of day.
bool HasTimeOfDay(const QDateTime& value) { return value.time().isValid() && value.time() != QTime(0, 0); }

} // namespace

// The comparison is exact and case-sensitive, and def is left untouched when no code matches. For
// "VEW6" with field CURR and group D, the condition becomes COMP_W6=:COMP and NO1_W6=N'D' and
// NO2_W6=:CURR.
bool BuiltInLookup(const QString& tableCode, const QString& field, const QString& group, CalLookupDef& def)
{
    for (const LookupRow& row : kLookups) {
        if (tableCode != QStringView(row.code))
            continue;
        // The group goes in as a literal (it comes from the catalogue); the logged value is a
        // parameter filled from the row when the lookup runs.
        def.where = QString::fromUtf16(row.where).replace(QStringLiteral("%Q"), QuotedN(group));
        def.where.replace(QStringLiteral("%F"), field);
        def.column = QString::fromUtf16(row.column);
        def.label = QString::fromUtf16(row.label);
        return true;
    }
    return false;
}

// An unknown code gives false, just like a known code without a group, so this can't be used to
// test whether a code exists.
bool LookupTakesGroup(const QString& tableCode)
{
    for (const LookupRow& row : kLookups)
        if (tableCode == QStringView(row.code))
            return QStringView(row.where).contains(u"%Q");
    return false;
}

QStringList BuiltInLookupTables()
{
    QStringList codes;
    for (const LookupRow& row : kLookups)
        codes << QString::fromUtf16(row.code);
    return codes;
}

// Returns one value for each column of a lookup and one for each key-value entry, in the order the
// entries are found. With a null jRow the caller still gets names, captions and type codes, but no
// contents.
std::vector<TValLog> TTableLog::GetCalValues(const QString& cFD, const JsonNode* jRow) const
{
    std::vector<TValLog> values;
    Query& query = RecLog_f().qyTmp1;
    // Lookups read the master tables of the session's connection, whatever the last edit used.
    query.Close();
    query.SetConnection(xDB);
    // One column may have several entries, so the search resumes just after the index of the last
    // one found. This relies on Index matching the entry's position as FindCalField counts it.
    for (TCalFieldLog* entry = FindCalField(cFD, 0); entry; entry = FindCalField(cFD, entry->Index + 1)) {
        if (entry->CalType == ctLookup && !entry->LookTable.isEmpty()) {
            query.Close();
            // Without a row the condition is replaced by 1=2, which returns no records but still
            // lets the query describe its columns.
            query.SetSQL(
                QStringLiteral(" Select ") + entry->LookFields.join(QLatin1Char(',')) + QStringLiteral(" ")
                + QStringLiteral(" From ") + entry->LookTable
                + (jRow ? QStringLiteral(" Where ") + entry->LookWhere : QStringLiteral(" Where 1=2 ")));
            for (int i = 0; i < query.ParamCount(); ++i) {
                QueryParam& param = query.Params(i);
                // The row comes first, so a COMP pair in the row wins over the session's company
                // code. Only a parameter that the row lacks and whose name starts with COMP gets
                // CompCode; other missing ones are cleared.
                const JsonNode* pair = jRow ? jRow->Find(param.Name()) : nullptr;
                if (pair)
                    param.SetAsWideString(RowValue(*pair).toString());
                else if (param.Name().startsWith(QStringLiteral("COMP")))
                    param.SetAsWideString(CompCode);
                else
                    param.Clear();
            }
            query.Open();
            for (int c = 0; c < query.FieldCount(); ++c) {
                const ColumnInfo& column = query.Columns()[size_t(c)];
                TValLog value;
                value.FieldName = column.name;
                // A lookup with fewer captions than columns shows the column name.
                value.FieldLabel = c < entry->Labels.size() ? entry->Labels[c] : column.name;
                value.JType = FieldJType(column.type);
                // Only the first record is used when several match. When none does, a null of the
                // column's type keeps the value in line with its type code.
                value.Value = query.IsEmpty() ? NullOfType(column.type) : query.Rows().front()[c];
                values.push_back(std::move(value));
            }
        } else if (entry->CalType == ctKeyValue) {
            TValLog value;
            value.FieldName = cFD + QStringLiteral("_CalKeyValue");
            value.FieldLabel = entry->Labels.value(0);
            value.JType = 1;
            // A row without the column, or with a value not in the list, gets no text.
            const JsonNode* pair = jRow ? jRow->Find(cFD) : nullptr;
            if (pair && !pair->IsNull()) {
                const QString stored = pair->Text();
                // The list is read in pairs and an unpaired last item is ignored. With "0", "No",
                // "1", "Yes" and a stored "1", the match comes at i = 2 and gives "Yes". The
                // comparison is on text, and the first match wins.
                for (int i = 0; i + 1 < entry->KeyValues.size(); i += 2)
                    if (entry->KeyValues[i] == stored) {
                        value.Value = entry->KeyValues[i + 1];
                        break;
                    }
            }
            values.push_back(std::move(value));
        }
    }
    query.Close();
    return values;
}

QString TValLog::AsFmtString() const
{
    if (JType == 2 || JType == 3) {
        // Tested before the conversion, because a null of a number type would convert to 0 and be
        // shown as a real zero.
        if (Value.isNull() || !Value.isValid())
            return {};
        bool ok = false;
        // A Decimal is converted by its own method and counts as successful. Other types report
        // through ok, and a value that is no number is shown as its plain text.
        const double number = Value.metaType() == QMetaType::fromType<format::Decimal>()
            ? (ok = true, Value.value<format::Decimal>().ToDouble())
            : Value.toDouble(&ok);
        if (!ok)
            return Value.toString();
        if (!Format.isEmpty())
            return field_format::FormatFloat(Format, number);
        // Uses the value itself, not the double, so a Decimal can keep its exact digits.
        return JsonNumberText(Value);
    }
    if (JType == 4) {
        if (Value.typeId() != QMetaType::QDateTime && Value.typeId() != QMetaType::QDate)
            return {};
        const QDateTime dt = Value.typeId() == QMetaType::QDate ? Value.toDate().startOfDay()
                                                                : Value.toDateTime();
        if (!Format.isEmpty())
            return field_format::FormatDateTime(Format, dt);
        // The session's format supplies only the date part here, so the time is added separately
        // when there is one.
        const QString date = field_format::FormatDateTime(DateFmt, dt);
        return HasTimeOfDay(dt) ? date + dt.toString(QStringLiteral(" HH:mm:ss")) : date;
    }
    return Value.toString();
}

} // namespace kx
