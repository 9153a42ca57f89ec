/*
 * Runs WinVerifyTrust on the file by its path, with no user interface and no revocation check, and
 * maps the status to Valid, or to Invalid with the system's message for that status.
 */
#include "platform/os/code_signature.h"

#include <windows.h>
#include <softpub.h>
#include <wintrust.h>

#include <system_error>

namespace kx::os {

CodeSignatureResult VerifyCodeSignature(const std::wstring& file)
{
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The verify call leaves state data open, so a second call with the same data and action
    // releases it; status keeps the first call's answer.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status == ERROR_SUCCESS)
        return {CodeSignatureState::Valid, {}};
    return {CodeSignatureState::Invalid, std::system_category().message(status)};
}

} // namespace kx::os
