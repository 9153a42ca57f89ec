#pragma once
// The framework's small non-modal notice window ("please wait" and the like). At most one
// exists; an empty text, ShowMsg and the error report close it.
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace kx {

class AnimationControl;

class TMsgBox_f : public QWidget {
    Q_OBJECT
public:
    explicit TMsgBox_f(QWidget* parent = nullptr);

    QLabel* imIcon = nullptr;
    QLabel* anMsg = nullptr; // the clip, in the icon's place while it plays
    QPlainTextEdit* mmMsg = nullptr;

    // Whether BmpDir/MsgBox.avi was found and could be read.
    bool HasAnimation() const;
    void ShowAnimation(bool animate);
    void StartAnimation();
    bool AnimationRunning() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AnimationControl* player_ = nullptr;
};

// Shows or updates the notice window; an empty Text closes it.
void ShowNotice(const QString& Text, bool Animate = false);

// Closes the notice window if there is one.
void CloseNotice();

// The notice window that exists, or nullptr.
TMsgBox_f* NoticeWindow();

} // namespace kx
