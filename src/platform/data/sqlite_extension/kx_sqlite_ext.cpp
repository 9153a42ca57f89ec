// A SQLite loadable extension for databases reached through the SQLite ODBC driver: the driver
// loads it into each connection it opens (its LoadExt attribute), and it hands the raw handle
// to the process that asked for it, which registers the same functions and collations as on a
// direct connection. It holds no logic of its own, so both ways stay alike.
#include <sqlite3ext.h>

SQLITE_EXTENSION_INIT1

namespace {
using Registrar = int (*)(sqlite3*, char**);
Registrar g_registrar = nullptr;
} // namespace

extern "C" {

// Set by the process before it opens an ODBC connection; the driver loads this same module,
// so the pointer is shared.
__attribute__((visibility("default"))) void kx_sqlite_ext_set_registrar(Registrar registrar)
{
    g_registrar = registrar;
}

// The entry point SQLite derives from the file name kx_sqlite_ext.so.
__attribute__((visibility("default"))) int sqlite3_kxsqliteext_init(sqlite3* db, char** error,
                                                                    const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (g_registrar == nullptr) {
        *error = sqlite3_mprintf("kx_sqlite_ext: no KX program registered the connection functions");
        return SQLITE_ERROR;
    }
    return g_registrar(db, error);
}
}
