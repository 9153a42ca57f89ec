#pragma once
// The connection that queries created without one of their own run on. The framework keeps its
// connection xDB here (framework/core/session.h); null while no session is open.

namespace kx {

class Connection;

Connection*& DefaultConnection();

} // namespace kx
