#pragma once
// The user's temporary folder.
#include <string>

namespace kx::os {

// The temporary folder as the system reports it, with its trailing separator
// (Windows: GetTempPathW; POSIX: $TMPDIR or "/tmp/"). Empty when the system gives nothing.
std::wstring SystemTempPath();

} // namespace kx::os
