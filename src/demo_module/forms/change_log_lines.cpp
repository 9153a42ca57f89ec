/*
 * Turns a parsed change document into display lines and row counts. DescribeChanges walks the
 * TableList and sets up a TableView for each named table, joining the log definition, the captions
 * read from the database and the price switch; the view then formats keys, values and whole rows.
 * Within a table, deletions come first, then insertions, then edits with one line per changed
 * field. SummariseChanges only counts rows and needs neither a definition nor a connection.
 */
#include "demo_module/forms/change_log_lines.h"

#include "framework/change_log/change_document.h"
#include "framework/change_log/db_log.h"
#include "platform/data/query.h"

namespace kx {

namespace {

// Formats the rows of one table. def may be null: then there are no lookups, no price masking and
// no row key, and Summary lists every column.
struct TableView {
    const TTableLog* def = nullptr;
    QHash<QString, QString> captions;
    bool hidePrices = false;

    QString Caption(const QString& field) const { return captions.value(field, field); }

    QString Raw(const JsonNode& row, const QString& field) const
    {
        // A missing column and a null both come back as an empty string, so a caller that must
        // tell null from empty text has to test for it separately, as DescribeChanges does.
        const JsonNode* value = row.Find(field);
        return value && !value->IsNull() ? value->Text() : QString();
    }

    // The stored value with the names its lookups give, e.g. "NTD 新台幣".
    QString Value(const JsonNode& row, const QString& field) const
    {
        // Tested before the value is read, so a hidden price shows the same stars whether it is
        // filled, empty or null.
        if (hidePrices && def && def->PriceFields.contains(field))
            return QStringLiteral(u"＊＊＊");
        // Each lookup that gives a name adds it after a space, so a code with two lookups reads as
        // the code and both names. An empty value is not looked up.
        QString text = Raw(row, field);
        if (def && !text.isEmpty())
            for (const TValLog& value : def->GetCalValues(field, &row))
                if (const QString name = value.AsFmtString(); !name.isEmpty())
                    text += QLatin1Char(' ') + name;
        return text;
    }

    // Keeps the order of fields and skips those the row lacks: for fields A and B in a row holding
    // only A = 5, without captions, the result is A:5.
    QString Pairs(const JsonNode& row, const QStringList& fields) const
    {
        QStringList parts;
        for (const QString& field : fields)
            if (row.Has(field))
                parts << Caption(field) + QLatin1Char(':') + Value(row, field);
        return parts.join(QStringLiteral(u"　"));
    }

    // A master row is the document itself; detail rows are told apart by their row key.
    // A line number the form does not show has no caption: its value alone says enough.
    QString RowKey(const JsonNode& row) const
    {
        QStringList parts;
        for (const QString& field : def ? def->CKeyFields : QStringList())
            if (row.Has(field))
                parts << (captions.contains(field) ? Caption(field) + QLatin1Char(':') : QString())
                        + Value(row, field);
        return parts.join(QStringLiteral(u"　"));
    }

