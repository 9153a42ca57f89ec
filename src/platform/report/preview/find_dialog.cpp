#include "platform/report/preview/find_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::report {

FindTextDialog::FindTextDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindTextDialog"));
    setWindowTitle(QStringLiteral(u"尋找"));
    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setMinimumWidth(240);
    ckCase = new QCheckBox(QStringLiteral(u"大小寫須相符"), this);
    ckCase->setObjectName(QStringLiteral("ckCase"));
    ckFromFirst = new QCheckBox(QStringLiteral(u"從第一頁開始"), this);
    ckFromFirst->setObjectName(QStringLiteral("ckFromFirst"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral(u"確定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral(u"取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing to look for: OK stays off.
    auto* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(edText, &QLineEdit::textChanged, ok,
            [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral(u"尋找內容:"), edText);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ckCase);
    layout->addWidget(ckFromFirst);
    layout->addWidget(buttons);
}

QString FindTextDialog::Text() const { return edText->text(); }

Qt::CaseSensitivity FindTextDialog::Case() const
{
    return ckCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool FindTextDialog::FromFirstPage() const { return ckFromFirst->isChecked(); }

} // namespace kx::report
