/*
 * Chooses the database path; when the variable is empty, ExeDir must already be set.
 */
#include "demo_module/app/demo_database_file.h"

#include "framework/core/session.h"

namespace kx {

QString DemoDatabaseFile()
{
    const QString configured = qEnvironmentVariable("KXDEMO_DATABASE");
    return configured.isEmpty() ? ExeDir + QStringLiteral("/KXDemo.db") : configured;
}

} // namespace kx
