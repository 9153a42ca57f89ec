#pragma once
// The record change log: the rows of one document are copied into temporary tables of the
// connection when an edit starts, compared with the saved rows afterwards, and one JSON change
// document (deleted rows, inserted rows, field edits) is appended to RCLD.
#include "framework/change_log/change_document.h"
#include "framework/change_log/table_log.h"
#include "platform/base/error.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class QWidget;

namespace kx {

class Connection;
class Dataset;

// A definition or key the log cannot work with; raised before any statement runs.
class ChangeLogError : public Error {
public:
    using Error::Error;
};

class TDBLog : public QObject {
    Q_OBJECT
public:
    explicit TDBLog(QObject* owner = nullptr);
    ~TDBLog() override;

    QString RTYP;
    QString PRG;
    std::vector<std::unique_ptr<TTableLog>> TableList;
    int RMode = 1; // 2: whole rows before and after; otherwise only changed fields
    QString Comp;
    QString RID;
    int RCmd = 0;
    QVariantList KeyValues;
    bool ViewPrice = true;
    bool Modify = false;

    // Starts a new definition: mode 0 means 1; the tables of the previous one are dropped;
    // with bDefault the built-in catalogue fills the tables of cRTYP.
    void Init(const QString& cRTYP, int nRMode, bool bDefault);
    // The built-in catalogue entry of RTYP, with PRG and ViewPrice.
    void GetTableDef();
    TTableLog* FindTable(const QString& cTableName) const;
    TTableLog& AddTable(const QString& cTableName, const QString& cCaption, int nLev,
                        const QString& cMKeyFields, const QString& cCKeyFields, const QString& cMustFields,
                        const QString& cWhere = {});

    // Records how the form shows the fields of logged table cTB (display definitions, RCLF).
    void ReadDisplay(const QString& cTB, Dataset& qyX, const QList<QWidget*>& aCtls);

    // Begins an edit of the document with key xKeys and snapshots its rows.
    void RecStart(const QString& cComp, int nRCmd, const QVariantList& xKeys);
    // Compares, and appends the change document to RCLD under RID.
    void RecUpdate();

    // The key condition of table (with its AndWhere when asked); key values as N'..' literals.
    QString BuildKeyWhere(const TTableLog& table, bool withAndWhere) const;
    static QString TempTableName(const TTableLog& table);
    // The change document of the current edit; sets Modify.
    JsonNode BuildLogJson();

private:
    // Raises ChangeLogError when the keys do not fit the definition.
    void CheckKeys() const;
    Connection* EditConnection() const;

    Connection* editConnection_ = nullptr;
};

// The process-wide log, made at start-up.
TDBLog& DBLog();

// Splits at every exact occurrence of separator; "" gives no items, a trailing separator an
// empty last item.
QStringList SplitStr(const QString& text, const QString& separator);
QString JoinStr(const QStringList& list, const QString& separator);

} // namespace kx
