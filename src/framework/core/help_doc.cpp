/*
 * Opens a help document in a viewer and creates it from a blank template when it does not exist
 * yet. ShowHelpDoc checks for the viewer first, on Windows, then the document, and only then
 * starts the process.
 */
#include "framework/core/help_doc.h"

#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "platform/base/native_path.h"
#include "platform/os/debugger.h"
#include "platform/os/file_system.h"
#include "platform/os/foreground_window.h"
#include "platform/os/process_start.h"

#include <QDir>
#include <QFileInfo>

namespace kx {

namespace {

bool MakeFromTemplate(const QString& document)
{
    if (QFileInfo::exists(document))
        return true;
    const QString blank = ExeDir + QStringLiteral("/Doc/BLANK.doc");
    return QFileInfo::exists(blank) && os::CopyFile(NativePath(blank), NativePath(document), false);
}

} // namespace

bool ShowHelpDoc(const QString& documentName)
{
#ifdef Q_OS_WIN
    const QString viewer = ExeDir + QStringLiteral("/Wordpad.exe");
    // Returning before the document is touched means that no copy is made and no message shown
    // when the viewer is absent.
    if (!QFileInfo::exists(viewer))
        return false;
#endif
    const QString document = ExeDir + QStringLiteral("/Doc/") + documentName;
    if (!MakeFromTemplate(document)) {
        ShowMsg(QStringLiteral("W"), QStringLiteral(u"找不到說明文件"), QDir::toNativeSeparators(document),
                QStringLiteral("001"));
        return false;
    }
#ifdef Q_OS_WIN
    // The document is one argument, so a folder with blanks still opens the right file.
    const bool started = os::StartProcess(NativePath(viewer), {NativePath(document).wstring()});
#else
    const bool started = os::ShellOpen(NativePath(document).wstring());
#endif
    // The foreground window is raised only after a successful start, and not while a debugger is
    // attached.
    if (started && !os::DebuggerAttached())
        os::RaiseForegroundWindow();
    return started;
}

} // namespace kx
