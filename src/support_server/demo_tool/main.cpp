// kx_demo_tool: copied into demo catalogues under each tool's executable name.
#include "support_server/demo_tool/demo_tool_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the window as PNG to FILE and exit."),
                                        QStringLiteral("FILE"));
    parser.addOption(screenshot);
    parser.process(app);

    // argv[0], not the resolved executable: a link named after a tool stands for that tool.
    kx::DemoToolWindow window(kx::ToolNameFromProgramPath(app.arguments().constFirst()));
    window.show();
    if (!parser.isSet(screenshot))
        return app.exec();

    int result = 1;
    QTimer::singleShot(0, [&] {
        if (window.grab().save(parser.value(screenshot), "PNG"))
            result = 0;
        else
            std::fprintf(stderr, "kx_demo_tool: cannot write %s\n", qPrintable(parser.value(screenshot)));
        app.quit();
    });
    app.exec();
    return result;
}
