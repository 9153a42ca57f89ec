#include "framework/fax_mail/install_fax_mail.h"

#include "framework/fax_mail/fax_command.h"
#include "framework/fax_mail/mail_command.h"
#include "framework/reports/preview_form.h"
#include "platform/base/silent_abort.h"
#include "platform/widgets/application.h"

namespace kx {

namespace {

// The commands run from a menu: an error nobody caught goes to the error report, never
// through the event loop.
void RunCommand(void (*command)(TFRPreview_f&), TFRPreview_f& f)
{
    try {
        command(f);
    } catch (const EAbort&) {
        // Already reported, or cancelled.
    } catch (...) {
        Application::HandleException(std::current_exception());
    }
}

} // namespace

void InstallFaxMail()
{
    TFRPreview_f::FaxCommand = [](TFRPreview_f& f) { RunCommand(FaxReport, f); };
    TFRPreview_f::MailCommand = [](TFRPreview_f& f) { RunCommand(MailReport, f); };
}

} // namespace kx
