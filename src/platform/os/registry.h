#pragma once
// Reading one text value of the system registry.
//
// POSIX has no registry. There the same question is answered from an INI-style file named by
// the environment variable KX_REGISTRY_FILE, else $XDG_CONFIG_HOME/kx/registry.ini
// (~/.config/kx/registry.ini). Sections are full key paths, values are name=value lines:
//
//   [HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion]
//   ProgramFilesDir=/opt
//
// Section and value names compare case-insensitively, as the registry does.
#include <optional>
#include <string>

namespace kx::os {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The text value, or nullopt when the key cannot be opened or the value is missing.
std::optional<std::wstring> ReadRegistryString(RegistryRoot root, const std::wstring& key,
                                               const std::wstring& valueName);

} // namespace kx::os
