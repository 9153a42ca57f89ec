#pragma once
// The INI-style stand-in for the registry on systems without one (see registry.h).
#include <istream>
#include <optional>
#include <string>

namespace kx::os {

// Looks up valueName in section fullKey ("HKEY_LOCAL_MACHINE\\Software\\..."), both compared
// case-insensitively. Lines are UTF-8; blank lines and lines starting with ';' or '#' are skipped.
std::optional<std::wstring> LookupRegistryFile(std::istream& in, const std::wstring& fullKey,
                                               const std::wstring& valueName);

} // namespace kx::os
