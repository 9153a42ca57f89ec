#pragma once
// The launcher's main window: one button per remote-support tool, the run-as-administrator
// choice, the menu and the status bar with the version and the server's answers.
#include "launcher/tool_catalogue.h"
#include "launcher/update_manifest.h"

#include <QEvent>
#include <QMainWindow>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace kx {

class StatusBar;
class TRemoteMain_df;

class TRemoteMain_f : public QMainWindow {
    Q_OBJECT
public:
    explicit TRemoteMain_f(TRemoteMain_df& data, QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* btTV15 = nullptr;
    QPushButton* btAD7 = nullptr;
    QPushButton* btAD3 = nullptr;
    QPushButton* btAR = nullptr;
    QPushButton* btAD6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* ckRunAdmin = nullptr;
    QLabel* lbRemoteFiles = nullptr;
    QWidget* pnBottom = nullptr;
    StatusBar* sbMsg = nullptr;
    QMenu* N1 = nullptr;
    QAction* mmPath = nullptr;
    QAction* mmAppPath = nullptr;
    QAction* mmClear = nullptr;
    QAction* mmHelp = nullptr;
    QTimer* Timer1 = nullptr;
    TRAppTable RApps;

    // Handlers.
    void btRAPPClick(QPushButton* sender);
    void mmPathClick();
    void mmAppPathClick();
    void mmClearClick();
    void mmHelpClick();
    void lbRemoteFilesClick();
    void sbMsgPanels0DblClick();
    void Timer1Timer();

    void RunRApp(const QString& path);
    void ShellRunAs(const QString& file, const QString& parameters);

    // The support-server calls.
    void CheckRemoteVer();
    void GetAppFiles(const QString& Name, const QString& Folder);

    // Where shell "open" requests go (folders, web pages); replaceable for tests.
    std::function<bool(const QString&)> ShellOpener;
    // Ends the program after an update step hands over to the next generation.
    std::function<void()> Terminator;
    // Pauses of the start and update sequences, in milliseconds.
    int StartDelayMs = 2000;
    int UpdateDelayMs = 500;

    // The folder of a tool, and its executable, below the tool folder.
    QString ToolFolder(const TRApp& app) const;
    QString ToolExecutable(const TRApp& app) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    QPushButton* MakeToolButton(const QString& name, const QString& caption, int tag, int left, int top,
                                int height, int picture, int tabOrder);
    void BuildMenu();
    void BuildStatusBar();
    // expected: the program file's entry in the signed manifest, when the server has one.
    void UpdateProgram(const QString& ver, const QString& exeUrl,
                       const std::optional<ManifestFile>& expected = std::nullopt);
    void SetStatus(int panel, const QString& text);
    void TrackActivation(QObject* watched, QEvent::Type type);
    bool LinkMouseEvent(QEvent* event);

    TRemoteMain_df& data_;
    bool shownOnce_ = false;
    bool cameFromOwnWindow_ = false;
    bool linkPressed_ = false;
};

// Waits without blocking painting or timers; user input meanwhile is dropped.
void WaitMs(int ms);

} // namespace kx
