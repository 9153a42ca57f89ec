#pragma once
// The sign-off state of a document, from its sign-off records in XSIGNREC.
#include <QDateTime>
#include <QString>

namespace kx {

enum SignState : int {
    SignNoRecords = 0,
    SignAllSigned = 1,
    SignNoneSigned = 2,
    SignPartlySigned = 3,
    SignReturned = 4,
};

struct SignStatus {
    int state = SignNoRecords;
    QDateTime date; // invalid until a record sets it
    QString person; // who signed last, or who returned the document
    QString text; // "3-1" (records-signed) for states 2 and 3, the date without "/" for 1 and 4
};

// The state of document number of list list in company CompCode (the first argument is not
// read). A returned record (returned, not signed) decides: its time and person win. Otherwise
// the latest signature gives time and person. Database errors reach the caller. Runs on the
// checks' work query.
SignStatus GetSignStatus(const QString& company, const QString& list, const QString& number);

} // namespace kx
