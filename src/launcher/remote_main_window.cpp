/*
 * Builds the launcher's window in code and turns clicks into started programs, opened folders or
 * opened web pages. A tool button carries a Tag that indexes RApps; btRAPPClick derives the folder
 * and executable from that entry, fetches the files if the executable is missing, and starts it
 * through RunRApp. Showing the window, or returning to it from another non-modal window of the
 * program, starts Timer1, whose timeout handler continues according to the run mode. Paths and the
 * server address come from data_, which must be filled before the window is constructed and must
 * outlive it.
 */
#include "launcher/remote_main_window.h"

#include "framework/core/main_window.h"
#include "framework/core/msg_dialog.h"
#include "launcher/app_title.h"
#include "launcher/launcher_settings.h"
#include "launcher/remote_main_data.h"
#include "launcher/tool_pictures.h"
#include "platform/base/native_path.h"
#include "platform/net/busy_loop.h"
#include "platform/os/file_system.h"
#include "platform/os/process_start.h"
#include "platform/widgets/application.h"
#include "platform/widgets/pixel_font.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>
#include <system_error>

namespace kx {

void WaitMs(int ms) { BusyWait(ms); }

// The order of construction matters. The status bar must exist before FormCreate writes to its
// panels, and Timer1 must exist before the window is shown, because showEvent starts it. RApps is
// filled by FormCreate, still inside the constructor, so no click can meet an empty table.
TRemoteMain_f::TRemoteMain_f(TRemoteMain_df& data, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                      | Qt::WindowCloseButtonHint),
      data_(data)
{
    setObjectName(QStringLiteral("RemoteMain_f"));
    setWindowTitle(AppTitle);
    setFont(PixelFont(QStringLiteral(u"細明體"), 16));
    ShellOpener = [](const QString& target) { return os::ShellOpen(target.toStdWString()); };
    // Kept as a replaceable function so that the update steps can be run without ending the
    // process.
    Terminator = [] { Application::Terminate(); };

    auto* client = new QWidget(this);
    client->setFixedSize(515, 469);
    setCentralWidget(client);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* canvas = new QWidget(client);
    // The canvas has the only stretch factor, so it gets what the two fixed strips leave: 469 - 18
    // - 20 = 431 pixels. Its children are placed by absolute coordinates, and the lowest of them
    // start at 404 and 405, so raising a strip's height cuts into them.
    column->addWidget(canvas, 1);

    Label1 = new QLabel(QStringLiteral(u"請點選連線方式"), canvas);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(PixelFont(QStringLiteral("Tahoma"), 21));
    Label1->setStyleSheet(QStringLiteral("color: #0000ff"));
    Label1->move(120, 15);
    Label1->adjustSize();

    Label2 = new QLabel(QStringLiteral(u"----  備用連線方式  ----"), canvas);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(PixelFont(QStringLiteral("Tahoma"), 13));
    Label2->setStyleSheet(QStringLiteral("color: #787878"));
    Label2->move(173, 185);
    Label2->adjustSize();

    Button1 = MakeToolButton(QStringLiteral("Button1"), QStringLiteral(u"Teamviewer 11  (建議)"), 6, 110, 52,
                             57, 0, 0);
    btTV15 = MakeToolButton(QStringLiteral("btTV15"), QStringLiteral("Teamviewer 15") + QString(11, u' '), 5,
                            110, 115, 57, 0, 1);
    btAD7 = MakeToolButton(QStringLiteral("btAD7"), QStringLiteral("AnyDesk 7") + QString(16, u' '), 4, 110,
                           207, 48, 1, 2);
    btAD3 = MakeToolButton(QStringLiteral("btAD3"), QStringLiteral(u"AnyDesk 3 (WinXP用) "), 3, 110, 258, 57,
                           1, 3);
    btAR = MakeToolButton(QStringLiteral("btAR"), QStringLiteral("Aweray Remote 2") + QString(6, u' '), 2,
                          110, 321, 57, 2, 4);
    btAD6 = MakeToolButton(QStringLiteral("btAD6"), QStringLiteral("AnyDesk 6") + QString(12, u' '), 1, 419,
                           276, 57, 1, 5);
    btAD6->hide();
    // Changing a widget's parent hides it, so visibility has to be set again after setParent.
    // btAD6 stays hidden but keeps its Tag 1, its click handler and its place in the tab order.
    for (QPushButton* b : {Button1, btTV15, btAD7, btAD3, btAR, btAD6})
        b->setParent(canvas), b->setVisible(b != btAD6);

    ckRunAdmin = new QCheckBox(QStringLiteral(u"以系統管理員執行連線程式"), canvas);
    ckRunAdmin->setObjectName(QStringLiteral("ckRunAdmin"));
    ckRunAdmin->setChecked(true);
    ckRunAdmin->move(24, 404);
    ckRunAdmin->adjustSize();

    lbRemoteFiles = new QLabel(QStringLiteral(u"手動下載連線程式"), canvas);
    lbRemoteFiles->setObjectName(QStringLiteral("lbRemoteFiles"));
    QFont link = PixelFont(QStringLiteral(u"細明體"), 16);
    link.setUnderline(true);
    lbRemoteFiles->setFont(link);
    lbRemoteFiles->setForegroundRole(QPalette::Highlight);
    lbRemoteFiles->setCursor(Qt::PointingHandCursor);
    lbRemoteFiles->move(379, 405);
    lbRemoteFiles->adjustSize();
    // The label has no clicked signal, so its mouse events are caught by eventFilter and judged in
    // LinkMouseEvent.
    lbRemoteFiles->installEventFilter(this);
    qApp->installEventFilter(this); // activation changes of every window of the program

    // Tab order as designed: the five visible tool buttons, the hidden one, then the check box.
    setTabOrder(Button1, btTV15);
    setTabOrder(btTV15, btAD7);
    setTabOrder(btAD7, btAD3);
    setTabOrder(btAD3, btAR);
    setTabOrder(btAR, btAD6);
    setTabOrder(btAD6, ckRunAdmin);

    pnBottom = new QWidget(client);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setFixedHeight(18);
    column->addWidget(pnBottom);

    BuildStatusBar();
    column->addWidget(sbMsg);
    BuildMenu();

    // Defers the start-up work to half a second after an activation instead of running it inside
    // showEvent. Being single-shot, it fires once for each start.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TRemoteMain_f::Timer1Timer);

    FormCreate();

    // The size must be final before centring, so this follows the menu and the status bar. With an
    // available area of 1920 x 1040 at the origin and a window of 515 x 490, the centres are (959,
    // 519) and (257, 244), so the window moves to (702, 275).
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The tag must be an index of RApps from 1 to 6, since btRAPPClick looks the tool up by it. The
// picture is an index into the array below, 0 to 2, and is not range-checked.
QPushButton* TRemoteMain_f::MakeToolButton(const QString& name, const QString& caption, int tag, int left,
                                           int top, int height, int picture, int)
{
    // Drawn once, at the first call, and shared by all buttons. Pixmaps need a running GUI
    // application, so this must not become a namespace-level constant.
    static const QPixmap pictures[] = {DrawToolPicture(ToolPicture::TeamViewer),
                                       DrawToolPicture(ToolPicture::AnyDesk),
                                       DrawToolPicture(ToolPicture::AweRay)};
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setProperty("Tag", tag);
    button->setFont(PixelFont(QStringLiteral("Tahoma"), 16));
    button->setIcon(QIcon(pictures[picture]));
    button->setIconSize(QSize(50, 50));
    button->setGeometry(left, top, 273, height);
    // The button itself is captured, so a single handler can serve all six and read the Tag from
    // its sender.
    connect(button, &QPushButton::clicked, this, [this, button] { btRAPPClick(button); });
    return button;
}

void TRemoteMain_f::BuildMenu()
{
    N1 = menuBar()->addMenu(QStringLiteral(u"功能"));
    N1->setObjectName(QStringLiteral("N1"));
    mmPath = N1->addAction(QStringLiteral(u"開啟程式位置"), this, &TRemoteMain_f::mmPathClick);
    mmPath->setObjectName(QStringLiteral("mmPath"));
    mmAppPath = N1->addAction(QStringLiteral(u"開啟連線程式位置"), this, &TRemoteMain_f::mmAppPathClick);
    mmAppPath->setObjectName(QStringLiteral("mmAppPath"));
    N1->addSeparator()->setObjectName(QStringLiteral("N2"));
    mmClear = N1->addAction(QStringLiteral(u"清除連線程式"), this, &TRemoteMain_f::mmClearClick);
    mmClear->setObjectName(QStringLiteral("mmClear"));
    mmHelp = N1->addAction(QStringLiteral(u"說明網站"), this, &TRemoteMain_f::mmHelpClick);
    mmHelp->setObjectName(QStringLiteral("mmHelp"));
}

// The panels are addressed by position from here on: 0 shows the version, and the loops here and
// in FormCreate expect exactly three. Adding or removing a panel means changing both loops.
void TRemoteMain_f::BuildStatusBar()
{
    sbMsg = new StatusBar(centralWidget());
    sbMsg->setObjectName(QStringLiteral("sbMsg"));
    sbMsg->setFont(PixelFont(QStringLiteral(u"新細明體"), 13));
    sbMsg->AddPanel(80, Qt::AlignHCenter);
    sbMsg->AddPanel(90, Qt::AlignHCenter);
    sbMsg->AddPanel(50, Qt::AlignLeft);
    // The bar's designed height: taller, it would push the bottom panel over the link label.
    sbMsg->layout()->setContentsMargins(1, 1, 1, 1);
    sbMsg->setFixedHeight(20);
    for (int i = 0; i < 3; ++i) {
        QLabel* panel = sbMsg->Panel(i);
        panel->setFont(PixelFont(QStringLiteral(u"細明體"), 13));
        panel->setFixedHeight(18); // the face's line box is taller than its 13-pixel glyphs
        QPalette palette = panel->palette();
        palette.setColor(QPalette::WindowText, QColor(0x69, 0x69, 0x69));
        panel->setPalette(palette);
    }
    // Only the version panel reacts; a double click on it repeats the version check.
    connect(sbMsg, &StatusBar::PanelDoubleClicked, this, [this](int index) {
        if (index == 0)
            sbMsgPanels0DblClick();
    });
}

void TRemoteMain_f::FormCreate()
{
    RApps = MakeRApps();
    sbMsg->SetText(0, QStringLiteral(u"版本:") + RemoteVer);
    for (int i = 0; i < 3; ++i) {
        QLabel* panel = sbMsg->Panel(i);
        QPalette palette = panel->palette();
        // The panels take the window's own background colour. palette() gives a read-only
        // reference, so a copy is changed and set back.
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
        panel->setPalette(palette);
    }
}

void TRemoteMain_f::SetStatus(int panel, const QString& text) { sbMsg->SetText(panel, text); }

// Starting a timer that is already running restarts it, so several activations within 500 ms lead
// to one timeout.
void TRemoteMain_f::FormActivate() { Timer1->start(); }

void TRemoteMain_f::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first showing counts as an activation even where no window manager ever activates
    // the window (a bare X server, the offscreen platform).
    if (!shownOnce_) {
        shownOnce_ = true;
        FormActivate();
    }
}

void TRemoteMain_f::TrackActivation(QObject* watched, QEvent::Type type)
{
    // Qt sends the activation to the new window before the deactivation to the old one, and
    // activeWindow() already names the new one (null: another program has the focus).
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return;
    // This test uses the flag left by the previous activation change, so it must come before the
    // flag is recomputed below. Example: switching to another non-modal window of the program sets
    // the flag; on the way back this window's WindowActivate finds it set and calls FormActivate,
    // and then the flag is cleared because the active window is this one again.
    if (watched == this && type == QEvent::WindowActivate && cameFromOwnWindow_ && shownOnce_)
        FormActivate();
    const QWidget* now = QApplication::activeWindow();
    // Only a return from another non-modal window of ours is a new activation; not one from a
    // modal dialog, a menu, or another program.
    cameFromOwnWindow_ = now && now != this && !now->isModal()
        && !(now->windowType() == Qt::Popup || now->windowType() == Qt::ToolTip);
}

// Sees the events of the whole application as well as those of the link label. Activation changes
// are only observed: returning false lets them go on to their receiver.
bool TRemoteMain_f::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) {
        TrackActivation(watched, type);
        return false;
    }
    // The label is covered by two filters, its own and the application's, and Qt runs the
    // application's first. LinkMouseEvent returns true for presses and releases, which stops them
    // there, so one click is not handled twice.
    if (watched == lbRemoteFiles)
        return LinkMouseEvent(event);
    return QMainWindow::eventFilter(watched, event);
}

