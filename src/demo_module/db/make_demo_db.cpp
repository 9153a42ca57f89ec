// kx_make_demo_db OUT.db [--force]: writes a fresh demo ERP database.
#include "demo_module/db/demo_database.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // removeAll returns how many entries it took out, so --force may stand before or after the
    // path.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    // The dash test catches mistyped options: --forse alone ends with the usage text and code 2
    // instead of becoming a file name.
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        std::fprintf(stderr,
                     "usage: kx_make_demo_db OUT.db [--force]\n"
                     "  --force  replace OUT.db when it exists\n");
        return 2;
    }
    try {
        // rows keeps its default, Base, so the sample orders are left out.
        kx::CreateDemoDatabase(args[0], force);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kx_make_demo_db: %s\n", error.what());
        return 1;
    }
    std::printf("%s\n", args[0].toLocal8Bit().constData());
    return 0;
}
