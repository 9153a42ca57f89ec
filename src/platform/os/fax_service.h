#pragma once
// The system's fax routes: the fax service through its automation objects, and a desktop fax
// program's DDE server. Only Windows has them; elsewhere creating or opening fails.
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::os {

bool SystemFaxAvailable();

// One connection to the fax service for a run of recipients.
class FaxServiceSession {
public:
    FaxServiceSession() = default;
    ~FaxServiceSession();
    FaxServiceSession(const FaxServiceSession&) = delete;
    FaxServiceSession& operator=(const FaxServiceSession&) = delete;

    // False when the service's server object cannot be made (the service is not installed).
    bool Create();
    // Connects to a server ("." the local machine); false on failure.
    bool Connect(const std::wstring& serverName);
    // Submits one document named documentName with one recipient and its page files; throws
    // std::runtime_error with the service's message on failure.
    void Submit(const std::wstring& documentName, const std::wstring& number, const std::wstring& name,
                const std::vector<std::wstring>& bodies);
    void Disconnect();

private:
    void* server_ = nullptr; // the server's automation object
    bool connected_ = false;
};

// A DDE client conversation that pokes plain text.
class DdeTextConversation {
public:
    DdeTextConversation() = default;
    ~DdeTextConversation();
    DdeTextConversation(const DdeTextConversation&) = delete;
    DdeTextConversation& operator=(const DdeTextConversation&) = delete;

    bool Open(const std::wstring& service, const std::wstring& topic);
    // Pokes text (converted to the system's ANSI code page, NUL-terminated) to item.
    bool Poke(const std::wstring& item, const std::wstring& text);
    void Close();

private:
    unsigned long instance_ = 0;
    void* conversation_ = nullptr;
};

} // namespace kx::os
