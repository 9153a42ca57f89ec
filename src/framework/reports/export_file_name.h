#pragma once
// Names of the files the preview exports into, in the temporary folder: FR + type + number, or
// the calling program's base name (ExportSettings.ExportFileBase) first without and then with a
// number.
#include <QString>

namespace kx {

// A name whose file does not exist, may be overwritten (bDeleteOldFile false) or could be
// deleted; a file still open elsewhere makes the next number.
QString MakeExportFileName(const QString& typeName, const QString& extension, bool bDeleteOldFile);

// A base name as a single file name: characters that separate folders or that file systems
// refuse become "_", so a customer name with a slash stays in the temporary folder.
QString ExportFileBaseName(const QString& base);

} // namespace kx