bool TRemoteMain_f::LinkMouseEvent(QEvent* event)
{
    // Like a web link: a left press and a left release on the label open it; a right click or
    // a press dragged off the label does not.
    if (event->type() == QEvent::MouseButtonPress) {
        // Assigned, not just set, so that a right press also clears an earlier left one.
        linkPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool open = linkPressed_ && mouse->button() == Qt::LeftButton
            && lbRemoteFiles->rect().contains(mouse->position().toPoint());
        // Cleared before the page is opened, so a release without a new press cannot open it
        // again.
        linkPressed_ = false;
        if (open)
            lbRemoteFilesClick();
        return true;
    }
    return false;
}

// For example, a RAppPath of C:\KX\KXRemote and the name AnyDesk7 give C:\KX\KXRemote\AnyDesk7.
QString TRemoteMain_f::ToolFolder(const TRApp& app) const
{
    return data_.RAppPath + QDir::separator() + app.Name;
}

QString TRemoteMain_f::ToolExecutable(const TRApp& app) const
{
    return ToolFolder(app) + QDir::separator() + app.ExeName;
}

// Example: Button1 has Tag 6, so entry 6, TeamViewer11, is used and its TeamViewer11.exe is
// started. at() throws std::out_of_range for a Tag above 6 rather than reading past the table.
void TRemoteMain_f::btRAPPClick(QPushButton* sender)
{
    const TRApp app = RApps.at(sender->property("Tag").toInt());
    const QString folder = ToolFolder(app);
    const QString exe = ToolExecutable(app);
    if (!QFileInfo(folder).isDir() && !os::CreateDirectories(NativePath(folder)))
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"無法建立目錄:") + folder, QString(),
                QStringLiteral("001"));
    // Only the executable's presence is tested, so a tool already fetched starts without a
    // download or a pause. A newer copy on the server is therefore picked up only after
    // mmClearClick has removed the folder.
    if (!QFileInfo::exists(exe)) {
        GetAppFiles(app.Name, folder);
        WaitMs(StartDelayMs);
    }
    RunRApp(exe);
}

