#pragma once
// The tool folder: the parent of one sub-folder per remote-support tool.
//
// Windows: the drive of "Program Files" (registry value ProgramFilesDir) + "\KX\KXRemote",
// for example C:\\KX\KXRemote (the doubled backslash is kept; the file system reads it as one).
// POSIX: <ProgramFilesDir stand-in, see platform/os/registry.h, default /opt>/KX/KXRemote, a
// per-machine folder. Either way the folder must pass a write test, else the per-user fallback
// is used: Windows <temp>\KXRemote, POSIX $XDG_DATA_HOME/KXRemote (~/.local/share/KXRemote;
// the shared /tmp is no place for programs that will be run).
#include <QString>

namespace kx {

// The Windows candidate from the registry value (may be empty) and the temporary folder.
QString WindowsToolFolderCandidate(const QString& programFilesDir, const QString& tempPath);

// The folder of an executable's full name, without a trailing backslash (D:\KXRemote.exe -> D:).
QString ExeFolderOf(const QString& exeFullName);

// Whether a file "test.txt" can be created and deleted in folder (it never stays behind).
bool CanWriteFolder(const QString& folder);

// Creates the candidate when missing and checks it can be written with a file "test.txt",
// which never stays behind. Returns the candidate when it works, else the fallback (created
// when possible, used either way).
QString ChooseToolFolder(const QString& candidate, const QString& fallback);

} // namespace kx
