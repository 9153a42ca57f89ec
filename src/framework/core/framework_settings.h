#pragma once
// Settings of the framework that a site may change without a new build (the vendor's fax number
// of the error report): an environment variable first, then "KXFramework.ini" next to the
// executable, then the built-in value.
#include <QString>

namespace kx {

inline constexpr char kFrameworkSettingsFile[] = "KXFramework.ini";

// The value of environment variable envName when set, else iniKey ("Group/Key") of the settings
// file in ExeDir, else fallback.
QString FrameworkSetting(const char* envName, const QString& iniKey, const QString& fallback);

} // namespace kx
