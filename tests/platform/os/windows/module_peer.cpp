// Another module's main window for the copy-data tests: a top-level window with the caption
// given as the first argument. The first module text it is handed goes (UTF-8) to the file named
// by the second argument, and the program ends. With "--hang" as the third argument it stops
// answering messages after the window exists, like a hung module.
#include "platform/os/module_window.h"

#include <windows.h>

#include <fstream>
#include <string>

namespace {

std::wstring g_outFile;

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        MSG msg{hwnd, message, wParam, lParam, 0, {}};
        if (const auto data = kx::os::ReadModuleCopyData(&msg)) {
            const int n = WideCharToMultiByte(CP_UTF8, 0, data->text.c_str(),
                                              static_cast<int>(data->text.size()), nullptr, 0, nullptr,
                                              nullptr);
            std::string text(n, '\0');
            WideCharToMultiByte(CP_UTF8, 0, data->text.c_str(), static_cast<int>(data->text.size()),
                                text.data(), n, nullptr, nullptr);
            const std::wstring part = g_outFile + L".part";
            std::ofstream(part.c_str(), std::ios::binary) << text;
            MoveFileExW(part.c_str(), g_outFile.c_str(), MOVEFILE_REPLACE_EXISTING);
            PostQuitMessage(0);
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_TIMER) {
        PostQuitMessage(1); // nobody came
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    g_outFile = argv[2];
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KXModulePeer";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, argv[1], WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return 3;
    if (argc > 3 && std::wstring(argv[3]) == L"--hang") {
        Sleep(60000);
        return 0;
    }
    SetTimer(hwnd, 1, 120000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(hwnd);
    return static_cast<int>(msg.wParam);
}
