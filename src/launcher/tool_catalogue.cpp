/*
 * Builds the table that turns a button's Tag into folder and executable names. The positions must
 * match the Tags set by the main window: btAD7 has Tag 4, hence AnyDesk7.
 */
#include "launcher/tool_catalogue.h"

namespace kx {

TRAppTable MakeRApps()
{
    TRAppTable t;
    t[1] = {QStringLiteral("AnyDesk6"), QStringLiteral("AnyDesk6.exe")};
    t[2] = {QStringLiteral("AwerayRemote2"), QStringLiteral("AwerayRemote2.exe")};
    t[3] = {QStringLiteral("AnyDesk3"), QStringLiteral("AnyDesk3.exe")};
    t[4] = {QStringLiteral("AnyDesk7"), QStringLiteral("AnyDesk7.exe")};
    t[5] = {QStringLiteral("TeamViewer15"), QStringLiteral("TeamViewer15.exe")};
    t[6] = {QStringLiteral("TeamViewer11"), QStringLiteral("TeamViewer11.exe")};
    return t;
}

} // namespace kx
