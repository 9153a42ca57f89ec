#pragma once
// The one way the framework shows, prints or designs a report: ShowFRReport runs it in a preview
// window made for it and wires the report's events (script functions, begin of document, paper-
// size errors) to that window for the run.
#include <functional>

namespace kx {

namespace report {
class Report;
}

enum FRMode : int {
    FRPreview = 1, // show the preview window
    FRPrint = 2, // print without preview
    FRDesign = 3, // open the report designer
    FRDesignerPreview = 99, // preview from the designer: the report's handlers stay as they are
};

// Runs report in mode; the third argument is kept for callers that pass it and is not used.
void ShowFRReport(report::Report& report, int mode, int unused = 1);

// Set by the designer of the report output; 1, 2 or 3 when the designer saved the layout so
// that the report notes are to be kept.
extern int DesignerResult;
// Opens the designer on the report, modal; empty while no designer is installed, and then the
// design mode says so.
extern std::function<void(report::Report&)> ReportDesignerHook;

// A report whose first page is US Letter, portrait, on a printer without Letter paper: every
// page becomes A4. True when it switched.
bool LetterToA4(report::Report& report, bool printerHasLetter);

// The report output's start-up: the designer becomes the design mode, the error report prints
// through the preview, RunExe2 of report scripts starts modules through the module starter, and
// prepared pages take their memory budget and cache folder from Report/PageCacheMB and
// Report/PageCacheDir of the settings file.
void InstallReportOutput();

} // namespace kx
