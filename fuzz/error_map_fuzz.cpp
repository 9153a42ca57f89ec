// "_ErrMsg.txt" read from disk (UTF-8 or Big5), parsed and matched against a message.
#include "framework/core/error_map.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QStringList> lines = kx::ReadErrorMapFile(kx::fuzz::ScratchFile(data, size));
    if (!lines)
        return 0;
    const std::vector<kx::ErrorMapEntry> entries = kx::ParseErrorMap(*lines);
    for (const kx::ErrorMapEntry& entry : entries) {
        // Every entry with a fragment must match a message holding it.
        const QString message = QStringLiteral("before ") + entry.fragment + QStringLiteral(" after");
        if (!entry.fragment.isEmpty() && !kx::MatchErrorMap(entries, message))
            kx::fuzz::Fail("an entry does not match a message holding its fragment");
    }
    kx::MatchErrorMap(entries, lines->value(0));
    return 0;
}
