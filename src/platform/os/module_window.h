#pragma once
// Another framework module's main window: found by its caption, brought to the front and handed
// a text. Windows: the window functions and WM_COPYDATA; POSIX: every module main window listens
// on a local socket named from its caption (module_socket.h).
#include <cstdint>
#include <optional>
#include <string>

namespace kx::os {

// The copy-data identifier of the text a module is handed: program id + ";" + data.
inline constexpr unsigned long ModuleCopyDataId = 1126;

struct ModuleWindow {
    std::uintptr_t handle = 0; // Windows: the window handle
    long long processId = 0; // the process showing the window; 0 when it did not say in time
    std::string socketPath; // POSIX: where the window's module listens
};

// The top-level window whose caption is exactly caption. POSIX: a module listens for it; a
// socket left behind by a module that ended without closing it is removed. Throws
// std::runtime_error when the folder of the sockets is not private to the user.
std::optional<ModuleWindow> FindModuleWindow(const std::wstring& caption);

// Brings a module that already runs to the front. Windows: restores the window's owner when it
// is minimised and brings the owner's last active pop-up to the top and the foreground; a window
// without owner (our modules have no hidden application window) stands for itself. POSIX: asks
// the module to do so. False when the module could not be reached.
bool ShowModuleWindow(const ModuleWindow& window);

// Brings the window itself to the top and makes it the foreground window (POSIX: asks the
// module to do so).
bool RaiseModuleWindow(const ModuleWindow& window);

// Hands the window the text and waits until it has been handled, at most timeoutMs (a hung
// module must not hang the one that starts it). False when it was not handled.
bool SendModuleText(const ModuleWindow& window, const std::wstring& text, int timeoutMs);

// Drops the keyboard and mouse input waiting in this thread's queue, so keys and clicks given
// while another module starts do not reach this one. POSIX: the toolkit owns the queue; nothing.
void DiscardPendingInput();

// A copy-data message with ModuleCopyDataId that arrived at one of our windows.
struct ModuleCopyData {
    std::uintptr_t window = 0;
    std::wstring text;
};

// Windows: reads nativeMessage (a MSG) when it is such a copy-data message. POSIX: nullopt.
std::optional<ModuleCopyData> ReadModuleCopyData(const void* nativeMessage);

} // namespace kx::os
