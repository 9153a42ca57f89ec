/*
 * Refuses both mail routes: Simple MAPI with the code for a library that cannot be loaded,
 * automation with NotRunning and a message in error.
 */
#include "platform/os/mail_client.h"

namespace kx::os {

bool DesktopMailAvailable() { return false; }

int SendSimpleMapiMail(const DesktopMail&, void*) { return -1; }

AutomationResult SendOutlookMail(const DesktopMail&, std::wstring& error)
{
    error = L"mail automation is not available on this system";
    return AutomationResult::NotRunning;
}

} // namespace kx::os
