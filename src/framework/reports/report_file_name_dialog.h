#pragma once
// The report file name dialog: the name of a new report variant, or a variant's new name. The
// file is id + "_" + name + ".fr3" in the given folder.
#include "platform/widgets/forms/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

class TSetRPTFileName_f : public Form {
    Q_OBJECT
public:
    explicit TSetRPTFileName_f(QWidget* parent = nullptr);

    QLabel* lbRPTID;
    QLineEdit* edRPTNam;
    QLabel* lbExt;
    QLabel* lbMsg;
    QPushButton* btOK;
    QPushButton* btCancel;

    QString FPath;
    QString FRptId;

    // OK: closes confirmed unless the name is empty (silently), refused or taken (with a message).
    void btOKClick();
};

// mode 1: a new name (empty box); mode 2: a change of currentName. Returns the name, or an empty
// text when cancelled.
QString ShowSetRPTFileName(int mode, const QString& reportId, const QString& folder,
                           const QString& currentName = {});

} // namespace kx
