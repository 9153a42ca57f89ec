/*
 * Chooses the stem of an export file's name, cleaned when it comes from ExportSettings, and leaves
 * extension, numbering and old files to NumberedTempFile.
 */
#include "framework/reports/export_file_name.h"

#include "framework/core/temp_file_name.h"
#include "framework/reports/report_output.h"

namespace kx {

QString ExportFileBaseName(const QString& base)
{
    QString name = base;
    // Replaces in place, one character for one, so the length stays the same: "A/B:C" becomes
    // "A_B_C". Control characters are replaced too.
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    // "." and ".." would name folders.
    if (name.trimmed().isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QStringLiteral("_");
    return name;
}

QString MakeExportFileName(const QString& typeName, const QString& extension, bool bDeleteOldFile)
{
    if (ExportSettings.ExportFileBase.isEmpty())
        return NumberedTempFile(QStringLiteral("FR") + typeName, extension, bDeleteOldFile);
    return NumberedTempFile(ExportFileBaseName(ExportSettings.ExportFileBase), extension, bDeleteOldFile,
                            true);
}

} // namespace kx
