// The Windows halves of the OS layer, run for real (under Wine on the build machine). Where
// Wine offers no such service the case says so and checks the error path instead.
#include "platform/os/code_signature.h"
#include "platform/os/debugger.h"
#include "platform/os/executable.h"
#include "platform/os/fax_service.h"
#include "platform/os/input_method.h"
#include "platform/os/keyboard.h"
#include "platform/os/module_window.h"
#include "platform/os/os_version.h"
#include "platform/os/process_alive.h"
#include "platform/os/process_start.h"
#include "platform/os/registry.h"
#include "platform/os/session_info.h"
#include "platform/os/temp_dir.h"
#include "tests/platform/os/windows/win_check.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using namespace kx::os;

namespace {

// Lies under the current user, where writing needs no administrator rights. The registry case
// deletes the whole key at its end, together with the value put there before the run.
const wchar_t* const TestKey = L"Software\\KXWineTest";

// The helper programs must lie in the same folder as this test program.
fs::path HelperExe(const wchar_t* name) { return ExecutablePath().parent_path() / name; }

// A fresh folder of this run below the system's temporary folder.
fs::path WorkDir()
{
    // Made on the first call and kept for the run, so the cases share one folder. The process id
    // in the name keeps two runs at the same time apart.
    static const fs::path dir = [] {
        fs::path d = fs::path(SystemTempPath())
            / (L"kx_os_windows_" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The file's text once it exists, waiting at most timeoutMs.
std::optional<std::string> WaitForFile(const fs::path& file, int timeoutMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        // Existing is taken as complete. That holds because the helpers write to a .part file and
        // rename it when done; a writer that fills the file in place could be read halfway.
        if (fs::exists(file)) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. The length is passed explicitly, so no terminating zero is
    // counted or written, and an empty text gives 0 and an empty result.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// A started helper, ended and waited for when the case ends.
struct Child {
    // Holds usable handles only when started is true.
    PROCESS_INFORMATION pi{};
    bool started = false;
    Child(const fs::path& exe, const std::wstring& args)
    {
        // The quoted program path comes first because the child reads it as argument zero. The
        // arguments follow unchanged, so callers quote those with blanks themselves. The line is a
        // local string because CreateProcessW may write into the buffer it is given.
        std::wstring line = L"\"" + exe.wstring() + L"\" " + args;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                                 &pi);
    }
    ~Child()
    {
        if (!started)
            return;
        // A wait of zero only asks whether the child still runs; one that has ended by itself
        // keeps its own exit code.
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(pi.hProcess, 9);
        // TerminateProcess returns before the process is gone. Waiting here lets a case check
        // right after the scope that the child has ended, and the handle must stay open until
        // then.
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
};

// The size is in bytes and is stored as given, so a caller can leave out a text's terminating zero
// on purpose.
void SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD bytes)
{
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes);
}

std::wstring Read(RegistryRoot root, const std::wstring& key, const std::wstring& name)
{
    return ReadRegistryString(root, key, name).value_or(L"<none>");
}

} // namespace

KX_TEST(registryReadsWhatWasWritten)
{
    HKEY key = nullptr;
    KX_CHECK(RegCreateKeyExW(HKEY_CURRENT_USER, TestKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)
             == ERROR_SUCCESS);
    const std::wstring text = L"連線 C:\\KX";
    // The registry counts bytes and the zero belongs to the text: 8 characters and the zero make
    // 18 bytes.
    SetValue(key, L"Text", REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    SetValue(key, L"Expand", REG_EXPAND_SZ, L"%TEMP%\\kx", 22);
    // Six bytes are stored, the letters a, b and c. The reader must go by the stored size, as no
    // zero marks the end.
    SetValue(key, L"Unterminated", REG_SZ, L"abcdef", 3 * sizeof(wchar_t)); // stored without its zero
    SetValue(key, L"Empty", REG_SZ, L"", sizeof(wchar_t));
    const DWORD number = 7;
    SetValue(key, L"Number", REG_DWORD, &number, sizeof(number));
    RegCloseKey(key);

    struct {
        const wchar_t* name;
        std::wstring expected;
    } const rows[] = {
        {L"Text", text},
        {L"expand", L"%TEMP%\\kx"}, // names compare case-insensitively, no expansion
        {L"Unterminated", L"abc"},
        {L"Empty", L""},
        {L"Number", L"<none>"}, // not a text
        {L"Missing", L"<none>"},
    };
    for (const auto& row : rows)
        KX_CHECK(Read(RegistryRoot::CurrentUser, TestKey, row.name) == row.expected);
    KX_CHECK(Read(RegistryRoot::LocalMachine, TestKey, L"Text") == L"<none>"); // other root
    KX_CHECK(Read(RegistryRoot::CurrentUser, L"Software\\KXWineTest\\NoSuchKey", L"Text") == L"<none>");

    // Written before the run by the system's reg tool.
    KX_CHECK(Read(RegistryRoot::CurrentUser, TestKey, L"FromRegTool") == L"written by reg add");
    const std::wstring programFiles = Read(
        RegistryRoot::LocalMachine, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir");
    KX_NOTE("ProgramFilesDir = %s", Utf8(programFiles).c_str());
    KX_CHECK(programFiles.size() > 3 && programFiles.substr(1, 2) == L":\\");
    RegDeleteTreeW(HKEY_CURRENT_USER, TestKey);
}

KX_TEST(temporaryFolder)
{
    const std::wstring temp = SystemTempPath();
    KX_NOTE("temporary folder %s", Utf8(temp).c_str());
    KX_CHECK(!temp.empty() && temp.back() == L'\\');
    KX_CHECK(fs::is_directory(temp));
    // The folder follows TMP, as the system's own lookup does.
    const fs::path mine = WorkDir() / L"臨時";
    fs::create_directories(mine);
    wchar_t old[MAX_PATH + 1] = {};
    // A result of 0 means there was no value to keep. Below, a null pointer then removes the
    // variable instead of setting it to an empty text.
    const DWORD had = GetEnvironmentVariableW(L"TMP", old, MAX_PATH + 1);
    SetEnvironmentVariableW(L"TMP", mine.c_str());
    KX_CHECK(SystemTempPath() == mine.wstring() + L"\\");
    SetEnvironmentVariableW(L"TMP", had ? old : nullptr);
    // Proves that the old value is back, since later cases and the helpers they start use the same
    // environment.
    KX_CHECK(SystemTempPath() == temp);
}

KX_TEST(plainStartPassesEveryArgumentWhole)
{
    // The program's own path has blanks: it is one argument and cannot change what runs.
    const fs::path dir = WorkDir() / L"with blanks";
    fs::create_directories(dir);
    const fs::path exe = dir / L"child args.exe";
    // The copy gives the helper a path with blanks in both the folder and the file name.
    fs::copy_file(HelperExe(L"kx_child_args.exe"), exe, fs::copy_options::overwrite_existing);
    const fs::path out = WorkDir() / L"start.txt";
    KX_CHECK(StartProcess(exe.wstring(),
                          {out.wstring(), L"plain", L"with blank", L"trailing\\", L"quote\"inside",
                           L"back\\\\\"slash", L"", L"客戶", L"C:\\Program Files\\KX\\", L"next"}));
    const auto got = WaitForFile(out);
    KX_CHECK(got.has_value());
    // The first argument is missing from the expected text because the helper uses it as the name
    // of its output file. The empty argument must still arrive, as a pair of brackets with nothing
    // between them.
    KX_CHECK(got.value_or("")
             == "[plain]\n[with blank]\n[trailing\\]\n[quote\"inside]\n[back\\\\\"slash]\n[]\n"
                "[\xE5\xAE\xA2\xE6\x88\xB6]\n[C:\\Program Files\\KX\\]\n[next]\n");
    KX_CHECK(!StartProcess((WorkDir() / L"missing.exe").wstring(), {}));
}

KX_TEST(shellVerbs)
{
    const fs::path out = WorkDir() / L"shell.txt";
    // Here the arguments are one ready command line, quoted by the caller, and not a list as for
    // StartProcess.
    KX_CHECK(ShellOpenProgram(HelperExe(L"kx_child_args.exe").wstring(),
                              L"\"" + out.wstring() + L"\" one \"two three\""));
    KX_CHECK(WaitForFile(out).value_or("") == "[one]\n[two three]\n");
    KX_CHECK(!ShellOpen((WorkDir() / L"no such document.kxnone").wstring()));
    KX_CHECK(!ShellOpenProgram((WorkDir() / L"missing.exe").wstring(), L""));

    // "runas": Wine has no elevation; it either starts the program or says why it cannot.
    const fs::path elevated = WorkDir() / L"elevated.txt";
    // Both outcomes pass, but each is checked: a start must deliver its argument, and a refusal
    // must carry a real error code.
    try {
        StartElevated(HelperExe(L"kx_child_args.exe").wstring(), L"\"" + elevated.wstring() + L"\" up", {});
        KX_NOTE("runas started the program");
        KX_CHECK(WaitForFile(elevated).value_or("") == "[up]\n");
    } catch (const std::system_error& e) {
        KX_NOTE("runas refused: %s", e.what());
        KX_CHECK(e.code().value() != 0);
    }
    // A missing program has to be reported by an exception on any system, so here returning
    // normally is a failure.
    bool threw = false;
    try {
        StartElevated((WorkDir() / L"missing.exe").wstring(), L"", {});
    } catch (const std::system_error& e) {
        threw = e.code().value() != 0;
    }
    KX_CHECK(threw);
}

KX_TEST(processAliveFollowsARealChild)
{
    KX_CHECK(ProcessAlive(GetCurrentProcessId()));
    DWORD pid = 0;
    {
        // The helper looks for --wait in second place, so a first argument has to be there; in
        // this mode it writes no file. It would sleep for a minute, but the end of the block stops
        // it.
        Child child(HelperExe(L"kx_child_args.exe"), L"unused --wait");
        KX_CHECK(child.started);
        // Copied out because the child object is gone when the id is checked again.
        pid = child.pi.dwProcessId;
        KX_CHECK(ProcessAlive(pid));
    }
    KX_CHECK(!ProcessAlive(pid));
    KX_CHECK(!ProcessAlive(0));
    KX_CHECK(!ProcessAlive(-1));
}

namespace {

// The peer's window, once it has made it (up to 30 s on a busy machine).
std::optional<ModuleWindow> WaitForModuleWindow(const std::wstring& caption)
{
    std::optional<ModuleWindow> window;
    // A started process needs time to make its window, so the search is repeated: 600 rounds of 50
    // ms are 30 seconds, plus the time of the searches.
    for (int i = 0; i < 600 && !window; ++i) {
        window = FindModuleWindow(caption);
        if (!window)
            Sleep(50);
    }
    return window;
}

} // namespace

KX_TEST(moduleWindowFoundAndHandedText)
{
    // The process id keeps the caption apart from windows of another run, which the search could
    // otherwise find. As the caption has blanks, it is quoted on the peer's command line.
    const std::wstring caption = L"KX 模組 " + std::to_wstring(GetCurrentProcessId());
    const fs::path out = WorkDir() / L"copydata.txt";
    KX_CHECK(!FindModuleWindow(caption).has_value());
    Child peer(HelperExe(L"kx_module_peer.exe"), L"\"" + caption + L"\" \"" + out.wstring() + L"\"");
    KX_CHECK(peer.started);
    const std::optional<ModuleWindow> window = WaitForModuleWindow(caption);
    KX_CHECK(window.has_value());
    // The checks below read through the optional, which is not allowed when it is empty.
    if (!window)
        return;
    KX_CHECK(window->processId == static_cast<long long>(peer.pi.dwProcessId));
    KX_CHECK(ShowModuleWindow(*window));
    KX_CHECK(RaiseModuleWindow(*window));
    // The text travels in a window message and not on a command line, so its quotes and blanks
    // need no escaping.
    const std::wstring text = L"KXDEMO;客戶=C001 \"全部\"";
    KX_CHECK(SendModuleText(*window, text, 5000));
    KX_CHECK(WaitForFile(out).value_or("") == Utf8(text));
    // The peer ends by itself after the first text. The checks below need this wait, since they
    // use the old window value after its process has gone and expect each call to fail.
    KX_CHECK(WaitForSingleObject(peer.pi.hProcess, 10000) == WAIT_OBJECT_0);
    // The window is gone with its process.
    KX_CHECK(!ShowModuleWindow(*window));
    KX_CHECK(!RaiseModuleWindow(*window));
    KX_CHECK(!SendModuleText(*window, text, 500));
    KX_CHECK(!FindModuleWindow(caption).has_value());
}

KX_TEST(hungModuleDoesNotHangTheSender)
{
    const std::wstring caption = L"KX 停住 " + std::to_wstring(GetCurrentProcessId());
    // With --hang the peer makes its window and then sleeps without reading messages. The window
    // can still be found, but nothing sent to it is answered.
    Child peer(HelperExe(L"kx_module_peer.exe"), L"\"" + caption + L"\" unused --hang");
    const std::optional<ModuleWindow> window = WaitForModuleWindow(caption);
    KX_CHECK(window.has_value());
    if (!window)
        return;
    const auto start = std::chrono::steady_clock::now();
    KX_CHECK(!SendModuleText(*window, L"KXDEMO;x", 500));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The limit is far above the 500 ms asked for, to allow for a busy machine, yet well below the
    // minute the peer sleeps. A sender that waited for the peer would exceed it.
    KX_CHECK(waited < std::chrono::seconds(10));
}

KX_TEST(copyDataIsReadOnlyWhenItIsOurs)
{
    wchar_t chars[] = {L'a', L'b', L'\0', L'c', L'd'};
    COPYDATASTRUCT data{ModuleCopyDataId, sizeof(chars), chars};
    // The handle is made up. It is only expected back as a number, so no window has to exist.
    MSG msg{reinterpret_cast<HWND>(0x1234), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), 0, {}};
    const auto read = ReadModuleCopyData(&msg);
    KX_CHECK(read && read->text == L"ab" && read->window == 0x1234); // stops at the first zero
    // Five bytes hold two whole characters and one byte over; the result must be "ab", with the
    // odd byte dropped.
    data.cbData = 2 * sizeof(wchar_t) + 1; // odd size: never past the last whole character
    KX_CHECK(ReadModuleCopyData(&msg).value_or(ModuleCopyData{}).text == L"ab");
    data.cbData = 0;
    KX_CHECK(ReadModuleCopyData(&msg).value_or(ModuleCopyData{0, L"x"}).text.empty());
    // Any program may send WM_COPYDATA with a number of its own, so a different number must not be
    // read as a module text.
    data.dwData = ModuleCopyDataId + 1;
    KX_CHECK(!ReadModuleCopyData(&msg));
    msg.message = WM_USER;
    KX_CHECK(!ReadModuleCopyData(&msg));
    KX_CHECK(!ReadModuleCopyData(nullptr));
}

KX_TEST(inputMethodCalls)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KXImeTest";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"ime", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
    KX_CHECK(hwnd != nullptr);
    auto port = SystemInputMethod(reinterpret_cast<NativeWindow>(hwnd));
    KX_CHECK(port->Available());
    // Empty when the window has no input context, so the expectations below are worked out from it
    // instead of being fixed.
    const auto status = port->ConversionStatus();
    if (status)
        KX_NOTE("conversion status 0x%x, layout is an input method: %d", *status,
                port->LayoutIsInputMethod());
    else
        KX_NOTE("the window has no input context here");
    // Windows 10: turning Chinese on leaves a delayed Shift when the native bit is not set.
    const ImeSwitch on = StartImeSwitch(*port, 10, 0, true);
    // A missing status counts as native mode off, and the switch is then expected to be pending.
    const bool nativeOn = status && (*status & ImeNativeMode);
    KX_CHECK(on.outcome == (nativeOn ? ImeSwitch::Outcome::Unchanged : ImeSwitch::Outcome::Pending));
    // Finishing reports true only if something was left to do, so it must be false when the mode
    // was already on.
    KX_CHECK(FinishImeSwitch(*port, on) == !nativeOn);
    // Vista: Shift now, ToCn later with the status before it as the tag.
    const ImeSwitch vista = StartImeSwitch(*port, 6, 0, true);
    KX_CHECK(vista.outcome == ImeSwitch::Outcome::Pending && vista.followUp == ImeFollowUp::ToCn);
    // The tag carries the status from before the switch, or -1 when there was none to read.
    KX_CHECK(vista.tag == (status ? static_cast<long>(*status) : -1));
    KX_CHECK(FinishImeSwitch(*port, vista));
    KX_CHECK(port->PressShift());
    KX_CHECK(port->PressCtrlSpace());
    // Only noted, since the answer depends on the input methods installed on the machine.
    const bool toggled = port->ToggleHotKey();
    KX_NOTE("toggle hot key %s", toggled ? "accepted" : "refused (no input method installed)");
    DestroyWindow(hwnd);

    auto none = SystemInputMethod(0);
    KX_CHECK(!none->Available());
    KX_CHECK(StartImeSwitch(*none, 10, 0, true).outcome == ImeSwitch::Outcome::Unavailable);
    // The switch was started on a working port; finishing it on one without a window must still
    // fail.
    KX_CHECK(!FinishImeSwitch(*none, on));
}

KX_TEST(systemFacts)
{
    const OsInfo os = GetOsInfo();
    KX_NOTE("Windows %u.%u build %u", os.major, os.minor, os.build);
    // Platform 2 is the number Windows gives to the NT family.
    KX_CHECK(os.major >= 5 && os.platformId == 2);
    KX_CHECK(!os.wow64); // a 64-bit program
    const fs::path exe = ExecutablePath();
    // The file name is fixed here, so renaming the test program means changing this line too.
    KX_CHECK(exe.filename() == L"kx_os_windows_tests.exe" && fs::is_regular_file(exe));
    // This and the next two checks describe the run itself: they fail under a debugger, with Shift
    // or Control held down, or in a remote session.
    KX_CHECK(!DebuggerAttached());
    KX_CHECK(!KeyHeld(ModifierKey::Shift) && !KeyHeld(ModifierKey::Control));
    KX_CHECK(!IsRemoteSession());
    // A machine without a screen may throw, which is noted and passes. If a depth is returned, it
    // must be above zero.
    try {
        const auto bits = DisplayBitsPerPixel();
        KX_NOTE("display bits per pixel %d", bits.value_or(-1));
        KX_CHECK(bits && *bits > 0);
    } catch (const std::runtime_error& e) {
        KX_NOTE("no screen here: %s", e.what());
    }
}

KX_TEST(codeSignatureOfUnsignedAndMissingFiles)
{
    const auto own = VerifyCodeSignature(ExecutablePath().wstring()); // our build is never signed
    KX_NOTE("own program: %s", own.reason.c_str());
    // An unsigned file must also come with a reason, because a bare state would not tell why it
    // was turned down. Signing this program would make the check fail.
    KX_CHECK(own.state == CodeSignatureState::Invalid && !own.reason.empty());
    const auto missing = VerifyCodeSignature((WorkDir() / L"missing.exe").wstring());
    KX_CHECK(missing.state == CodeSignatureState::Invalid);
    // The ending decides and its case does not matter, as .MSI in capitals is accepted.
    KX_CHECK(IsSignableCode(L"Setup.MSI") && !IsSignableCode(L"readme.txt"));
}

KX_TEST(faxRoutesAbsentSayNo)
{
    FaxServiceSession fax;
    const bool created = fax.Create();
    KX_NOTE("fax service %s", created ? "present" : "not installed");
    // Disconnect is called only after Create has succeeded; where no fax service is installed,
    // there is nothing to close.
    if (created)
        fax.Disconnect();
    DdeTextConversation dde;
    KX_CHECK(!dde.Open(L"KXNoSuchDdeService", L"topic"));
    KX_CHECK(!dde.Poke(L"item", L"text")); // no conversation: nothing poked
}

int wmain(int argc, wchar_t** argv)
{
    // The result is taken before the clean-up, by which time the cases have ended the children
    // they held.
    const int rc = kx::wintest::RunAll(argc, argv);
    std::error_code ignored;
    // The form with an error code does not throw, so a file that is still in use stays behind
    // without changing the test result.
    fs::remove_all(WorkDir(), ignored);
    return rc;
}
