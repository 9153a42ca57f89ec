#pragma once
// Handing a mail to the desktop's mail system: Simple MAPI, or automation of the running
// Outlook. Only Windows has them; elsewhere every call says they are not available.
#include <string>
#include <vector>

namespace kx::os {

struct DesktopMail {
    std::vector<std::wstring> to, cc, bcc;
    std::vector<std::wstring> attachments; // paths
    std::wstring body, subject;
    std::wstring senderName, senderAddress;
    bool sendDirect = false; // no compose window
    int bodyFormat = 0; // 1 HTML (automation only)
};

// Whether this system offers Simple MAPI and mail automation at all.
bool DesktopMailAvailable();

// Simple MAPI's MAPISendMail: 0 sent, -1 when the library cannot be loaded, 1 when it has no
// MAPISendMail, else the result code of the call.
int SendSimpleMapiMail(const DesktopMail& mail, void* parentWindow);

enum class AutomationResult { Sent, NotRunning, Failed };
// Sends through the running Outlook; on Failed, error holds the automation's message.
AutomationResult SendOutlookMail(const DesktopMail& mail, std::wstring& error);

} // namespace kx::os
