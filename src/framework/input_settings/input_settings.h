#pragma once
// The control input settings join the framework: the form layout store reads and writes each
// form's settings text and its layout reset through them.

namespace kx {

// Fills the layout store's settings hooks; the other parts of the input settings install here too.
void InstallInputSettings();

} // namespace kx
