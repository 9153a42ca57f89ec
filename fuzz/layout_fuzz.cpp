// A stored form layout: the default-layout file ("[INI]" parts), then its grid part ("[kx_gn]" /
// "[kx_gs]" sections of "field TAB width" lines) and splitter part ("name.Top=" lines) applied
// to a real form, whose texts are then built again.
#include "framework/core/layout_file.h"
#include "framework/core/layout_grids.h"
#include "framework/core/layout_splitters.h"
#include "fuzz_form.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kx::fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kx::FormLayout layout;
    if (!kx::ReadDefaultLayout(kx::fuzz::ScratchFile(data, size), layout)) {
        // Not a whole file: the input is the grid part and the splitter part, split at NUL.
        const QString text = kx::fuzz::Text(data, size);
        const qsizetype cut = text.indexOf(QChar(0));
        layout.grids = text.left(cut);
        layout.splitters = cut < 0 ? text : text.mid(cut + 1);
    }
    kx::fuzz::FuzzForm form;
    kx::ApplyGridText(form, layout.grids);
    kx::ApplySplitterText(form, layout.splitters);
    const QString grids = kx::BuildGridText(form);
    const QString splitters = kx::BuildSplitterText(form);
    // What the form keeps it must take back unchanged.
    kx::ApplyGridText(form, grids);
    if (kx::BuildGridText(form) != grids)
        kx::fuzz::Fail("the grid text does not read back");
    kx::ApplySplitterText(form, splitters);
    if (kx::BuildSplitterText(form) != splitters)
        kx::fuzz::Fail("the splitter text does not read back");
    return 0;
}
