#pragma once
// What every form of the demo module shares: Enter and arrow navigation through the framework's
// key handler, a status bar, and a layout kept per user across restarts.
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/forms/form.h"

#include <exception>

class QLabel;
class QPushButton;

namespace kx {

class DemoForm : public Form {
    Q_OBJECT
public:
    // name is the form's component name, under which its layout is kept.
    explicit DemoForm(const QString& name, QWidget* parent = nullptr);

    // The status bar's message panel.
    void ShowStatus(const QString& text);

    // Tells the user what failed, with the technical detail below it.
    static void ShowFailure(const QString& what, const std::exception& error);

protected:
    QWidget* AddPanel(const QString& name, Align align, int size);
    QLabel* AddLabel(QWidget* parent, const QString& caption, int left, int top, int width = 60);
    QPushButton* AddButton(QWidget* parent, const QString& name, const QString& caption, int left);
};

} // namespace kx
