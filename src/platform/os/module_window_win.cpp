/*
 * Reaches another module's main window through its window handle. FindModuleWindow supplies the
 * handle that the show, raise and send functions use later; the first two test it again, as the
 * window may have closed in between. The receiving side passes its native messages to
 * ReadModuleCopyData, which accepts only those carrying the identifier that SendModuleText sets.
 */
#include "platform/os/module_window.h"

#include <windows.h>

namespace kx::os {

namespace {

HWND Hwnd(const ModuleWindow& window) { return reinterpret_cast<HWND>(window.handle); }

void ToFront(HWND hwnd)
{
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
}

} // namespace

std::optional<ModuleWindow> FindModuleWindow(const std::wstring& caption)
{
    HWND hwnd = FindWindowW(nullptr, caption.c_str());
    if (!hwnd)
        return std::nullopt;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return ModuleWindow{reinterpret_cast<std::uintptr_t>(hwnd), static_cast<long long>(pid), {}};
}

bool ShowModuleWindow(const ModuleWindow& window)
{
    HWND hwnd = Hwnd(window);
    if (!IsWindow(hwnd))
        return false;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (!owner)
        owner = hwnd;
    if (IsIconic(owner))
        ShowWindow(owner, SW_RESTORE);
    // With a dialog open this is the dialog, so the user lands where input is accepted; without
    // pop-ups it is the owner itself.
    ToFront(GetLastActivePopup(owner));
    return true;
}

bool RaiseModuleWindow(const ModuleWindow& window)
{
    HWND hwnd = Hwnd(window);
    if (!IsWindow(hwnd))
        return false;
    ToFront(hwnd);
    return true;
}

bool SendModuleText(const ModuleWindow& window, const std::wstring& text, int timeoutMs)
{
    COPYDATASTRUCT data{};
    data.dwData = ModuleCopyDataId;
    // The size is in bytes and includes the closing zero: "ab" takes 6.
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    DWORD_PTR result = 0;
    // The receiver's own answer in result is not used; only a failed or timed-out send gives
    // false.
    return SendMessageTimeoutW(Hwnd(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, static_cast<UINT>(timeoutMs), &result)
        != 0;
}

void DiscardPendingInput()
{
    MSG msg;
    // Two key and mouse ranges are drained, so paint, timer and other messages stay in the queue.
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

std::optional<ModuleCopyData> ReadModuleCopyData(const void* nativeMessage)
{
    const auto* msg = static_cast<const MSG*>(nativeMessage);
    if (!msg || msg->message != WM_COPYDATA)
        return std::nullopt;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(msg->lParam);
    if (!data || data->dwData != ModuleCopyDataId || (data->cbData && !data->lpData))
        return std::nullopt;
    // The size comes from the sender: read no further than it, and stop at the first zero.
    const auto* chars = static_cast<const wchar_t*>(data->lpData);
    // The division drops an odd last byte, and a size of 0 gives an empty text.
    std::wstring text(chars, chars + data->cbData / sizeof(wchar_t));
    if (const auto zero = text.find(L'\0'); zero != std::wstring::npos)
        text.resize(zero);
    return ModuleCopyData{reinterpret_cast<std::uintptr_t>(msg->hwnd), std::move(text)};
}

} // namespace kx::os
