#pragma once
// The framework's two designer modes. An ordinary user gets the simplified designer: most menus,
// tool buttons and tool windows hidden, the file menu reduced to the report-file commands and
// Exit. Holding Shift while the designer opens gives the support staff the full designer and the
// command that opens a delivered report itself.
#include <QString>

class QMenu;

namespace kx::report {
class Band;
class ReportDesigner;
} // namespace kx::report

namespace kx {

// Shift was down when the designer window was last shown.
extern bool FullDesignMode;
// Where the designer saves report files: ExeDir + "/REPORT", set each time it is shown (the
// folder is found without regard to case).
extern QString FSaveDir;

// First step of showing the designer: reads the Shift key.
void KXSetFormCreate(report::ReportDesigner& designer);
// Last step: the save folder, the data module, the simplified mode's hiding and the framework's
// file commands in the File menu.
void KXSetFormMode(report::ReportDesigner& designer);
// Simplified mode: only the select, memo, drawing and picture tools stay.
void KXSetFormTools(report::ReportDesigner& designer);

// The caption of a band strip in the design page.
QString DesignBandCaption(const report::Band& band);
// The framework's entries of the design page's context menu.
void KXDesignContextMenu(report::ReportDesigner& designer, QMenu& menu);

} // namespace kx
