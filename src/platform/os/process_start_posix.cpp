#include "platform/os/process_start.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <codecvt>
#include <locale>
#include <system_error>
#include <thread>

extern char** environ;

namespace kx::os {

namespace {

std::string Narrow(const std::wstring& s)
{
    std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
    return conv.to_bytes(s);
}

// Spawns argv and returns the pid; a thread reaps it so no zombie stays behind.
pid_t Spawn(const std::vector<std::string>& args, std::function<void(int)> onExit = {})
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return -rc;
    std::thread([pid, onExit = std::move(onExit)] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (onExit)
            onExit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }).detach();
    return pid;
}

} // namespace

bool ShellOpen(const std::wstring& target) { return Spawn({"xdg-open", Narrow(target)}) > 0; }

bool ShellOpenProgram(const std::wstring& file, const std::wstring& parameters)
{
    std::vector<std::string> args{Narrow(file)};
    if (!parameters.empty())
        args.push_back(Narrow(parameters));
    return Spawn(args) > 0;
}

bool StartProcess(const std::wstring& executable, const std::vector<std::wstring>& arguments)
{
    std::vector<std::string> args{Narrow(executable)};
    for (const auto& a : arguments)
        args.push_back(Narrow(a));
    // posix_spawnp searches PATH for names without a slash; a tool path always has one.
    return Spawn(args) > 0;
}

void StartElevated(const std::wstring& file, const std::wstring& parameters, ElevationRefused onRefused)
{
    std::vector<std::string> args{"pkexec", Narrow(file)};
    if (!parameters.empty())
        args.push_back(Narrow(parameters));
    const std::string target = Narrow(file);
    const pid_t pid = Spawn(args, [onRefused = std::move(onRefused), target](int code) {
        if (!onRefused)
            return;
        // pkexec: 126 = the user dismissed the dialog; 127 = not authorised, no agent, or the
        // program cannot be run at all, which is no refusal and is told as what it is.
        if (code == 126)
            onRefused(
                "使用者取消了系統管理員權限的要求 (pkexec 126: the operation was canceled by the user)");
        else if (code == 127 && access(target.c_str(), X_OK) != 0)
            onRefused("找不到要執行的程式 (pkexec 127: " + target + " does not exist or cannot be run)");
        else if (code == 127)
            onRefused("無法取得系統管理員權限 (pkexec 127: not authorised or no authentication agent)");
    });
    if (pid <= 0)
        throw std::system_error(-pid, std::generic_category(), "pkexec");
}

} // namespace kx::os
