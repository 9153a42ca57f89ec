// Report templates read from their XML; whatever loads must save and load again to the same
// bytes, as a template opened and saved unchanged must stay the same file.
#include "fuzz_input.h"
#include "platform/report/model/template_io.h"
#include "platform/report/model/template_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<kx::report::Report> report;
    try {
        report = kx::report::LoadTemplate(bytes, QStringLiteral("fuzz.kxr"));
    } catch (const kx::report::TemplateError&) {
        return 0;
    }
    const QByteArray saved = kx::report::SaveTemplate(*report);
    std::unique_ptr<kx::report::Report> again;
    try {
        again = kx::report::LoadTemplate(saved, QStringLiteral("saved.kxr"));
    } catch (const kx::report::TemplateError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        kx::fuzz::Fail("a saved template does not load");
    }
    if (kx::report::SaveTemplate(*again) != saved)
        kx::fuzz::Fail("a saved template saves to other bytes");
    return 0;
}
