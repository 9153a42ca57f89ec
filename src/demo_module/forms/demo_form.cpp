/*
 * Gives the module's forms their common behaviour and small factories for panels, labels and
 * buttons. The constructor attaches key handling, loads the layout on show and saves it on close,
 * and creates the status bar that ShowStatus writes to.
 */
#include "demo_module/forms/demo_form.h"

#include "framework/core/form_key_nav.h"
#include "framework/core/layout_store.h"
#include "framework/core/msg_dialog.h"
#include "platform/base/error.h"
#include "platform/widgets/status_bar.h"

#include <QLabel>
#include <QPushButton>

namespace kx {

DemoForm::DemoForm(const QString& name, QWidget* parent) : Form(parent)
{
    setObjectName(name);
    SetKeyPreview(true);
    OnKeyDown = [](Form& form, int& key, Qt::KeyboardModifiers shift) { FormKeyNav(form, key, shift); };
    OnShow = [](Form& form) { LoadFormSet(form, true); };
    OnClose = [](Form& form) { SaveFormSet(form, true); };
    StatusBar* bar = EnsureStatusBar();
    // Panel 0 is left for a form's own hint, as the customer form uses it; ShowStatus writes to
    // panel 1.
    bar->AddPanel(420, Qt::AlignLeft | Qt::AlignVCenter);
    bar->AddPanel(200, Qt::AlignLeft | Qt::AlignVCenter);
}

void DemoForm::ShowStatus(const QString& text) { FormStatusBar()->SetText(1, text); }

void DemoForm::ShowFailure(const QString& what, const std::exception& error)
{
    // Error carries its message as a QString; the text of other exceptions is read as UTF-8.
    const auto* kxError = dynamic_cast<const Error*>(&error);
    ShowMsg(QStringLiteral("E"), what, kxError ? kxError->Message() : QString::fromUtf8(error.what()),
            QStringLiteral("001"));
}

QWidget* DemoForm::AddPanel(const QString& name, Align align, int size)
{
    auto* panel = Own(name, new QWidget(this));
    panel->setObjectName(name);
    // size applies only across the docked edge: Top with 36 gives the form's full width by 36,
    // Left with 36 gives 36 by the full height.
    panel->resize(align == Align::Left || align == Align::Right ? size : width(),
                  align == Align::Left || align == Align::Right ? height() : size);
    SetControlAlign(panel, align);
    return panel;
}

QLabel* DemoForm::AddLabel(QWidget* parent, const QString& caption, int left, int top, int width)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(left, top + 3, width, 20);
    return label;
}

QPushButton* DemoForm::AddButton(QWidget* parent, const QString& name, const QString& caption, int left)
{
    auto* button = Own(name, new QPushButton(caption, parent));
    button->setObjectName(name);
    button->setGeometry(left, 5, 92, 26);
    return button;
}

} // namespace kx
