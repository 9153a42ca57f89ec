#pragma once
// The error report: every error that no code handles is shown in the message window, mapped
// to a friendly text through "_ErrMsg.txt" when the file knows it, and the user decides
// whether the program goes on or ends. The print button builds a report for the vendor.
#include "framework/core/msg_print.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

namespace kx {

// The application's exception event.
void AppException(const std::exception_ptr& error, const QString& message);

// Makes AppException the application's exception event; the start-up calls it.
void InstallAppException();

// True while an error window is open; errors raised meanwhile are dropped.
bool ErrorWindowOpen();

// Closes the framework connection before the program ends on the user's "end". The data layer
// sets it when it opens the connection; without it there is nothing to close.
void SetFrameworkConnectionCloser(std::function<void()> closer);

// The vendor's fax number printed in the report's header: the setting ErrorReport/VendorFax of
// KXFramework.ini, or KX_VENDOR_FAX, over the built-in number.
QString VendorFaxNumber();

// The text of the printed error report; lines are separated by CR LF. Without fullReport it is
// the error text alone.
QString ErrorReportText(bool fullReport, const QString& companyName, const QString& compCode,
                        const QString& prgId, const QString& userCode, const QDateTime& now,
                        const QString& errorText);

// Shows the report text in the report preview, from which the user prints it. The report output
// installs it at start-up; without it the print button says that printing is not available.
extern std::function<void(const QString& text)> ErrorReportPreviewHook;

} // namespace kx
