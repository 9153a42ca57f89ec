/*
 * Looks up a setting in the environment, then in the settings file, and takes the first value that
 * is not empty.
 */
#include "framework/core/framework_settings.h"

#include "framework/core/session.h"

#include <QFileInfo>
#include <QSettings>

namespace kx {

QString FrameworkSetting(const char* envName, const QString& iniKey, const QString& fallback)
{
    const QString fromEnvironment = qEnvironmentVariable(envName);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString file = ExeDir + u'/' + QString::fromLatin1(kFrameworkSettingsFile);
    // Without the ExeDir test an empty folder would make the path point to the file system's root.
    if (!ExeDir.isEmpty() && QFileInfo::exists(file)) {
        const QSettings ini(file, QSettings::IniFormat);
        const QString value = ini.value(iniKey).toString();
        if (!value.isEmpty())
            return value;
    }
    return fallback;
}

} // namespace kx
