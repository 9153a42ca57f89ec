#pragma once
// Paths between Qt's texts and the Qt-free OS layer, which takes std::filesystem paths.
#include <QString>

#include <filesystem>

namespace kx {

inline std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(path.toStdWString());
}

inline QString FromNativePath(const std::filesystem::path& path)
{
    return QString::fromStdWString(path.wstring());
}

} // namespace kx
