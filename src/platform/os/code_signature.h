#pragma once
// The platform's own check of a downloaded executable's code signature.
#include <string>

namespace kx::os {

enum class CodeSignatureState { Valid, Invalid, NotApplicable };

struct CodeSignatureResult {
    CodeSignatureState state = CodeSignatureState::NotApplicable;
    std::string reason;
};

// Windows: Authenticode (WinVerifyTrust) for executables and libraries (.exe, .dll, .msi, .sys);
// other files are NotApplicable. POSIX has no such check: always NotApplicable.
CodeSignatureResult VerifyCodeSignature(const std::wstring& file);

} // namespace kx::os
