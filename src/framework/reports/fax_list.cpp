/*
 * Fills a recipient list in two steps: FaxItemAdd appends an entry and FaxItemBody then completes
 * the last one. A body must therefore be set before the next recipient is added; setting it twice
 * keeps the later text.
 */
#include "framework/reports/fax_list.h"

namespace kx {

void FaxItemAdd(TKXFaxListArray& list, const QString& cID, const QString& cName, const QString& cFaxNum,
                const QString& cMail, int BeginPage, int EndPage, const QString& cPW)
{
    TKXFaxList item;
    item.ID = cID;
    item.Name = cName;
    item.FaxNum = cFaxNum;
    item.Mail = cMail;
    item.BeginPage = BeginPage;
    item.EndPage = EndPage;
    item.Password = cPW;
    list.push_back(std::move(item));
}

void FaxItemBody(TKXFaxListArray& list, int nBodyFormat, const QString& cBodyText)
{
    if (list.empty())
        return;
    list.back().BodyFormat = nBodyFormat;
    list.back().BodyText = cBodyText;
}

void FaxItemClear(TKXFaxListArray& list) { list.clear(); }

} // namespace kx
