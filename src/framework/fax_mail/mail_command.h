#pragma once
// The preview's e-mail command: the user chooses the content and checks the addresses, then
// each recipient gets one mail with the report as its body or as attachments.
#include "framework/reports/fax_list.h"

#include <QString>
#include <QStringList>

namespace kx {

class TFRPreview_f;

void MailReport(TFRPreview_f& preview);

// Exports the item's pages as pictures (ext "jpg" or "gif") named stem<n>.<k>.<ext> in TmpDir,
// stem ExportFileBase or "PIC", n the first counter whose first page file does not exist.
QStringList ExportMailPictures(TFRPreview_f& preview, const TKXFaxList& item, const QString& ext);

} // namespace kx
