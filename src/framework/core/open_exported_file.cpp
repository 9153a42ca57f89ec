/*
 * Passes a finished file to the hook if one is set, otherwise to the desktop's shell if the
 * setting allows it.
 */
#include "framework/core/open_exported_file.h"

#include "framework/core/framework_settings.h"
#include "platform/base/native_path.h"
#include "platform/os/process_start.h"

namespace kx {

OpenExportedFileHandler OpenExportedFileHook;

bool OpenAfterExportEnabled()
{
    return FrameworkSetting("KX_OPEN_EXPORTS", QStringLiteral("Export/OpenAfterExport"), QStringLiteral("1"))
        != QStringLiteral("0");
}

bool OpenExportedFile(const QString& path)
{
    // The hook comes before the setting, so it is called even when that is "0".
    if (OpenExportedFileHook)
        return OpenExportedFileHook(path);
    if (!OpenAfterExportEnabled())
        return false;
    return os::ShellOpen(NativePath(path).wstring());
}

} // namespace kx
