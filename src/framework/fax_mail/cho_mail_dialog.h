#pragma once
// The mail content choice: the report's text as the body, or an attachment in one of six
// formats. Made once and kept for the process.
#include "platform/widgets/forms/form.h"

class QPushButton;
class QRadioButton;

namespace kx {

// Content codes of the choice.
enum MailContent : int {
    mcNone = 0,
    mcText = 1, // the report's text becomes the body
    mcWord = 21,
    mcExcel = 22,
    mcTextFile = 23,
    mcJpeg = 24,
    mcGif = 25,
    mcPdf = 26, // protected with the recipient's password
};

class TChoMail_f : public Form {
    Q_OBJECT
public:
    explicit TChoMail_f(QWidget* parent = nullptr);

    QRadioButton* rbText;
    QRadioButton* rbFile;
    QRadioButton* rbJPEG;
    QRadioButton* rbGIF;
    QRadioButton* rbWord;
    QRadioButton* rbExcel;
    QRadioButton* rbPDF;
    QRadioButton* rbTXT;
    QPushButton* btOK;
    QPushButton* btCancel;

    // The code of the current choice (as if confirmed).
    int ChosenContent() const;
    // Format buttons follow the file button.
    void UpdateFormats();
};

TChoMail_f& ChoMail_f();

// Shows the dialog and returns the content code; 0 when cancelled.
int ChooseMailContent();

} // namespace kx
