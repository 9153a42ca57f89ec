/*
 * Starts the framework with the parameters it is given, prints the resulting WorkDir and blocks
 * until a line or the end of input arrives, so a caller can look at the running state before
 * FrameworkFinalize ends it.
 */
#include "framework/core/session.h"
#include "framework/core/startup.h"

#include <QApplication>
#include <QTextStream>

#include <iostream>
#include <string>

// Usage: kx_session_probe [--time sszzz] [parameters 1..15]
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    kx::StartupOptions options;
    options.developmentMode = false;
    if (args.size() >= 2 && args[0] == u"--time") {
        const QTime fixed = QTime::fromString(args[1], QStringLiteral("sszzz"));
        // The format has seconds and milliseconds only: 07123 is 7.123 s past midnight.
        options.now = [fixed] { return fixed; };
        args = args.mid(2);
    }
    options.arguments = args;
    kx::FrameworkStartup(options);
    // endl flushes, so a caller reading a pipe gets the folder before the probe blocks.
    std::cout << kx::WorkDir.toStdString() << std::endl;
    std::string line;
    std::getline(std::cin, line);
    kx::FrameworkFinalize();
    return 0;
}
