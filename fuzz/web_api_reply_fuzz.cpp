// The support server's JSON replies as the launcher decodes them, and the program file names
// a version reply leads to.
#include "fuzz_input.h"
#include "launcher/self_update.h"
#include "launcher/web_api.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const kx::RemoteVerReply ver = kx::DecodeRemoteVerReply(bytes);
        kx::ClassifyRunMode(ver.Ver);
        const kx::ProgramFileNames names = kx::ProgramFileNamesOf(ver.ExeName);
        names.NewName();
        names.UpdateTargetName();
    } catch (const std::runtime_error&) {
    }
    try {
        kx::DecodeAppFilesReply(bytes);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
