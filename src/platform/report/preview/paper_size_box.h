#pragma once
// The paper-size guard's message for reports without their own handler, shown the way the
// widgets side shows it: a plain message box.
namespace kx::report {

// Makes the plain message box the engine's default paper-size notice. ReportPreview installs it;
// programs that prepare reports before showing a preview call it at start.
void InstallPaperSizeBox();

} // namespace kx::report
