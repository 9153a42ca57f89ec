/*
 * Holds one connection pointer for the program, null at first and returned by reference so callers
 * can replace it.
 */
#include "platform/data/default_connection.h"

namespace kx {

Connection*& DefaultConnection()
{
    static Connection* connection = nullptr;
    return connection;
}

} // namespace kx
