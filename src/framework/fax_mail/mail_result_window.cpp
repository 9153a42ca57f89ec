/*
 * Shows the totals of a mail run and, per recipient, the result and the failure reason.
 * ShowMailResult takes the single form from Mail_f, which creates it on first use, refills it
 * through SetResult and runs it modally. Selecting a row copies its reason into the text box below
 * the list, through the signal connected in the constructor. The same form serves later runs, so
 * SetResult replaces the earlier rows and totals.
 */
#include "framework/fax_mail/mail_result_window.h"

#include "framework/core/notice_window.h"
#include "framework/core/session.h"
#include "platform/widgets/color_value.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace kx {

namespace {

// Turns null by itself when the form is destroyed, after which Mail_f builds a new one.
QPointer<TMail_f> g_form;

// Runs as a post routine while the application object is being destroyed; if the form is already
// gone, deleting the null pointer does nothing.
void ReleaseForm() { delete g_form.data(); }

QLabel* NavyLabel(Form& form, const char* name, int top)
{
    auto* label = form.Own(QString::fromLatin1(name), new QLabel(&form));
    label->setGeometry(24, top, 300, 22);
    label->setStyleSheet(QStringLiteral("color: navy; font-size: 11pt;"));
    return label;
}

} // namespace

TMail_f::TMail_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Mail_f"));
    setWindowTitle(QStringLiteral(u"傳送訊息視窗"));
    resize(560, 330);
    lbTotal = NavyLabel(*this, "lbTotal", 12);
    lbSent = NavyLabel(*this, "lbSent", 38);
    lbFailed = NavyLabel(*this, "lbFailed", 64);
    lvResult = Own(QStringLiteral("lvResult"), new QTreeWidget(this));
    lvResult->setGeometry(12, 94, 536, 116);
    lvResult->setHeaderLabels({QStringLiteral(u"收件者"), QStringLiteral(u"結果"), QStringLiteral(u"原因")});
    lvResult->setRootIsDecorated(false);
    lvResult->header()->setStretchLastSection(true);
    // The whole reason of the chosen row, with the server's reply, reads below the list.
    mmReason = Own(QStringLiteral("mmReason"), new QPlainTextEdit(this));
    mmReason->setGeometry(12, 214, 536, 70);
    mmReason->setReadOnly(true);
    // The item is null when the list is cleared, which empties the box.
    connect(lvResult, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { mmReason->setPlainText(item ? item->text(2) : QString()); });
    lvResult->setColumnWidth(0, 200);
    lvResult->setColumnWidth(1, 70);
    btOK = Own(QStringLiteral("btOK"), new QPushButton(QStringLiteral(u"確定"), this));
    btOK->setGeometry(240, 292, 80, 28);
    SetButtonModalResult(btOK, mrOk);
    SetColor(ColorToValue(DlgColor));
    OnShow = [this](Form&) {
        CloseNotice();
        btOK->setFocus();
    };
}

void TMail_f::SetResult(int sent, int failed, const std::vector<MailOutcome>& outcomes)
{
    // Counts are padded to three places, so 7 gets two leading blanks.
    const auto line = [](const char16_t* text, int n) {
        return QString::fromUtf16(text).arg(n, 3, 10, QLatin1Char(' '));
    };
    lbTotal->setText(line(u"應傳出郵件: %1 件", sent + failed));
    lbSent->setText(line(u"成功傳出共: %1 件", sent));
    lbFailed->setText(line(u"異常沒傳出: %1 件", failed));
    lvResult->clear();
    for (const MailOutcome& o : outcomes) {
        auto* item = new QTreeWidgetItem(lvResult,
                                         {o.recipient.isEmpty() ? QStringLiteral(u"(空白)") : o.recipient,
                                          o.sent ? QStringLiteral(u"已傳送") : QStringLiteral(u"失敗"),
                                          o.reason});
        item->setToolTip(0, item->text(0));
        item->setToolTip(2, o.reason);
        if (!o.sent)
            item->setForeground(1, QColor(0xC0, 0, 0));
    }
    // Addresses are read whole: the column widens to the longest, the reason keeps the rest.
    lvResult->resizeColumnToContents(0);
    // At least 200 and at most two thirds of the list: at a list width of 536 a column of 400 is
    // cut to 357. The list must stay at least 300 wide, or the upper bound falls below the lower,
    // which std::clamp does not allow.
    lvResult->setColumnWidth(0, std::clamp(lvResult->columnWidth(0) + 8, 200, lvResult->width() * 2 / 3));
    // The first failure is the one to read.
    QTreeWidgetItem* current = lvResult->topLevelItem(0);
    for (int i = 0; i < lvResult->topLevelItemCount(); ++i) {
        // Row i belongs to outcomes[i] as long as the rows are added in order and the list is not
        // sorted.
        if (!outcomes[std::size_t(i)].sent) {
            current = lvResult->topLevelItem(i);
            break;
        }
    }
    lvResult->setCurrentItem(current);
    mmReason->setPlainText(current ? current->text(2) : QString());
    // A call with totals only leaves the list and the box hidden.
    lvResult->setVisible(!outcomes.empty());
    mmReason->setVisible(!outcomes.empty());
}

TMail_f& Mail_f()
{
    if (!g_form) {
        static bool releaseRegistered = false;
        if (!releaseRegistered) {
            qAddPostRoutine(ReleaseForm);
            releaseRegistered = true;
        }
        g_form = Form::Create<TMail_f>();
    }
    return *g_form;
}

void ShowMailResult(int sent, int failed, const std::vector<MailOutcome>& outcomes)
{
    TMail_f& form = Mail_f();
    form.SetResult(sent, failed, outcomes);
    form.ShowModal();
}

} // namespace kx
