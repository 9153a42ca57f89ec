#pragma once
// The message table MSG on the framework connection: what ShowMsg shows for a message code.
#include "framework/core/msg_dialog.h"

#include <optional>

namespace kx {

// The row of MSG for code, or nullopt when the table has none. Database errors (no xDB, a
// broken connection) reach the caller, and through ShowMsg its caller: no dialog is shown.
std::optional<MessageRow> LookupMessage(const QString& code);

// Makes LookupMessage ShowMsg's message lookup; the start-up calls it.
void InstallMessageLookup();

} // namespace kx
