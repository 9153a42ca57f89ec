#pragma once
// The platform's own check of a downloaded executable's code signature.
#include <string>

namespace kx::os {

enum class CodeSignatureState { Valid, Invalid, NotApplicable };

struct CodeSignatureResult {
    CodeSignatureState state = CodeSignatureState::NotApplicable;
    std::string reason;
};

// Whether a file of this name is code the platform signs (.exe, .dll, .msi, .sys).
bool IsSignableCode(const std::wstring& name);

// Windows: Authenticode (WinVerifyTrust) of the file, whatever its name (a download is checked
// under its temporary name). POSIX has no such check: always NotApplicable.
CodeSignatureResult VerifyCodeSignature(const std::wstring& file);

} // namespace kx::os
