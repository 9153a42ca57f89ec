#include "framework/fax_mail/install_fax_mail.h"

#include "framework/fax_mail/fax_command.h"
#include "framework/fax_mail/mail_command.h"
#include "framework/reports/preview_form.h"

namespace kx {

void InstallFaxMail()
{
    TFRPreview_f::FaxCommand = [](TFRPreview_f& f) { FaxReport(f); };
    TFRPreview_f::MailCommand = [](TFRPreview_f& f) { MailReport(f); };
}

} // namespace kx
