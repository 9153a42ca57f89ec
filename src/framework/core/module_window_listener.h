#pragma once
// A module's main window as the other modules of the ERP see it: found by its caption (followed
// when the window's title changes), brought to the front on request and handed texts.
#include "platform/os/module_window.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QTimer;
class QWidget;

namespace kx {

class ModuleWindowListener : public QObject {
    Q_OBJECT
public:
    // Makes window (a top-level widget) findable under its title from now on; the listener
    // belongs to the window.
    explicit ModuleWindowListener(QWidget* window);
    ~ModuleWindowListener() override;

    QWidget* Window() const { return window_; }
    // The caption the window can be found by; empty while it cannot be found (no title, or a
    // window of another process holds the same caption; then it is tried again every second).
    QString Caption() const { return caption_; }

    // The listener of this process whose window has caption, or whose window is found, or null.
    static ModuleWindowListener* ForCaption(const QString& caption);
    static ModuleWindowListener* ForWindow(const os::ModuleWindow& window);
    // The window as another module of this process finds it.
    os::ModuleWindow AsModuleWindow() const;

    // What another module's request does: restore the window and bring it to the front; hand it
    // "program;data", split at the first ";".
    void ShowWindow();
    void Receive(const QString& text);

signals:
    void ShowRequested();
    // program is the text before the first ";", data the rest; without a ";" all is program.
    void TextReceived(const QString& program, const QString& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Channel; // the socket (POSIX) or the copy-data filter (Windows)
    void Listen();

    QPointer<QWidget> window_;
    QString caption_;
    bool listening_ = false;
    QTimer* retry_ = nullptr;
    std::unique_ptr<Channel> channel_;
};

} // namespace kx
