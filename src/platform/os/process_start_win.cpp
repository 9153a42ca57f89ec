/*
 * Starts programs in three ways: through the shell, directly with CreateProcessW, and elevated
 * through the shell's "runas". Only the direct start builds a command line itself, so it alone
 * quotes its arguments; the shell starts pass the parameter text on unchanged. The plain starts
 * report failure by false, the elevated one by an exception.
 */
#include "platform/os/process_start.h"

#include <windows.h>
#include <shellapi.h>

#include <system_error>

namespace kx::os {

namespace {

std::wstring Quoted(const std::wstring& arg)
{
    // An empty argument must still be quoted, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    // Backslashes are literal except before a quote: there each one is doubled and the quote
    // escaped, and a run at the end is doubled so it cannot escape the closing quote.
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
        } else {
            // The run itself is already in out, so adding slashes + 1 doubles it and escapes the
            // quote: a\"b becomes "a\\\"b".
            if (c == L'"')
                out.append(slashes + 1, L'\\');
            slashes = 0;
        }
        out += c;
    }
    out.append(slashes, L'\\');
    return out + L"\"";
}

} // namespace

bool ShellOpen(const std::wstring& target)
{
    const auto rc = reinterpret_cast<INT_PTR>(
        ShellExecuteW(GetActiveWindow(), L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success, not a real handle.
    return rc > 32;
}

bool ShellOpenProgram(const std::wstring& file, const std::wstring& parameters)
{
    const auto rc = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", file.c_str(),
                                                            parameters.empty() ? nullptr : parameters.c_str(),
                                                            nullptr, SW_SHOWNORMAL));
    return rc > 32;
}

bool StartProcess(const std::wstring& executable, const std::vector<std::wstring>& arguments)
{
    std::wstring commandLine = Quoted(executable);
    for (const auto& a : arguments)
        commandLine += L" " + Quoted(a);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // The explicit program path decides what runs. CreateProcessW may write into the command line,
    // so it needs a modifiable buffer.
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return false;
    // Closing the handles does not end the process; keeping them would leak them.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

void StartElevated(const std::wstring& file, const std::wstring& parameters, ElevationRefused)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // NO_UI leaves the error message to the caller, and NOASYNC finishes the launch work before
    // the call returns.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = GetActiveWindow();
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}

} // namespace kx::os
