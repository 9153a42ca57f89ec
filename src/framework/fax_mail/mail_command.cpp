/*
 * Mails the previewed report to the recipient rows in turn. MailReport has the user choose the
 * content and complete the rows, then for each row runs ExportContent, passes the resulting body
 * or files to SendMail and deletes the files unless a compose window still needs them. The results
 * gather in outcomes, which feed the summary window when mails go out directly. EAbort, thrown
 * here or inside SendMail, drops the remaining rows and skips both the log entry and the summary.
 */
#include "framework/fax_mail/mail_command.h"

#include "framework/core/notice_window.h"
#include "framework/core/session.h"
#include "framework/fax_mail/cho_mail_dialog.h"
#include "framework/fax_mail/key_fax_list_dialog.h"
#include "framework/fax_mail/mail_result_window.h"
#include "framework/fax_mail/send_mail.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/report_output.h"
#include "platform/base/silent_abort.h"
#include "platform/report/export/image_export.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace kx {

namespace {

// What one recipient's mail carries.
struct MailContentFiles {
    QString body;
    QString file; // one exported file
    QStringList pictures;
};

MailContentFiles ExportContent(TFRPreview_f& f, const TKXFaxList& item, int content)
{
    MailContentFiles out;
    const auto exportAs = [&](int nClass, const char* type, const QString& password = {}) {
        return f.ExportRPT(nClass, QString::fromLatin1(type), false, item.BeginPage, item.EndPage, true,
                           password);
    };
    switch (content) {
    case mcText: {
        // The text goes through a temporary file because its content becomes the mail body; the
        // file is removed here since it is not attached. If it cannot be opened, body stays empty.
        const QString file = exportAs(1, "Text");
        QFile text(file);
        if (text.open(QIODevice::ReadOnly))
            out.body = QString::fromUtf8(text.readAll());
        text.close();
        QFile::remove(file);
        break;
    }
    case mcWord:
        out.file = exportAs(2, "Word");
        break;
    case mcExcel:
        out.file = exportAs(2, "Excel");
        break;
    case mcTextFile:
        out.file = exportAs(1, "Text");
        break;
    case mcJpeg:
        out.pictures = ExportMailPictures(f, item, QStringLiteral("jpg"));
        break;
    case mcGif:
        out.pictures = ExportMailPictures(f, item, QStringLiteral("gif"));
        break;
    case mcPdf:
        out.file = exportAs(1, "PDF", item.Password);
        break;
    default:
        break;
    }
    return out;
}

// Puts the notice away and the window that was in front back, on every way out.
class RunEnd {
public:
    explicit RunEnd(bool direct) : direct_(direct), front_(QApplication::activeWindow()) { }
    ~RunEnd()
    {
        if (direct_)
            CloseNotice();
        if (front_) {
            front_->raise();
            front_->activateWindow();
        }
    }
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

private:
    bool direct_;
    // Becomes null if that window is destroyed during the run, so the destructor does not touch a
    // dead widget.
    QPointer<QWidget> front_;
};

} // namespace

QStringList ExportMailPictures(TFRPreview_f& f, const TKXFaxList& item, const QString& ext)
{
    int begin = item.BeginPage;
    int end = item.EndPage;
    // A row with both pages 0 means the whole report: with 5 prepared pages the range becomes 1-5.
    if (begin == 0 && end == 0) {
        begin = 1;
        end = int(f.Prepared().pages.size());
    }
    const QString stem = TmpDir + u'/'
        + (ExportSettings.ExportFileBase.isEmpty() ? QStringLiteral("PIC") : ExportSettings.ExportFileBase);
    // With PIC1.1.jpg present and PIC2.1.jpg absent, n ends at 2. Pictures kept for an earlier
    // recipient's compose window are thus not overwritten.
    int n = 1;
    while (QFileInfo::exists(QStringLiteral("%1%2.1.%3").arg(stem).arg(n).arg(ext)))
        ++n;
    report::ImageExportOptions options;
    options.format = ext == QStringLiteral("gif") ? report::ImageFormat::Gif : report::ImageFormat::Jpeg;
    return report::ExportImages(f.Prepared(), QStringLiteral("%1-%2").arg(begin).arg(end),
                                QStringLiteral("%1%2.%3").arg(stem).arg(n).arg(ext), options);
}

void MailReport(TFRPreview_f& f)
{
    if (f.ISRunning(true))
        return;
    // An empty list gets one row, so there is a recipient to complete and the loop below has
    // something to send.
    if (f.FaxList.empty()) {
        TKXFaxList item;
        item.Password = DefaultPDFPassword;
        f.FaxList.push_back(item);
    }
    // The content is chosen first because the list dialog needs it to decide on the PDF password
    // column.
    const int content = ChooseMailContent();
    if (!ShowKeyFaxList(f.FaxList, flmMail, content))
        return;
    const bool direct = ExportSettings.SendDirect;
    int sent = 0;
    int failed = 0;
    std::vector<MailOutcome> outcomes;
    try {
        // Lives inside the try block so that its destructor runs before the handler on an abort
        // and before the summary window opens on a normal end.
        const RunEnd end(direct);
        for (const TKXFaxList& item : f.FaxList) {
            // Direct sending skips a row without an address; otherwise the row is kept, since the
            // address can be typed in the compose window.
            if (direct && item.Mail.trimmed().isEmpty())
                continue;
            if (content == mcNone)
                Abort();
            if (direct)
                ShowNotice(item.Mail + QStringLiteral(u"\n信件傳送中, 請稍候..."));
            const MailContentFiles files = ExportContent(f, item, content);
            MailSendOptions mail;
            mail.to = item.Mail.split(u';');
            mail.attachments = !files.pictures.isEmpty() ? files.pictures
                : files.file.isEmpty()                   ? QStringList()
                                                         : QStringList{files.file};
            // The row's own BodyText, when set, replaces the exported text.
            mail.body = item.BodyText.isEmpty() ? files.body : item.BodyText;
            mail.subject = ExportSettings.MailSubject;
            mail.showErrors = true;
            mail.sendDirect = direct;
            mail.bodyFormat = item.BodyFormat;
            QString reason;
            const int result = SendMail(mail, &reason);
            // A compose window of the desktop client reads its attachments later; they stay for it.
            if (!MailKeepsAttachments()) {
                for (const QString& file : mail.attachments)
                    QFile::remove(file);
            }
            (result == 0 ? sent : failed)++;
            outcomes.push_back({item.Mail, result == 0, reason});
        }
    } catch (const EAbort&) {
        return;
    }
    AddExportLog(QStringLiteral("Mail"));
    if (direct && sent + failed > 0)
        ShowMailResult(sent, failed, outcomes);
}

} // namespace kx
