#pragma once
// A tiny test runner for the Windows programs that run under Wine: no Qt there.
// KX_TEST(name) { ... } registers a case; KX_CHECK records a failure and goes on;
// KX_NOTE prints a line (what Wine lacks, what was checked instead).

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kx::wintest {

struct Case {
    const char* name;
    std::function<void()> run;
};

inline std::vector<Case>& Cases()
{
    static std::vector<Case> cases;
    return cases;
}

inline int& Failures()
{
    static int failures = 0;
    return failures;
}

struct Register {
    Register(const char* name, std::function<void()> run) { Cases().push_back({name, std::move(run)}); }
};

inline bool Check(bool ok, const char* expr, const char* file, int line)
{
    if (!ok) {
        ++Failures();
        std::printf("  FAIL %s:%d: %s\n", file, line, expr);
    }
    return ok;
}

// Runs every case, or only the one named on the command line; 0 when all passed.
inline int RunAll(int argc, wchar_t** argv)
{
    int ran = 0;
    for (const Case& c : Cases()) {
        if (argc > 1) {
            std::string wanted;
            for (const wchar_t* p = argv[1]; *p; ++p)
                wanted += static_cast<char>(*p);
            if (wanted != c.name)
                continue;
        }
        const int before = Failures();
        std::printf("RUN  %s\n", c.name);
        std::fflush(stdout);
        c.run();
        std::printf("%s %s\n", Failures() == before ? "PASS" : "FAIL", c.name);
        std::fflush(stdout);
        ++ran;
    }
    std::printf("%d cases, %d failed checks\n", ran, Failures());
    return ran > 0 && Failures() == 0 ? 0 : 1;
}

} // namespace kx::wintest

#define KX_TEST_CAT2(a, b) a##b
#define KX_TEST_CAT(a, b) KX_TEST_CAT2(a, b)
#define KX_TEST(name)                                                                                        \
    static void name();                                                                                      \
    static const ::kx::wintest::Register KX_TEST_CAT(kxRegister_, name)(#name, name);                        \
    static void name()
#define KX_CHECK(expr) ::kx::wintest::Check(static_cast<bool>(expr), #expr, __FILE__, __LINE__)
#define KX_NOTE(...)                                                                                         \
    do {                                                                                                     \
        std::printf("  note: " __VA_ARGS__);                                                                 \
        std::printf("\n");                                                                                   \
    } while (0)