// The check box is read at the moment of the start, so a change applies to the next click. It is
// checked at construction, which makes the elevated start the default.
void TRemoteMain_f::RunRApp(const QString& path)
{
    if (ckRunAdmin->isChecked())
        ShellRunAs(path, QString());
    else
        os::StartProcess(path.toStdWString());
}

void TRemoteMain_f::ShellRunAs(const QString& file, const QString& parameters)
{
    // A refusal known only later (POSIX) reaches the error report like an immediate one.
    os::StartElevated(file.toStdWString(), parameters.toStdWString(), [](const std::string& message) {
        // Queued to the application object, so the error is handled from its event loop and not
        // inside the callback. The message is captured by value because the callback's reference
        // may be gone by the time the loop gets to it.
        QMetaObject::invokeMethod(
            qApp,
            [message] { Application::HandleException(std::make_exception_ptr(std::runtime_error(message))); },
            Qt::QueuedConnection);
    });
}

void TRemoteMain_f::mmPathClick() { ShellOpener(data_.ExePath); }

void TRemoteMain_f::mmAppPathClick() { ShellOpener(data_.RAppPath); }

void TRemoteMain_f::mmHelpClick()
{
    ShellOpener(ServerRoot(data_.BaseURL) + QStringLiteral("/cs/web/RemoteHelp.aspx"));
}

void TRemoteMain_f::lbRemoteFilesClick()
{
    ShellOpener(ServerRoot(data_.BaseURL) + QStringLiteral("/remoteFiles.html"));
}

// Stops at the first folder that cannot be removed: the ones before it are already gone, the later
// ones stay, and the completion message is not shown.
void TRemoteMain_f::mmClearClick()
{
    // Must start at 1. Entry 0 has an empty name, so ToolFolder would give RAppPath itself and the
    // whole tool folder would be deleted.
    for (int i = 1; i <= 6; ++i) {
        const QString folder = ToolFolder(RApps[i]);
        // A tool that was never downloaded has no folder; testing for it first keeps that case
        // from counting as a failure.
        if (QFileInfo::exists(folder) && !os::RemoveDirectoryTree(NativePath(folder)))
            throw std::runtime_error(QStringLiteral(u"無法刪除目錄:%1").arg(folder).toStdString());
    }
    ShowMsg(QStringLiteral("W"), QStringLiteral(u"清除完成!"), QString(), QStringLiteral("001"));
}

void TRemoteMain_f::sbMsgPanels0DblClick() { CheckRemoteVer(); }

} // namespace kx
