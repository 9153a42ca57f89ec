/*
 * Makes the fax routes fail in the way each caller expects: the availability query, creating,
 * connecting, opening and poking return false, and disconnecting or closing does nothing. Submit
 * throws, because it returns void and has no other way to report failure.
 */
#include "platform/os/fax_service.h"

namespace kx::os {

bool SystemFaxAvailable() { return false; }

FaxServiceSession::~FaxServiceSession() = default;
bool FaxServiceSession::Create() { return false; }
bool FaxServiceSession::Connect(const std::wstring&) { return false; }
void FaxServiceSession::Submit(const std::wstring&, const std::wstring&, const std::wstring&,
                               const std::vector<std::wstring>&)
{
    throw std::runtime_error("the fax service is not available on this system");
}
void FaxServiceSession::Disconnect() { }

DdeTextConversation::~DdeTextConversation() = default;
bool DdeTextConversation::Open(const std::wstring&, const std::wstring&) { return false; }
bool DdeTextConversation::Poke(const std::wstring&, const std::wstring&) { return false; }
void DdeTextConversation::Close() { }

} // namespace kx::os
