#pragma once
// The window that sums up a run of mails sent without compose windows: how many were to go,
// how many went, how many failed, and each recipient's result with the reason of a failure.
#include "platform/widgets/forms/form.h"

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace kx {

struct MailOutcome {
    QString recipient; // the recipient's addresses as listed
    bool sent = false;
    QString reason; // why it failed
};

class TMail_f : public Form {
    Q_OBJECT
public:
    explicit TMail_f(QWidget* parent = nullptr);

    QLabel* lbTotal;
    QLabel* lbSent;
    QLabel* lbFailed;
    QTreeWidget* lvResult;
    QPlainTextEdit* mmReason; // the chosen row's whole reason
    QPushButton* btOK;

    void SetResult(int sent, int failed, const std::vector<MailOutcome>& outcomes);
};

TMail_f& Mail_f();

// Shows the summary modally.
void ShowMailResult(int sent, int failed, const std::vector<MailOutcome>& outcomes = {});

} // namespace kx
