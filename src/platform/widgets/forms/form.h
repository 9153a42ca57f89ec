#pragma once
// The base of every form: named components in creation order, creation and show hook points
// that the framework fills, key preview, modal results, border kinds, the maximised state, the
// form colour and a status bar. Controls are placed by position and docked with SetControlAlign
// (no Qt layouts), so zoom and stored layouts can move them as designed.
#include "platform/widgets/forms/components.h"
#include "platform/widgets/forms/modal_result.h"

#include <QDialog>
#include <functional>

class QAbstractButton;

namespace kx {

class StatusBar;

enum class BorderStyle { Sizeable, Dialog, Single, None, ToolWindow, SizeToolWin };

class Form : public QDialog {
    Q_OBJECT
public:
    using Hook = std::function<void(Form&)>;
    // key is a Qt::Key; a handler that deals with it sets it to 0 and the control never sees it.
    using KeyHandler = std::function<void(Form&, int& key, Qt::KeyboardModifiers shift)>;
    using CloseQueryHandler = std::function<void(Form&, bool& canClose)>;

    // Process-wide hook points, empty until the framework installs them. Create runs before
    // the form's OnCreate; Show before its OnShow; Shown after it.
    static Hook FormCreateHook;
    static Hook FormShowHook;
    static Hook FormShownHook;

    // New forms take this colour (ColorNone: the platform's).
    static void SetDefaultColor(int color);
    static int DefaultColor();

    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Makes a form and runs its creation handlers once its constructor has built it.
    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        T* form = new T(std::forward<Args>(args)...);
        form->RunCreate();
        return form;
    }
    // Runs FormCreateHook then OnCreate, once; showing a form made with plain new runs it too.
    void RunCreate();
    bool CreateDone() const { return created_; }

    // --- Components owned by the form.
    template <class T>
    T* Own(const QString& name, T* component)
    {
        return kx::Own(this, name, component);
    }
    QList<QObject*> Components() const { return kx::Components(this); }
    QObject* FindComponent(const QString& name) const { return kx::FindComponent(this, name); }

    // --- Keys.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on);

    // --- Modal use.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    // A result other than mrNone ends a modal showing with it.
    void SetModalResult(int result);
    // A click on button ends the modal showing with result.
    void SetButtonModalResult(QAbstractButton* button, int result);

    // --- Border, state, colour.
    BorderStyle Border() const { return border_; }
    void SetBorder(BorderStyle border);
    bool Sizeable() const { return border_ == BorderStyle::Sizeable || border_ == BorderStyle::SizeToolWin; }
    // Moves and sizes the outer frame; a fixed border is kept fixed at the new size.
    void SetBounds(int left, int top, int width, int height);
    bool Maximized() const;
    void SetMaximized(bool on);
    int Color() const { return color_; }
    void SetColor(int color);

    // --- Status bar: sbMsg docked at the bottom, made on first call.
    StatusBar* EnsureStatusBar(const QString& name = QStringLiteral("sbMsg"));
    StatusBar* FormStatusBar() const;

    // Handlers, as a form assigns them.
    Hook OnCreate, OnShow, OnClose, OnDestroy;
    KeyHandler OnKeyDown;
    CloseQueryHandler OnCloseQuery;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs OnKeyDown; true when it consumed the key.
    bool FireKeyDown(QKeyEvent* event);
    void ApplyBorder();

    bool created_ = false;
    bool keyPreview_ = false;
    bool inModal_ = false;
    int modalResult_ = mrNone;
    BorderStyle border_ = BorderStyle::Sizeable;
    int color_;
};

} // namespace kx
