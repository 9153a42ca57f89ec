/*
 * Keeps a single notice window behind a guarded pointer, which turns null by itself once the
 * window is destroyed. ShowNotice lets pending events run, builds a window if none is left, then
 * sets the picture, text and clip before painting. CloseNotice deletes the window at once, while
 * closing the window itself stops the clip and leaves the deletion to Qt.
 */
#include "framework/core/notice_window.h"

#include "framework/core/kind_icons.h"
#include "framework/core/main_window.h"
#include "framework/core/session.h"
#include "platform/os/debugger.h"
#include "platform/widgets/animation_control.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace kx {

namespace {
QPointer<TMsgBox_f> g_notice;
}

TMsgBox_f::TMsgBox_f(QWidget* parent) : QWidget(parent)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Staying on top gets in the way of a debugger's windows.
    if (!os::DebuggerAttached())
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setObjectName(QStringLiteral("TMsgBox_f"));
    setWindowTitle(QStringLiteral(u"訊息視窗"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral(u"細明體"));
    font.setPixelSize(16);
    setFont(font);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // Without a valid DlgColor the background falls back to light grey, C0C0C0.
    palette.setColor(QPalette::Window, DlgColor.isValid() ? DlgColor : QColor(0xC0, 0xC0, 0xC0));
    setPalette(palette);
    setFixedSize(281, 71);

    imIcon = new QLabel(this);
    imIcon->setObjectName(QStringLiteral("imIcon"));
    imIcon->setGeometry(8, 9, KindIconSize, KindIconSize);
    imIcon->setPixmap(KindIconPixmap(KindIcon::Information));

    player_ = new AnimationControl(this);
    anMsg = player_;
    anMsg->setObjectName(QStringLiteral("anMsg"));
    // The clip shares the icon's top left corner, so ShowAnimation shows one and hides the other.
    anMsg->move(imIcon->pos());
    anMsg->hide();
    player_->Load(BmpDir + QStringLiteral("/MsgBox.avi"));

    mmMsg = new QPlainTextEdit(this);
    mmMsg->setObjectName(QStringLiteral("mmMsg"));
    mmMsg->setGeometry(53, 9, 211, 50);
    mmMsg->setReadOnly(true);
    mmMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memo = mmMsg->palette();
    memo.setColor(QPalette::Text, QColor(0, 0, 128));
    mmMsg->setPalette(memo);
}

bool TMsgBox_f::HasAnimation() const { return player_->Loaded(); }

void TMsgBox_f::ShowAnimation(bool animate)
{
    // Without a playable clip the icon stays, rather than an empty space.
    const bool clip = animate && player_->Loaded();
    anMsg->setVisible(clip);
    imIcon->setVisible(!clip);
}

void TMsgBox_f::StartAnimation() { player_->Start(); }

bool TMsgBox_f::AnimationRunning() const { return player_->Running(); }

void TMsgBox_f::closeEvent(QCloseEvent* event)
{
    // Deletion on close is deferred, so the clip is stopped here instead of running on in a hidden
    // window.
    player_->Stop();
    QWidget::closeEvent(event);
}

TMsgBox_f* NoticeWindow() { return g_notice.data(); }

void CloseNotice()
{
    if (TMsgBox_f* notice = g_notice.data()) {
        // Emptied before the delete, so NoticeWindow already returns nullptr while the destructor
        // runs.
        g_notice = nullptr;
        delete notice; // its clip stops with it
    }
}

void ShowNotice(const QString& Text, bool Animate)
{
    if (Text.isEmpty()) {
        CloseNotice();
        return;
    }
    // Pending events first: they may still close the window we are about to update.
    QCoreApplication::processEvents();
    if (!g_notice) {
        g_notice = new TMsgBox_f;
        // Centred only on creation: an update leaves the window where the user has moved it.
        CentreOverMainWindow(g_notice);
    }
    TMsgBox_f* notice = g_notice;
    notice->ShowAnimation(Animate);
    notice->mmMsg->setPlainText(Text);
    if (Animate)
        notice->StartAnimation();
    notice->show();
    // Paints immediately, so the text is visible even if the caller now works on without returning
    // to the event loop.
    notice->repaint();
}

} // namespace kx
