/*
 * Shows the stored change documents of one record in two linked grids and a memo. Reload keeps
 * each text in texts_ and adds one summary row per document. Scrolling in documents leads to
 * ShowDocument, which parses the chosen text again and refills lines through DescribeChanges;
 * scrolling in lines leads to ShowLineDetail, which fills the memo. SEQ_RD ties a document row to
 * its text, so the two must be filled together.
 */
#include "demo_module/forms/change_log_viewer.h"

#include "demo_module/forms/change_log_lines.h"
#include "demo_module/forms/demo_tables.h"
#include "framework/change_log/change_document.h"
#include "platform/data/query.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include <QDateTime>
#include <QPlainTextEdit>

namespace kx {

namespace {

DataGrid* ReadOnlyGrid(Form& form, const QString& name, DataSource* source)
{
    auto* grid = form.Own(name, new DataGrid(&form));
    grid->setObjectName(name);
    grid->SetDataSource(source);
    grid->SetUseTFields(true);
    // Clears only the editing flag and adds row selection; the grid's other options stay as they
    // were.
    grid->SetOptions((grid->Options() & ~GridOptions(dgEditing)) | dgRowSelect);
    return grid;
}

QString TimeText(const QVariant& value)
{
    const QDateTime time = value.toDateTime();
    // A value that does not convert to a date and time is shown as stored instead of as a blank.
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) : value.toString();
}

} // namespace

TChangeLogViewer_f::TChangeLogViewer_f(Connection& connection, const QString& rtyp, const QString& comp,
                                       const QString& rid, QWidget* parent)
    : DemoForm(QStringLiteral("ChangeLogViewer_f"), parent), connection_(connection), rtyp_(rtyp),
      comp_(comp), rid_(rid)
{
    setWindowTitle(QStringLiteral(u"異動記錄 - %1").arg(rid));
    resize(1100, 560);
    // SEQ_RD has width 0 and so stays hidden; it is there for ShowDocument to find the text in
    // texts_.
    DefineFields(documents,
                 {
                     {"SEQ_RD", FieldType::Integer, 0, nullptr, 0},
                     {"TIM_RD", FieldType::WideString, 20, u"時間", 16},
                     {"USR_RD", FieldType::WideString, 10, u"使用者", 8},
                     {"ACT", FieldType::WideString, 20, u"動作", 6},
                     {"SUMMARY", FieldType::WideString, 60, u"內容", 30},
                 });
    DefineFields(lines,
                 {
                     {"TB", FieldType::WideString, 30, u"資料表", 10},
                     {"ACT", FieldType::WideString, 10, u"異動", 4},
                     {"ROWKEY", FieldType::WideString, 60, u"項目", 8},
                     {"FIELD", FieldType::WideString, 30, u"欄位", 10},
                     {"OLD", FieldType::WideString, 400, u"原值", 40},
                     {"NEW", FieldType::WideString, 400, u"新值", 40},
                 });
    documentsSource.SetDataSet(&documents);
    linesSource.SetDataSet(&lines);

    gdDocuments = ReadOnlyGrid(*this, QStringLiteral("gdDocuments"), &documentsSource);
    gdDocuments->resize(width(), 180);
    SetControlAlign(gdDocuments, Align::Top);
    auto* splitter = Own(QStringLiteral("spDocuments"), new Splitter(this));
    splitter->setGeometry(0, 180, width(), 4);
    splitter->SetSplitterAlign(Align::Top);
    // A whole row's values do not fit a cell: the chosen line reads in full above the lines.
    mmDetail = Own(QStringLiteral("mmDetail"), new QPlainTextEdit(this));
    mmDetail->setReadOnly(true);
    // The top of 184 is the grid's height of 180 plus the splitter's 4, so the three top-aligned
    // controls follow one another.
    mmDetail->setGeometry(0, 184, width(), 72);
    SetControlAlign(mmDetail, Align::Top);
    gdLines = ReadOnlyGrid(*this, QStringLiteral("gdLines"), &linesSource);
    SetControlAlign(gdLines, Align::Client);
    gdLines->raise();
    lines.AfterScroll = [this](Dataset&) { ShowLineDetail(); };

    // Loaded before the scroll handler is attached and before Reload runs, because ShowDocument
    // passes the definition to DescribeChanges.
    definition_.Init(rtyp_, 1, true);
    documents.AfterScroll = [this](Dataset&) { ShowDocument(); };
    Reload();
}

