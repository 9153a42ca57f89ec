#pragma once
// The preview's fax command: the recipients are checked in the recipient list, then each gets
// the report's pages through the fax route of this system: a fax command of the settings, the
// system's fax service, or the desktop fax program's printer.
#include "framework/reports/fax_list.h"

#include <QString>
#include <QStringList>

namespace kx {

class TFRPreview_f;

void FaxReport(TFRPreview_f& preview);

// The fax command's arguments for one recipient: placeholders replaced, {files} one argument
// per page file.
QStringList FaxCommandArguments(const QStringList& commandArgs, const TKXFaxList& item, const QString& pages,
                                const QStringList& files);

// A number a fax program can be given: at least one digit, only digits, blanks and + ( ) - . # * ,
// and no leading "-" (it would read as an option).
bool IsDialableFaxNumber(const QString& number);

} // namespace kx
