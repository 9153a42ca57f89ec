#pragma once
// The reference support server: the web API, the file downloads and the two web pages,
// served from a catalogue folder.
#include "support_server/catalogue.h"
#include "support_server/manifest.h"
#include "support_server/signature_cache.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace kx::support_server {

class RequestLog;

struct ServerSetup {
    std::string catalogue;
    std::string apiKey;
    std::optional<std::string> signingKeyPem; // files get a .sig when set
    bool testHooks = false;
    int threads = 32;
    int maxThreads = 256;
    int readTimeoutSec = 5; // per read or write on a connection
    int keepAliveRequests = 100; // requests on one connection before it is closed
    int maxHeaderBytes = 64 * 1024; // request line and header fields together
    int slowHeaderSec = 10; // a header still arriving after this is logged
    int manifestDays = 7;
};

class SupportServer {
public:
    // Throws CatalogueError when the catalogue folder does not exist.
    SupportServer(const ServerSetup& setup, RequestLog& log);
    ~SupportServer();
    SupportServer(const SupportServer&) = delete;
    SupportServer& operator=(const SupportServer&) = delete;

    // Binds host:port (port 0: a free one). Returns the port, or -1 when binding failed.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving could not start.
    bool Run();
    // Safe from any thread.
    void Stop();

private:
    using Request = httplib::Request;
    using Response = httplib::Response;

    void AddRoutes();
    bool Authorized(const Request& req, Response& res) const;
    bool SendTestReply(const std::string& route, Response& res) const;
    void GetRemoteVer(const Request& req, Response& res) const;
    void GetAppFiles(const Request& req, Response& res) const;
    // The signed manifest, or with signature its .sig; 404 when the server signs nothing.
    void SendManifest(Response& res, bool signature);
    // name may end in ".sig": then the signature of the file without it is sent.
    void
    SendCatalogueFile(const Request& req, Response& res, const std::string& name,
                      const std::function<std::optional<std::filesystem::path>(const std::string&)>& find);
    void Fail(Response& res, int status, const std::string& why) const;

    Catalogue catalogue_;
    std::string apiKey_;
    std::unique_ptr<SignatureCache> signatures_;
    std::unique_ptr<ManifestPublisher> manifests_;
    bool testHooks_;
    size_t maxHeaderBytes_;
    RequestLog& log_;
    std::unique_ptr<httplib::Server> http_;
};

} // namespace kx::support_server
