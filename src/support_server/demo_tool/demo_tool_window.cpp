/*
 * Builds a small window that shows a tool name in its title and labels, with a button that closes
 * it. The name is passed in by the caller, which can derive it from a program path with
 * ToolNameFromProgramPath.
 */
#include "support_server/demo_tool/demo_tool_window.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

QString ToolNameFromProgramPath(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    // Only a final ".exe" is cut, in any case: "Tool.EXE" gives "Tool", while "Tool15.2" stays
    // whole.
    if (name.endsWith(QStringLiteral(u".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

DemoToolWindow::DemoToolWindow(const QString& toolName, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral(u"示範連線程式：") + toolName);

    caption_ = new QLabel(QStringLiteral(u"示範連線程式：") + toolName, this);
    // font() gives a copy, so the changes show only after setFont.
    QFont big = caption_->font();
    big.setPixelSize(22);
    big.setBold(true);
    caption_->setFont(big);

    auto* english = new QLabel(QStringLiteral(u"Demo remote-support tool: ") + toolName, this);
    auto* note = new QLabel(QStringLiteral(u"此程式僅供示範，不會建立任何連線。\n"
                                           u"This program stands in for the real tool and "
                                           u"makes no connection."),
                            this);
    note->setWordWrap(true);
    auto* close = new QPushButton(QStringLiteral(u"關閉"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The layout and the widgets are children of the window and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(english);
    layout->addWidget(note);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(420);
}

QString DemoToolWindow::Caption() const { return caption_->text(); }

} // namespace kx