void TChangeLogViewer_f::Reload()
{
    try {
        Query query(&connection_);
        query.SetSQL(QStringLiteral("select SEQ_RD, TIM_RD, USR_RD, TXT_RD from RCLD where COMP_RD=:COMP and "
                                    "RTYP_RD=:RTYP and RID_RD=:RID order by SEQ_RD desc"));
        query.ParamByName(QStringLiteral("COMP")).SetValue(comp_);
        query.ParamByName(QStringLiteral("RTYP")).SetValue(rtyp_);
        query.ParamByName(QStringLiteral("RID")).SetValue(rid_);
        query.Open();
        // The old texts and rows are dropped only once the query has opened, so a query that fails
        // leaves the previous list standing.
        texts_.clear();
        documents.DisableControls();
        documents.Close();
        documents.CreateDataSet();
        for (; !query.Eof(); query.Next()) {
            const int seq = int(query.Fields(0).AsInteger());
            const QString text = query.Fields(3).AsString();
            // Stored before parsing, so even a document that cannot be read has its text on hand
            // when its row is chosen.
            texts_.insert(seq, text);
            QString action, summary;
            // A text that raises Error still gets a row, with the message as its summary, so one
            // bad document does not hide the others. Other exceptions end the whole reload in the
            // outer handler.
            try {
                const JsonNode document = ReadJson(text);
                const JsonNode* rcmd = document.Find(QStringLiteral("RCmd"));
                action = CommandName(rcmd ? rcmd->Text().toInt() : 0);
                summary = SummariseChanges(document);
            } catch (const Error& e) {
                action = QStringLiteral(u"無法讀取");
                summary = e.Message();
            }
            documents.AppendRecord(
                {seq, TimeText(query.Fields(1).Value()), query.Fields(2).AsString(), action, summary});
        }
        documents.EnableControls();
        documents.First();
        // Called outright so that lines match the newest document, or are emptied when there is
        // none, whether or not First causes a scroll.
        ShowDocument();
        ShowStatus(QStringLiteral(u"共 %1 筆異動記錄").arg(documents.RecordCount()));
    } catch (const std::exception& e) {
        documents.EnableControls();
        ShowFailure(QStringLiteral(u"異動記錄讀取失敗"), e);
    }
}

void TChangeLogViewer_f::ShowDocument()
{
    lines.DisableControls();
    // Emptied before parsing, so a document that fails to parse does not leave the previous one's
    // lines in the grid.
    lines.Close();
    lines.CreateDataSet();
    try {
        if (!documents.IsEmpty()) {
            const JsonNode document = ReadJson(
                texts_.value(documents.FieldByName(QStringLiteral("SEQ_RD"))->AsInteger()));
            // DescribeChanges returns its complete list before the first append, so a failure
            // inside it adds no partial set of lines.
            for (const ChangeLine& line : DescribeChanges(document, definition_, connection_))
                lines.AppendRecord({line.table, line.action, line.row, line.field, line.before, line.after});
        }
    } catch (const std::exception& e) {
        // The failing path has to undo DisableControls as well, and does so before the message is
        // shown.
        lines.EnableControls();
        ShowFailure(QStringLiteral(u"異動內容無法顯示"), e);
        return;
    }
    lines.EnableControls();
    lines.First();
    ShowLineDetail();
}

void TChangeLogViewer_f::ShowLineDetail()
{
    if (lines.IsEmpty()) {
        // Without this the memo would keep showing a line of the document chosen before.
        mmDetail->clear();
        return;
    }
    const auto text = [this](const char* name) {
        return lines.FieldByName(QString::fromLatin1(name))->AsString();
    };
    QStringList detail;
    // Lines for whole deleted or inserted rows have no field, so their detail starts with the old
    // value.
    if (!text("FIELD").isEmpty())
        detail << QStringLiteral(u"欄位：") + text("FIELD");
    detail << QStringLiteral(u"原值：") + text("OLD") << QStringLiteral(u"新值：") + text("NEW");
    mmDetail->setPlainText(detail.join(u'\n'));
}

} // namespace kx
