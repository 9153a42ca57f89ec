#pragma once
// Look-ups of ERP master data by code: each check tells whether the code exists, leaves the
// row it found open in the work query for the caller to read the columns it asked for, and
// shows the table's message when asked to. Keys go in as parameters; the select list is
// written into the statement as it stands, so it must come from code, never from input.
#include <QString>

namespace kx {

class Query;

// The work query of the checks (the third shared query): open on the row the last check
// found, or on no row.
Query& MasterCheckQuery();

// Companies (PAW0); message E0323.
bool CheckCompany(const QString& company, bool showMsg, const QString& select);
// Shipping methods (W5); message E0335.
bool CheckW5(const QString& company, const QString& code, bool showMsg, const QString& select);
// Currencies (VEW4); message E0305.
bool CheckVEW4(const QString& company, const QString& currency, bool showMsg, const QString& select);
// Phrases (VEW6) of a group; the message depends on the group (ShowVEW6Error).
bool CheckVEW6(const QString& company, const QString& group, const QString& code, bool showMsg,
               const QString& select);
// Accounts (A_AC1); message E0A01.
bool CheckAccount(const QString& company, const QString& account, bool showMsg, const QString& select);
// Account categories (A_AT2), which belong to no company; message 查無該會計類別.
bool CheckAccCategory(const QString& company, const QString& category, bool showMsg, const QString& select);
// Employees (E_PEP1) by number, within the lists of jobs and departments the module may see
// (the primary and secondary restriction lists of sql_text.h); message E0341.
bool CheckEmployee(const QString& company, const QString& number, bool showMsg, const QString& select);
// Employees by their login name, which must not be empty; message E0342.
bool CheckEmployeeByPsName(const QString& company, const QString& psName, bool showMsg,
                           const QString& select);

// The message code for a phrase missing from group: E0300 unless the group has its own.
// Groups compare exactly ("p" and "P" differ).
QString VEW6ErrorCode(const QString& group);
// Shows that message (button code 001) and returns the dialog's result.
int ShowVEW6Error(const QString& group);

} // namespace kx
