/*
 * Builds the search form once, in the constructor, and keeps no copy of the answers. The accessors
 * read the widgets directly, so they give what the fields hold at the time of the call, whether
 * the dialog was accepted or cancelled; the caller has to look at the dialog's result first.
 */
#include "platform/report/preview/find_dialog.h"

#include "platform/report/texts/report_texts.h"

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
    setWindowTitle(ReportText(QStringLiteral("find.caption")));
    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setMinimumWidth(240);
    ckCase = new QCheckBox(ReportText(QStringLiteral("find.matchCase")), this);
    ckCase->setObjectName(QStringLiteral("ckCase"));
    ckFromFirst = new QCheckBox(ReportText(QStringLiteral("find.fromFirst")), this);
    ckFromFirst->setObjectName(QStringLiteral("ckFromFirst"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(ReportText(QStringLiteral("button.ok")));
    buttons->button(QDialogButtonBox::Cancel)->setText(ReportText(QStringLiteral("button.cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing to look for: OK stays off.
    auto* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    // Passing the button as context ends the connection when the button is destroyed, so the
    // captured pointer is not used after that. Only a text of length zero turns OK off: a single
    // space counts as something to look for.
    connect(edText, &QLineEdit::textChanged, ok,
            [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });

    auto* form = new QFormLayout;
    form->addRow(ReportText(QStringLiteral("find.text")), edText);
    // Giving the dialog as parent installs this as its layout; the form layout needs no parent,
    // since addLayout takes it over.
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
