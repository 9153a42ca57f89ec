#pragma once
// Opening the framework's report designer: the designer window with the framework's modes and
// report-file commands, installed as the design mode of ShowFRReport.
#include <QObject>
#include <QString>
#include <functional>

namespace kx::report {
class Report;
class ReportDesigner;
} // namespace kx::report

namespace kx {

// The framework's companion of one designer window (created when the window is shown, owned by
// it): the report and the caption suffix the commands set.
class TKXFRDesigner_f : public QObject {
    Q_OBJECT
public:
    explicit TKXFRDesigner_f(report::ReportDesigner& designer);
    report::Report* FReport;
    QString FKXCaption;

    static TKXFRDesigner_f* Of(const report::ReportDesigner& designer);
};

// Runs a framework command of the designer: the silent abort ends it quietly, any other error
// goes to the error report instead of through the event loop.
void RunDesignerCommand(report::ReportDesigner& designer,
                        const std::function<void(report::ReportDesigner&)>& command);

// Opens the designer on the report, modal, in the mode the Shift key chooses.
void DesignReport(report::Report& report);

// Makes DesignReport the design mode of ShowFRReport.
void InstallReportDesigner();

} // namespace kx
