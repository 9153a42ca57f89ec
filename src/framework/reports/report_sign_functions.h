#pragma once
// Report functions of the sign-off footer: the memo "mmNoteSignin" filled from a template with
// the names and signature pictures of maker, salesperson, printer and approver, the pictures
// shown or hidden, and the footer date line with its sign-off text by report class.
#include "framework/reports/report_function_args.h"

namespace kx {

namespace report {
class Report;
}

// Placeholders of the template: "[#" maker (cKin, employee number), "[$" salesperson (cSale),
// "[%" printer (cPrint), "[&" approver (the signer of document cNo in sign-off list cList, or
// the login name cNo without a list); followed by "P" they stand for that person's signature
// picture, shown by the picture "imgKin_<i>" (created in the memo's band when the report has
// none) just after the text before it. Nothing happens without the memo.
void NoteSIGN_Show(report::Report& report, const QString& cNote, const QString& cKin, const QString& cSale,
                   const QString& cPrint, const QString& cList, const QString& cNo);

// Pictures imgKin_0 … imgKin_10 shown or hidden; a picture without a file stays hidden.
void NoteSIGNPIC_Show(report::Report& report, bool bShow);

// Sets the variable NoteDate (and the sign-off memo) for report classes 1, 2, 11 and 12.
void GetRPTNote(report::Report& report, int nRPTClass);

// NoteSIGN_Show, NoteSIGNPIC_Show, GetRPTNote.
void AddSignFunctions(ReportFunctionMap& map);

} // namespace kx
