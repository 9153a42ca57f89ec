// Temporary stand-ins until the core helpers land; removed when they do.
#include "framework/core/layout_store.h"

namespace kx {
void LoadFormSet(Form&, bool) { }
void SaveFormSet(Form&, bool) { }
} // namespace kx
