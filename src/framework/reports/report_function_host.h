#pragma once
// What the report functions need of the window that shows the report: its recipient list and
// its embedded documents. The preview window implements it; tests may run the functions on a
// host of their own.
#include <QString>

namespace kx {

namespace report {
class Report;
}

class ReportFunctionHost {
public:
    virtual ~ReportFunctionHost() = default;

    virtual report::Report& HostReport() = 0;

    virtual void FaxItemAdd(const QString& cID, const QString& cName, const QString& cFaxNum,
                            const QString& cMail, int BeginPage, int EndPage, const QString& cPW) = 0;
    virtual void FaxItemBody(int nBodyFormat, const QString& cBodyText) = 0;
    virtual void FaxItemClear() = 0;
    // Hides the object; shows it again with the file's content when the file exists.
    virtual void OLEFromFile(const QString& cObjName, const QString& cFilePath) = 0;
};

} // namespace kx
