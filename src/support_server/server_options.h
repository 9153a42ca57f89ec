#pragma once
// Command line of kx_support_server.
#include <string>

namespace kx::support_server {

// The key the launcher sends unless its settings say otherwise.
inline constexpr const char* kDefaultApiKey = "MOA-KVTB-3817#-R52Q9046!!";

struct ServerOptions {
    std::string catalogue;
    std::string host = "127.0.0.1";
    int port = 0; // 0: the system picks a free port
    std::string apiKey;
    std::string signingKeyFile;
    std::string logFile; // empty: stderr
    int threads = 32;
    int maxThreads = 256;
    int readTimeoutSec = 5;
    int keepAliveRequests = 100;
    int maxHeaderBytes = 64 * 1024;
    int slowHeaderSec = 10;
    int manifestDays = 7; // validity of the signed manifest
    bool allowRemote = false;
    bool testHooks = false;
    bool printPublicKey = false;
    bool help = false;
};

// envApiKey is KXREMOTE_WEBAPI_KEY, or null when it is not set. Throws std::invalid_argument with
// a message for the user when the command line cannot be used.
ServerOptions ParseServerOptions(int argc, const char* const* argv, const char* envApiKey);

// 127.0.0.0/8, ::1 (also IPv4-mapped) and "localhost".
bool IsLoopbackHost(const std::string& host);

std::string UsageText();

} // namespace kx::support_server
