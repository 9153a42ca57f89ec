#include "platform/data/xdb.h"

namespace kx {

Connection* xDB = nullptr;

}  // namespace kx
