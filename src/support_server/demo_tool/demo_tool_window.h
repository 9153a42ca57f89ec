#pragma once
// The stand-in for a remote-support tool in demo catalogues: a window that says which tool
// it stands for, so a run shows that the launcher started the right one.
#include <QString>
#include <QWidget>

class QLabel;

namespace kx {

// "TeamViewer15" for .../TeamViewer15.exe: the tool is whatever the copy is named.
QString ToolNameFromProgramPath(const QString& programPath);

class DemoToolWindow : public QWidget {
    Q_OBJECT
public:
    explicit DemoToolWindow(const QString& toolName, QWidget* parent = nullptr);

    QString Caption() const;

private:
    QLabel* caption_;
};

} // namespace kx
