#pragma once
// The recipients a report is faxed or mailed to. Report scripts fill the list of the preview
// window through FaxItemAdd, FaxItemBody and FaxItemClear; fax and mail read it.
#include <QString>
#include <vector>

namespace kx {

struct TKXFaxList {
    QString ID; // 代號: customer or supplier code
    QString Name;
    QString FaxNum; // as entered
    QString Mail; // addresses separated by ";"
    int BeginPage = 0; // 0 and 0: every page
    int EndPage = 0;
    int BodyFormat = 0; // 1 HTML, else plain text
    QString BodyText;
    QString Password; // of a PDF attachment
};

using TKXFaxListArray = std::vector<TKXFaxList>;

// Appends a recipient with body format 0 and no body text.
void FaxItemAdd(TKXFaxListArray& list, const QString& cID, const QString& cName, const QString& cFaxNum,
                const QString& cMail, int BeginPage, int EndPage, const QString& cPW = {});
// Sets the body of the last recipient; nothing while the list is empty.
void FaxItemBody(TKXFaxListArray& list, int nBodyFormat, const QString& cBodyText);
void FaxItemClear(TKXFaxListArray& list);

} // namespace kx
