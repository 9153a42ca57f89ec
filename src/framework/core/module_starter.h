#pragma once
// Starting another module of the ERP, or bringing it to the front when it already runs, and
// handing it a piece of data. The started module inherits the session through the fifteen
// command-line parameters and is found by the caption of its main window (module_caption.h),
// which listens through ModuleWindowListener.
#include "platform/os/module_window.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kx {

// Ask before starting a second copy of a module that already runs.
extern bool AskReopen;

// Starts the module progId (or brings it to the front when its window with the caption of
// formType exists and force is false) for company (the session's when empty) and hands it
// program + ";" + data. Ends silently (EAbort) after telling the user that the right is missing
// or the module file cannot be found or started. Database errors reach the caller.
void RunModule(const QString& ProgId, const QString& FormType, const QString& Data, bool Force,
               const QString& Param11, const QString& Company, const QString& Param12);

// The top-level window whose caption is ModuleCaption(formType, empty), or none.
std::optional<os::ModuleWindow> FindModuleWindow(const QString& FormType);
// The same for a caption already composed; windows of this process are answered here.
std::optional<os::ModuleWindow> FindModuleWindowByCaption(const QString& caption);
// Brings a module that already runs to the front.
void ShowModuleWindow(const os::ModuleWindow& window);

// Runs the module file with the parameters, unless the module's window exists and neither force
// nor a debugger asks for another copy (then it comes to the front). The file is one argument
// and every parameter another; no shell reads them.
void ExecModule(const QString& Path, const QString& FormType, const QStringList& Params, bool Force);

// text in double quotes when it contains a blank, else unchanged.
QString QuoteIfBlank(const QString& text);

// The module file of a program in ExeDir: program.qel, else program.exe; empty when neither
// exists.
QString ModuleFile(const QString& program);

// The fifteen parameters for a started module from the session (CurPrgId as parameter 5), one
// list entry per parameter exactly as the module reads it back. Empty values stay their own
// entry, so the ones after them keep their places.
QStringList ModuleParameters(const QString& param11, const QString& param12);

} // namespace kx
