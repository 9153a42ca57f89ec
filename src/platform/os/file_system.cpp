/*
 * Wraps std::filesystem calls in their error_code forms and turns the outcome into a bool.
 * Creating folders and deleting a tree are judged by what is on disk afterwards, so creating an
 * existing folder and deleting a missing one both succeed.
 */
#include "platform/os/file_system.h"

#include <system_error>

namespace fs = std::filesystem;

namespace kx::os {

bool CreateDirectories(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

bool RemoveDirectoryTree(const fs::path& dir)
{
    std::error_code ec;
    fs::remove_all(dir, ec);
    return !fs::exists(dir, ec) && !ec;
}

bool RemoveEmptyDirectory(const fs::path& dir)
{
    std::error_code ec;
    // A missing folder or a plain file also ends here with false.
    if (!fs::is_directory(dir, ec) || !fs::is_empty(dir, ec))
        return false;
    return fs::remove(dir, ec);
}

bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite)
{
    std::error_code ec;
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(from, to, options, ec) && !ec;
}

} // namespace kx::os

namespace kx::os {

bool MakeExecutable(const fs::path& file)
{
    std::error_code ec;
    // The add option keeps the bits already set: mode 0644 becomes 0755.
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    return !ec;
}

} // namespace kx::os
