/*
 * Builds the modal choice of what a report mail carries and turns the checked buttons into a
 * content code. ChooseMailContent fetches the one kept form, runs it modally and asks
 * ChosenContent only after OK; any other way out gives mcNone. As the form is reused and nothing
 * here resets its buttons, the last choice is still there at the next showing. UpdateFormats ties
 * the format buttons to the attachment button, at construction, on show and on each click.
 */
#include "framework/fax_mail/cho_mail_dialog.h"

#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace kx {

namespace {

// Turns null by itself if the form is destroyed elsewhere, so ChoMail_f makes a new form instead
// of returning a dead one.
QPointer<TChoMail_f> g_form;

// Runs while QCoreApplication is being destroyed, since a widget must not outlive the application;
// with no form made it deletes null, which does nothing.
void ReleaseForm() { delete g_form.data(); }

} // namespace

TChoMail_f::TChoMail_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("ChoMail_f"));
    setWindowTitle(QStringLiteral(u"選擇信件內容"));
    resize(330, 260);
    // The top pair has its own group and the format buttons another parent, so checking a format
    // never unchecks rbText or rbFile.
    auto* top = new QButtonGroup(this);
    rbText = Own(QStringLiteral("rbText"), new QRadioButton(QStringLiteral(u"郵寄文字內容"), this));
    rbText->setGeometry(16, 14, 150, 22);
    rbFile = Own(QStringLiteral("rbFile"), new QRadioButton(QStringLiteral(u"郵寄夾帶檔案"), this));
    rbFile->setGeometry(16, 44, 150, 22);
    top->addButton(rbText);
    top->addButton(rbFile);
    rbFile->setChecked(true);

    auto* formats = new QGroupBox(this);
    formats->setGeometry(170, 40, 140, 170);
    const auto format = [&](const char* name, const char16_t* caption, const char16_t* hint, int row) {
        auto* rb = Own(QString::fromLatin1(name), new QRadioButton(QString::fromUtf16(caption), formats));
        // Row 5, the last, starts at 8 + 5 * 26 = 138 and ends at 160, inside the box's height of
        // 170.
        rb->setGeometry(10, 8 + row * 26, 120, 22);
        rb->setToolTip(QString::fromUtf16(hint));
        return rb;
    };
    rbJPEG = format("rbJPEG", u"JPEG 圖片", u"轉出內容精準\r\n檔案容量較大", 0);
    rbGIF = format("rbGIF", u"GIF  圖片", u"轉出內容精準\r\n檔案容量較小\r\n色彩可能失真", 1);
    rbWord = format("rbWord", u"Word 檔", u"格式可能失真\r\n但大部份正確", 2);
    rbExcel = format("rbExcel", u"Excel 檔", u"無法轉出線條\r\n格式亦會失真\r\n但內容可運算", 3);
    rbPDF = format("rbPDF", u"PDF 檔", u"轉出內容精準\r\n檔案開啟容易", 4);
    rbTXT = format("rbTXT", u"文字檔", u"無法轉出線條\r\n格式亦會失真\r\n檔案開啟容易", 5);
    rbGIF->setChecked(true);

    btOK = Own(QStringLiteral("btOK"), new QPushButton(QStringLiteral(u"確定"), this));
    btOK->setGeometry(70, 222, 80, 28);
    btCancel = Own(QStringLiteral("btCancel"), new QPushButton(QStringLiteral(u"取消"), this));
    btCancel->setGeometry(180, 222, 80, 28);
    SetButtonModalResult(btOK, mrOk);
    SetButtonModalResult(btCancel, mrCancel);
    btOK->setDefault(true);
    connect(rbText, &QRadioButton::clicked, this, &TChoMail_f::UpdateFormats);
    connect(rbFile, &QRadioButton::clicked, this, &TChoMail_f::UpdateFormats);
    SetUpFrameworkDialog(*this);
    OnShow = [this](Form&) { UpdateFormats(); };
    UpdateFormats();
}

void TChoMail_f::UpdateFormats()
{
    for (QRadioButton* rb : {rbJPEG, rbGIF, rbWord, rbExcel, rbPDF, rbTXT})
        rb->setEnabled(rbFile->isChecked());
}

int TChoMail_f::ChosenContent() const
{
    // Disabled format buttons keep their check, so the text button is asked first: with rbText and
    // rbGIF both checked the answer is mcText, not mcGif.
    if (rbText->isChecked())
        return mcText;
    if (!rbFile->isChecked())
        return mcNone;
    const std::pair<QRadioButton*, int> order[] = {{rbWord, mcWord}, {rbExcel, mcExcel}, {rbTXT, mcTextFile},
                                                   {rbJPEG, mcJpeg}, {rbGIF, mcGif},     {rbPDF, mcPdf}};
    for (const auto& [rb, code] : order) {
        if (rb->isChecked())
            return code;
    }
    return mcNone;
}

TChoMail_f& ChoMail_f()
{
    if (!g_form) {
        static bool releaseRegistered = false;
        if (!releaseRegistered) {
            qAddPostRoutine(ReleaseForm);
            releaseRegistered = true;
        }
        g_form = Form::Create<TChoMail_f>();
    }
    return *g_form;
}

int ChooseMailContent()
{
    TChoMail_f& form = ChoMail_f();
    return ShowModalWithoutMessageHook(form) == mrOk ? form.ChosenContent() : mcNone;
}

} // namespace kx
