#include "platform/widgets/forms/form.h"

#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/status_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace kx {

Form::Hook Form::FormCreateHook;
Form::Hook Form::FormShowHook;
Form::Hook Form::FormShownHook;

namespace {
int g_defaultColor = ColorNone;
}

void Form::SetDefaultColor(int color) { g_defaultColor = color; }
int Form::DefaultColor() { return g_defaultColor; }

Form::Form(QWidget* parent) : QDialog(parent), color_(ColorNone)
{
    // Forms are windows of their own, not sheets; Escape and Enter belong to the form's code.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    SetColor(g_defaultColor);
}

Form::~Form()
{
    if (OnDestroy)
        OnDestroy(*this);
}

void Form::RunCreate()
{
    if (created_)
        return;
    created_ = true;
    if (FormCreateHook)
        FormCreateHook(*this);
    if (OnCreate)
        OnCreate(*this);
}

void Form::SetKeyPreview(bool on)
{
    if (keyPreview_ == on)
        return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

int Form::ShowModal()
{
    RunCreate();
    modalResult_ = mrNone;
    inModal_ = true;
    exec();
    inModal_ = false;
    return modalResult_;
}

void Form::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && inModal_)
        done(result);
}

void Form::SetButtonModalResult(QAbstractButton* button, int result)
{
    connect(button, &QAbstractButton::clicked, this, [this, result] { SetModalResult(result); });
}

void Form::done(int result)
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(*this, canClose);
    if (!canClose) {
        modalResult_ = mrNone;
        return;
    }
    // Closing by the frame or Escape counts as cancel.
    modalResult_ = result == QDialog::Rejected && modalResult_ == mrNone ? mrCancel : result;
    if (OnClose)
        OnClose(*this);
    QDialog::done(modalResult_);
}

void Form::SetBorder(BorderStyle border)
{
    border_ = border;
    ApplyBorder();
}

void Form::ApplyBorder()
{
    setSizeGripEnabled(false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, !Sizeable());
    setWindowFlag(Qt::FramelessWindowHint, border_ == BorderStyle::None);
    if (Sizeable()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void Form::SetBounds(int left, int top, int width, int height)
{
    if (!Sizeable()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The outer frame is placed; the client area takes what the frame leaves.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    move(left, top);
    resize(std::max(0, width - dw), std::max(0, height - dh));
    if (!Sizeable())
        setFixedSize(size());
}

bool Form::Maximized() const { return windowState().testFlag(Qt::WindowMaximized); }

void Form::SetMaximized(bool on)
{
    setWindowState(on ? (windowState() | Qt::WindowMaximized) & ~Qt::WindowMinimized
                      : windowState() & ~Qt::WindowMaximized);
}

void Form::SetColor(int color)
{
    color_ = color;
    const QColor c = ColorFromValue(color);
    QPalette p = palette();
    p.setColor(QPalette::Window, c.isValid() ? c : QApplication::palette().color(QPalette::Window));
    setPalette(p);
    setAutoFillBackground(true);
}

StatusBar* Form::EnsureStatusBar(const QString& name)
{
    if (StatusBar* sb = FormStatusBar())
        return sb;
    auto* sb = Own(name, new StatusBar(this));
    sb->resize(width(), 24);
    SetControlAlign(sb, Align::Bottom);
    return sb;
}

StatusBar* Form::FormStatusBar() const
{
    for (QObject* c : Components()) {
        if (auto* sb = qobject_cast<StatusBar*>(c))
            return sb;
    }
    return nullptr;
}

void Form::showEvent(QShowEvent* event)
{
    RunCreate();
    if (!Sizeable())
        setFixedSize(size());
    if (FormShowHook)
        FormShowHook(*this);
    if (OnShow)
        OnShow(*this);
    if (FormShownHook)
        FormShownHook(*this);
    QDialog::showEvent(event);
}

bool Form::FireKeyDown(QKeyEvent* event)
{
    // A key event that carries only text (key code 0, as some input methods send it) holds no
    // key for a handler to take; read as "handled" it would swallow the text.
    if (!OnKeyDown || event->key() == 0)
        return false;
    int key = event->key();
    OnKeyDown(*this, key, event->modifiers());
    return key == 0;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // Without preview the form hears the keys its controls leave. Escape and Enter do nothing
    // by themselves on a form: its buttons and handlers decide.
    if (!keyPreview_ && FireKeyDown(event))
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Key preview: the form's key-down runs before the focused control gets the key.
bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !keyPreview_ || !isVisible())
        return QDialog::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return false;
    // The key travels from the focused control up to the form; preview it once, at the start.
    QWidget* first = QApplication::focusWidget();
    if (first ? w != first : w != this)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (FireKeyDown(ke)) {
        ke->accept();
        return true;
    }
    return false;
}

} // namespace kx
