#pragma once

#include "platform/data/connection.h"

namespace kx {

// The framework's runtime connection. Set by the module that opens the database session; queries
// created without a connection use it. Null while no session is open.
extern Connection* xDB;

}  // namespace kx