    // A whole row: the columns a list shows, or every column but the document key.
    QString Summary(const JsonNode& row) const
    {
        // The fallback also serves a definition that names no list columns. Without a definition
        // the document key cannot be recognised, so it is listed with the rest.
        QStringList fields = def ? def->View_MainListFields : QStringList();
        if (fields.isEmpty())
            for (const QString& name : row.Names())
                if (!def || !def->MKeyFields.contains(name))
                    fields << name;
        return Pairs(row, fields);
    }
};

int Count(const JsonNode& table, const char* name)
{
    // A missing array counts as zero, so a table with edits only needs no Delete or Insert entry.
    const JsonNode* rows = table.Find(QString::fromLatin1(name));
    return rows ? rows->Count() : 0;
}

} // namespace

QHash<QString, QString> FieldCaptions(Connection& connection, const QString& rtyp, const QString& table)
{
    Query query(&connection);
    query.SetSQL(QStringLiteral("select FD_RF, DLAB_RF from RCLF where RTYP_RF=:RTYP and TB_RF=:TB"));
    query.ParamByName(QStringLiteral("RTYP")).SetValue(rtyp);
    query.ParamByName(QStringLiteral("TB")).SetValue(table);
    query.Open();
    // Null and empty labels are left out rather than stored blank. Caption then falls back to the
    // field name, and RowKey can tell from contains that the form does not show the field.
    QHash<QString, QString> captions;
    for (; !query.Eof(); query.Next())
        if (!query.Fields(1).IsNull() && !query.Fields(1).AsString().isEmpty())
            captions.insert(query.Fields(0).AsString(), query.Fields(1).AsString());
    return captions;
}

std::vector<ChangeLine> DescribeChanges(const JsonNode& document, const TDBLog& definition,
                                        Connection& connection)
{
    std::vector<ChangeLine> lines;
    const JsonNode* tables = document.Find(QStringLiteral("TableList"));
    // The document's own type wins; the definition's type is used only when the document names
    // none.
    const QString rtyp = document.Find(QStringLiteral("RTYP")) ? document.Find(QStringLiteral("RTYP"))->Text()
                                                               : definition.RTYP;
    for (int t = 0; tables && t < tables->Count(); ++t) {
        const JsonNode& table = tables->At(t);
        const JsonNode* name = table.Find(QStringLiteral("Table"));
        const JsonNode* caption = table.Find(QStringLiteral("Caption"));
        if (!name)
            continue;
        TableView view;
        view.def = definition.FindTable(name->Text());
        view.captions = FieldCaptions(connection, rtyp, name->Text());
        view.hidePrices = !definition.ViewPrice;
        const QString tableCaption = caption && !caption->Text().isEmpty() ? caption->Text() : name->Text();

        // A deleted row fills only the before text and an inserted row only the after text. Both
        // leave field empty, which marks the line as a whole row.
        if (const JsonNode* rows = table.Find(QStringLiteral("Delete")))
            for (int i = 0; i < rows->Count(); ++i)
                lines.push_back({tableCaption, QStringLiteral(u"刪除"), view.RowKey(rows->At(i)), QString(),
                                 view.Summary(rows->At(i)), QString()});
        if (const JsonNode* rows = table.Find(QStringLiteral("Insert")))
            for (int i = 0; i < rows->Count(); ++i)
                lines.push_back({tableCaption, QStringLiteral(u"新增"), view.RowKey(rows->At(i)), QString(),
                                 QString(), view.Summary(rows->At(i))});
        const JsonNode* edits = table.Find(QStringLiteral("Edit"));
        for (int i = 0; edits && i < edits->Count(); ++i) {
            const JsonNode* before = edits->At(i).Find(QStringLiteral("Before"));
            const JsonNode* after = edits->At(i).Find(QStringLiteral("After"));
            // An edit lacking either side gives no line, though SummariseChanges still counts it.
            if (!before || !after)
                continue;
            // Key and must columns ride along unchanged; whole-row edits list every column and
            // leave out nulls, so a column may be missing on one side.
            QStringList fields = after->Names();
            for (const QString& field : before->Names())
                if (!fields.contains(field))
                    fields << field;
            for (const QString& field : fields) {
                const JsonNode* old = before->Find(field);
                const JsonNode* now = after->Find(field);
                const bool oldNull = !old || old->IsNull();
                const bool nowNull = !now || now->IsNull();
                // Raw texts are compared, not the displayed values, so a changed price still gives
                // a line when both sides show as stars. The null test is needed because Raw turns
                // null into empty text: null to an empty string is kept as a change, while missing
                // to null is skipped.
                if (oldNull == nowNull && view.Raw(*before, field) == view.Raw(*after, field))
                    continue;
                lines.push_back({tableCaption, QStringLiteral(u"修改"), view.RowKey(*after),
                                 view.Caption(field), view.Value(*before, field), view.Value(*after, field)});
            }
        }
    }
    return lines;
}

// Counts rows, not fields: one edited row with three changed fields adds 1 here but gives three
// lines in DescribeChanges.
QString SummariseChanges(const JsonNode& document)
{
    int deleted = 0, inserted = 0, edited = 0;
    const JsonNode* tables = document.Find(QStringLiteral("TableList"));
    for (int t = 0; tables && t < tables->Count(); ++t) {
        deleted += Count(tables->At(t), "Delete");
        inserted += Count(tables->At(t), "Insert");
        edited += Count(tables->At(t), "Edit");
    }
    if (deleted + inserted + edited == 0)
        return QStringLiteral(u"無異動");
    return QStringLiteral(u"刪除 %1 筆　新增 %2 筆　修改 %3 筆").arg(deleted).arg(inserted).arg(edited);
}

QString CommandName(int rcmd)
{
    switch (rcmd) {
    case 1:
        return QStringLiteral(u"新增");
    case 2:
        return QStringLiteral(u"修改");
    case 3:
        return QStringLiteral(u"刪除");
    // Any other code stays visible as a number. The viewer passes 0 for a document without RCmd,
    // which reads 異動 (0).
    default:
        return QStringLiteral(u"異動 (%1)").arg(rcmd);
    }
}

} // namespace kx
