// Stored change documents: the lenient JSON reader, the writer (a document without backslashes
// writes and reads back to the same text), and the lines a log viewer makes of a document, with
// its captions and lookups read from a real demo database.
#include "demo_module/db/demo_database.h"
#include "demo_module/forms/change_log_lines.h"
#include "framework/change_log/change_document.h"
#include "framework/change_log/db_log.h"
#include "framework/change_log/log_lookups.h"
#include "framework/core/session.h"
#include "fuzz_input.h"
#include "platform/base/error.h"
#include "platform/data/connection.h"

#include <memory>

namespace {

kx::Connection* demo = nullptr;
kx::TDBLog* definition = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kx::fuzz::EnsureApplication();
    const QString path = kx::fuzz::ScratchDir() + QStringLiteral("/demo.db");
    kx::CreateDemoDatabase(path, true);
    demo = new kx::Connection(QStringLiteral("sqlite:") + path);
    // Lookups read the session's connection, as in a running module.
    kx::xDB = demo;
    kx::CompCode = QStringLiteral("001");
    definition = new kx::TDBLog;
    definition->Init(QStringLiteral("HVED"), 1, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kx::fuzz::Text(data, size);
    kx::JsonNode document;
    try {
        document = kx::ReadJson(text);
    } catch (const kx::Error&) {
        return 0;
    }
    const QString written = kx::WriteJson(document);
    if (!text.contains(u'\\')) {
        try {
            if (kx::WriteJson(kx::ReadJson(written)) != written)
                kx::fuzz::Fail("a written document reads back to another");
        } catch (const kx::Error&) {
            kx::fuzz::Fail("a written document does not read back");
        }
    }
    kx::SummariseChanges(document);
    try {
        kx::DescribeChanges(document, *definition, *demo);
    } catch (const kx::Error&) {
        // A database error naming what could not be looked up.
    }
    // The built-in lookups with the document's first names as table code, field and group.
    const QStringList names = document.Names();
    kx::CalLookupDef def;
    kx::BuiltInLookup(names.value(0), names.value(1), names.value(2), def);
    return 0;
}
