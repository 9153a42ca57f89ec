/*
 * Turns an unset or empty environment variable into nullopt, otherwise returns its text.
 */
#include "demo_module/app/demo_program_folder.h"

namespace kx {

std::optional<QString> DemoProgramFolder()
{
    const QString folder = qEnvironmentVariable("KXDEMO_FOLDER");
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace kx
