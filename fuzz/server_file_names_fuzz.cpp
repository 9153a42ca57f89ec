// File names a client asks the support server for: tool keys and file names looked up in a real
// catalogue folder, which must never lead outside it.
#include "fuzz_input.h"
#include "support_server/catalogue.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

kx::support_server::Catalogue* catalogue = nullptr;
fs::path root;

void WriteFile(const fs::path& path, const char* text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

bool Below(const fs::path& file)
{
    const fs::path canonical = fs::weakly_canonical(file);
    const std::string r = root.string() + '/';
    return canonical.string().rfind(r, 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    root = fs::path(kx::fuzz::ScratchDir().toStdString()) / "catalogue";
    WriteFile(root / "version.txt", "1.4\n");
    WriteFile(root / "program" / "KXRemote.exe", "program");
    WriteFile(root / "tools" / "DemoTool" / "tool.exe", "tool");
    WriteFile(root / "tools" / "DemoTool" / "readme.txt", "readme");
    WriteFile(root.parent_path() / "secret.txt", "outside");
    fs::create_directory_symlink(root.parent_path(), root / "tools" / "Escape");
    root = fs::canonical(root);
    catalogue = new kx::support_server::Catalogue(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Key and name as the two halves of the input, cut at the first NUL.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string key = input.substr(0, cut);
    const std::string name = cut == std::string::npos ? input : input.substr(cut + 1);
    kx::support_server::IsPlainName(name);
    for (const auto& file : {catalogue->ToolFile(key, name), catalogue->ProgramFile(name)}) {
        if (file && !Below(*file))
            kx::fuzz::Fail("a file outside the catalogue is served");
    }
    catalogue->ToolFiles(key);
    catalogue->TestReply(name);
    return 0;
}
