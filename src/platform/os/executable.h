#pragma once
// Where the running program lives.
#include <filesystem>

namespace kx::os {

// Full path of the running executable file.
std::filesystem::path ExecutablePath();

} // namespace kx::os
