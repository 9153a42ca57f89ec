#pragma once
// Starting other programs: the shell's "open", the elevated start and the plain start.
// None of them waits for the started program.
#include <functional>
#include <string>
#include <vector>

namespace kx::os {

// Asks the shell to open a folder, a document or an address with its default handler
// (Windows: ShellExecuteW "open"; POSIX: xdg-open). True when the request could be handed over.
bool ShellOpen(const std::wstring& target);

// Starts a program file with a parameter text through the shell's "open" (Windows) or directly
// (POSIX, the parameter text is one argument). True when it could be started.
bool ShellOpenProgram(const std::wstring& file, const std::wstring& parameters);

// Starts the executable as one argument (so blanks in its path cannot change what runs), with
// the given arguments and the normal show state. True when the process was created.
bool StartProcess(const std::wstring& executable, const std::vector<std::wstring>& arguments = {});

// Reports a refused or failed elevation that is only known after the start call returned.
using ElevationRefused = std::function<void(const std::string& message)>;

// Starts a program elevated. Windows: ShellExecuteExW verb "runas"; throws std::system_error
// with the system's message when it fails or the user refuses. POSIX: pkexec; throws when
// pkexec cannot be started; a refusal (pkexec exit 126/127) or a program that cannot be run
// arrives later through onRefused (a UTF-8 text), called on a worker thread.
void StartElevated(const std::wstring& file, const std::wstring& parameters, ElevationRefused onRefused);

} // namespace kx::os
