// A child program for the start tests: writes each argument it got (UTF-8, one per line) to the
// file named by its first argument, then ends. With "--wait" as the second argument it stays
// until it is ended, so a test can watch it run.
#include <windows.h>

#include <fstream>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    if (argc > 2 && std::wstring(argv[2]) == L"--wait") {
        Sleep(60000);
        return 0;
    }
    const std::wstring part = std::wstring(argv[1]) + L".part";
    {
        std::ofstream out(part.c_str(), std::ios::binary);
        for (int i = 2; i < argc; ++i)
            out << "[" << Utf8(argv[i]) << "]\n";
    }
    // Renamed when complete, so the waiting test never reads half a file.
    return MoveFileExW(part.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
