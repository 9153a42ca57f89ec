/*
 * Answers each check with a default result: NotApplicable and an empty reason.
 */
#include "platform/os/code_signature.h"

namespace kx::os {

CodeSignatureResult VerifyCodeSignature(const std::wstring&) { return {}; }

} // namespace kx::os
