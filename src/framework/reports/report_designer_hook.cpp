/*
 * Connects the report designer window with the framework. InstallReportDesigner adds the texts and
 * sets DesignReport as the hook; DesignReport then creates the window, attaches its handlers and
 * runs it modally. The handlers are attached before the modal call because they act while the
 * window is open. Results go back through the shared DesignerResult, which the report-file
 * commands also write.
 */
#include "framework/reports/report_designer_hook.h"

#include "framework/dialogs/message_hook_pause.h"
#include "framework/reports/designer_mode.h"
#include "framework/reports/designer_texts.h"
#include "framework/reports/report_output.h"
#include "framework/reports/show_report.h"
#include "platform/base/silent_abort.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/model/report.h"
#include "platform/widgets/application.h"

#include <QApplication>
#include <memory>

namespace kx {

namespace {

constexpr int kFieldNameWidth = 9;

// FieldDescriptions lines NAME=description (upper-cased names); the description of one name.
QString Description(const QString& name)
{
    // The "=" belongs to the key, so QTY does not match a line for QTY2. For the name qty, the
    // line "QTY=Quantity;x" gives "Quantity", as the text from the first semicolon on is dropped.
    const QString key = name.toUpper() + u'=';
    for (const QString& line : FieldDescriptions.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.toUpper().startsWith(key))
            return trimmed.mid(key.size()).section(u';', 0, 0);
    }
    return {};
}

QString DataNodeText(const QString& dataset, const QString& field)
{
    if (field.isEmpty())
        return dataset + QStringLiteral(" (") + Description(dataset) + u')';
    const QString description = Description(dataset + u'.' + field);
    // Short names are filled up to nine characters so that the descriptions line up; a name of
    // nine or more gets one space to keep it apart. A field without a description shows its name
    // twice.
    const QString padded = field.size() < kFieldNameWidth ? field.leftJustified(kFieldNameWidth)
                                                          : field + u' ';
    return padded + (description.isEmpty() ? field : description);
}

} // namespace

TKXFRDesigner_f::TKXFRDesigner_f(report::ReportDesigner& designer)
    : QObject(&designer), FReport(&designer.DesignedReport())
{
    setObjectName(QStringLiteral("KXFRDesigner_f"));
}

TKXFRDesigner_f* TKXFRDesigner_f::Of(const report::ReportDesigner& designer)
{
    // Gives null while the window has no companion, so callers must test the result.
    return designer.findChild<TKXFRDesigner_f*>(QString(), Qt::FindDirectChildrenOnly);
}

void RunDesignerCommand(report::ReportDesigner& designer,
                        const std::function<void(report::ReportDesigner&)>& command)
{
    try {
        // Qt does not support exceptions that pass through its event handlers, so none may leave
        // this function.
        command(designer);
    } catch (const EAbort&) {
        // Told the user already, or the user cancelled.
    } catch (...) {
        Application::HandleException(std::current_exception());
    }
}

void DesignReport(report::Report& report)
{
    std::unique_ptr<report::ReportDesigner> designer(
        Form::Create<report::ReportDesigner>(report, QApplication::activeWindow()));
    designer->OnDesignerShow = [](report::ReportDesigner& d) {
        KXSetFormCreate(d);
        KXSetFormMode(d);
    };
    // This overwrites whatever a command put into DesignerResult earlier.
    designer->OnSaved = [](report::ReportDesigner&) { DesignerResult = 1; };
    designer->OnPreview = [](report::ReportDesigner& d) {
        ShowFRReport(d.DesignedReport(), FRDesignerPreview);
    };
    designer->DataNodeText = DataNodeText;
    ShowModalWithoutMessageHook(*designer);
}

void InstallReportDesigner()
{
    AddDesignerTexts();
    ReportDesignerHook = DesignReport;
}

} // namespace kx
