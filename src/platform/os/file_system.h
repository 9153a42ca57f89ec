#pragma once
// File and folder operations, reporting failure by return value; nothing here throws.
#include <filesystem>

namespace kx::os {

// Creates the folder with all missing parents. True when it exists afterwards.
bool CreateDirectories(const std::filesystem::path& dir);

// Deletes the folder with everything inside. True when it no longer exists afterwards.
bool RemoveDirectoryTree(const std::filesystem::path& dir);

// Removes the folder only when it is empty. True when it was removed.
bool RemoveEmptyDirectory(const std::filesystem::path& dir);

// Copies one file; an existing target is replaced only when overwrite is true.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);

} // namespace kx::os

namespace kx::os {

// Lets the owner, group and others run the file (POSIX execute bits; nothing on Windows).
bool MakeExecutable(const std::filesystem::path& file);

} // namespace kx::os
