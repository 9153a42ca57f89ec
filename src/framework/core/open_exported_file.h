#pragma once
// Opening a file the program has just written (an export) with the desktop's default handler.
// Batch runs and tests switch it off with the setting "Export/OpenAfterExport" = 0 (environment
// KX_OPEN_EXPORTS), or watch it through the hook.
#include <QString>

#include <functional>

namespace kx {

// When set, called in place of the desktop's handler; returns whether the file was opened.
using OpenExportedFileHandler = std::function<bool(const QString& path)>;
extern OpenExportedFileHandler OpenExportedFileHook;

// Whether exports open their files (the setting; on unless it is "0").
bool OpenAfterExportEnabled();

// Hands the file to the hook or the desktop's handler, unless opening is switched off.
// True when it was handed over.
bool OpenExportedFile(const QString& path);

} // namespace kx
