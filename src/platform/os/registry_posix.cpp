/*
 * Answers registry reads from an INI file chosen by environment variables, joining root and key
 * into one section name for LookupRegistryFile. The file is opened again on each call, and no path
 * or an unreadable file counts as an absent value.
 */
#include "platform/os/registry.h"

#include "platform/os/registry_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kx::os {

namespace {

std::filesystem::path RegistryFile()
{
    // An empty variable counts as unset. The first one set decides, even if its file does not
    // exist.
    if (const char* file = std::getenv("KX_REGISTRY_FILE"); file && *file)
        return file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "kx" / "registry.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "kx" / "registry.ini";
    return {};
}

std::wstring RootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
}

} // namespace

std::optional<std::wstring> ReadRegistryString(RegistryRoot root, const std::wstring& key,
                                               const std::wstring& valueName)
{
    const auto file = RegistryFile();
    if (file.empty())
        return std::nullopt;
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    return LookupRegistryFile(in, RootName(root) + L"\\" + key, valueName);
}

} // namespace kx::os
