// The logged table catalogue's text form: read whole or refused with CatalogueError, and what is
// read keeps the rules GetTableDef relies on.
#include "framework/change_log/table_catalogue_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<kx::CatalogueEntry> entries;
    try {
        entries = kx::ReadCatalogue(kx::fuzz::Text(data, size));
    } catch (const kx::CatalogueError&) {
        return 0;
    }
    for (const kx::CatalogueEntry& entry : entries) {
        if (!entry.layout || entry.layout->empty())
            kx::fuzz::Fail("a log type without tables was read");
        if (entry.captions.size() != qsizetype(entry.layout->size()))
            kx::fuzz::Fail("captions and tables differ in number");
        if (entry.layout->front().lev != 1)
            kx::fuzz::Fail("the first table is not the master");
        for (size_t i = 1; i < entry.layout->size(); ++i)
            if ((*entry.layout)[i].lev != 2)
                kx::fuzz::Fail("a detail table is not at level 2");
    }
    return 0;
}
