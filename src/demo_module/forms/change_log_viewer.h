#pragma once
// The change documents of one record, newest first, and for the chosen one what it deleted,
// inserted and edited, shown with the entry form's captions and the names behind codes. Read-only.
#include "demo_module/forms/demo_form.h"
#include "framework/change_log/db_log.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"

#include <QHash>

class QPlainTextEdit;

namespace kx {

class Connection;
class DataGrid;

class TChangeLogViewer_f : public DemoForm {
    Q_OBJECT
public:
    // The documents of log type rtyp stored for company comp under rid.
    TChangeLogViewer_f(Connection& connection, const QString& rtyp, const QString& comp, const QString& rid,
                       QWidget* parent = nullptr);

    // Reads the documents again, the newest chosen.
    void Reload();

    Dataset documents; // SEQ_RD, TIM_RD, USR_RD, ACT, SUMMARY
    Dataset lines; // TB, ACT, ROWKEY, FIELD, OLD, NEW
    DataSource documentsSource;
    DataSource linesSource;
    DataGrid* gdDocuments = nullptr;
    DataGrid* gdLines = nullptr;
    QPlainTextEdit* mmDetail = nullptr; // the chosen line in full

private:
    void ShowDocument();
    void ShowLineDetail();

    Connection& connection_;
    QString rtyp_, comp_, rid_;
    TDBLog definition_; // the type's tables, for lookups and price columns
    QHash<int, QString> texts_; // document text by SEQ_RD
};

} // namespace kx
