#pragma once
// Paths handed from the launcher's texts to the OS layer.
#include <QString>
#include <filesystem>

namespace kx {

inline std::filesystem::path NativePath(const QString& path) { return std::filesystem::path(path.toStdWString()); }

} // namespace kx
