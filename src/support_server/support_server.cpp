/*
 * Answers the launcher's web API and serves the catalogue's files, their signatures and the
 * manifest over HTTP. The constructor sets up the worker pool, limits and routes; after that Bind
 * must succeed before Run, which blocks until Stop. A request first passes the pre-routing
 * handler, which resets the per-thread log counters, checks the header size and applies the status
 * test hook, and then goes to its route. Handlers report trouble through Fail or by throwing,
 * which the exception handler turns into a 500. Workers run handlers at the same time, so shared
 * state must guard itself.
 */
#include "support_server/support_server.h"

#include "support_server/api_key.h"
#include "support_server/download_urls.h"
#include "support_server/file_response.h"
#include "support_server/file_validators.h"
#include "support_server/form_body.h"
#include "support_server/json_text.h"
#include "support_server/request_log.h"
#include "support_server/web_pages.h"
#include "support_server/worker_pool.h"

#include <httplib.h>

#include <charconv>
#include <fstream>
#include <iterator>

namespace kx::support_server {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kText = "text/plain; charset=utf-8";

// Absent gives nullopt, malformed gives -1. Both callers refuse negative numbers, so "cut=12x"
// ends in a 400 instead of being ignored.
std::optional<long long> IntParam(const httplib::Request& req, const char* name)
{
    if (!req.has_param(name))
        return std::nullopt;
    const std::string text = req.get_param_value(name);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size())
        return -1;
    return value;
}

// The request line and the header fields as they came (close enough: separators included).
size_t HeaderBytes(const httplib::Request& req)
{
    // The 4 covers two spaces and a line end here, and a colon, a space and a line end below: "GET
    // /a HTTP/1.1" counts 3 + 2 + 8 + 4 = 17.
    size_t bytes = req.method.size() + req.target.size() + req.version.size() + 4;
    for (const auto& [name, value] : req.headers)
        bytes += name.size() + value.size() + 4;
    return bytes;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

} // namespace

SupportServer::SupportServer(const ServerSetup& setup, RequestLog& log)
    : catalogue_(setup.catalogue), apiKey_(setup.apiKey), testHooks_(setup.testHooks),
      maxHeaderBytes_(static_cast<size_t>(setup.maxHeaderBytes)), log_(log),
      http_(std::make_unique<httplib::Server>())
{
    // Both objects exist or neither does; the handlers take a null pointer to mean that nothing is
    // signed.
    if (setup.signingKeyPem) {
        signatures_ = std::make_unique<SignatureCache>(*setup.signingKeyPem);
        manifests_ = std::make_unique<ManifestPublisher>(*setup.signingKeyPem,
                                                         std::chrono::hours(24) * setup.manifestDays);
    }
    WorkerPoolSettings pool;
    pool.threads = static_cast<size_t>(std::max(setup.threads, 8));
    // The two limits are parsed independently, so --threads 300 with the default maximum of 256
    // raises the maximum to 300.
    pool.maxThreads = static_cast<size_t>(std::max(setup.maxThreads, setup.threads));
    pool.slowHeader = std::chrono::seconds(std::max(setup.slowHeaderSec, 1));
    // httplib calls this when it starts listening and deletes the queue itself. The settings are
    // captured by copy, as the constructor has returned by then.
    http_->new_task_queue = [this, pool] {
        return new WorkerPool(pool, [this](const std::string& text) { log_.Note(text); });
    };
    http_->set_read_timeout(setup.readTimeoutSec);
    http_->set_write_timeout(setup.readTimeoutSec);
    http_->set_keep_alive_max_count(static_cast<size_t>(std::max(setup.keepAliveRequests, 1)));
    // The web API's bodies are a few dozen bytes.
    http_->set_payload_max_length(64 * 1024);
    // Runs on the worker after the reply has gone out, when the streamed bytes have been counted.
    // RequestFinished answers the RequestStarted of the pre-routing handler.
    http_->set_logger([this](const Request& req, const Response& res) {
        log_.Write(req, res);
        WorkerPool::RequestFinished();
    });
    AddRoutes();
}

SupportServer::~SupportServer() = default;

// Returns the real port, which the caller learns only here when it asked for 0, or a negative
// number on failure.
int SupportServer::Bind(const std::string& host, int port)
{
    if (port == 0)
        return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool SupportServer::Run() { return http_->listen_after_bind(); }

void SupportServer::Stop() { http_->stop(); }

void SupportServer::Fail(Response& res, int status, const std::string& why) const
{
    res.status = status;
    res.set_content(why + "\n", kText);
}

void SupportServer::AddRoutes()
{
    http_->set_pre_routing_handler([this](const Request& req, Response& res) {
        // Must come first: the thread may still hold the counts of an earlier request, and a reply
        // made in this handler is logged as well.
        RequestLog::BeginRequest();
        WorkerPool::RequestStarted();
        if (const size_t bytes = HeaderBytes(req); bytes > maxHeaderBytes_) {
            log_.Note("request header too large: " + std::to_string(bytes) + " bytes from "
                      + (req.remote_addr.empty() ? std::string("-") : req.remote_addr));
            Fail(res, 431, "request header too large");
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!testHooks_)
            return httplib::Server::HandlerResponse::Unhandled;
        // Comes before routing, so ?status=503 works on any path, even one without a route.
        if (const auto status = IntParam(req, "status")) {
            if (*status < 200 || *status > 599)
                Fail(res, 400, "status must be from 200 to 599");
            else
                Fail(res, static_cast<int>(*status), "test status " + std::to_string(*status));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_error_handler([](const Request&, Response& res) {
        // Text set by Fail stays; this fills replies httplib makes on its own, such as the 404 for
        // an unknown path.
        if (res.body.empty() && !res.content_provider_)
            res.set_content("HTTP status " + std::to_string(res.status) + '\n', kText);
    });
    http_->set_exception_handler([this](const Request&, Response& res, std::exception_ptr ep) {
        std::string why = "internal error";
        try {
            if (ep)
                std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
        }
        log_.Note("error: " + why);
        Fail(res, 500, why);
    });

    http_->Post("/CS/api/Remote/GetRemoteVer",
                [this](const Request& req, Response& res) { GetRemoteVer(req, res); });
    http_->Post("/CS/api/Remote/GetAppFiles",
                [this](const Request& req, Response& res) { GetAppFiles(req, res); });

    http_->Get("/CS/files/manifest.json",
               [this](const Request&, Response& res) { SendManifest(res, false); });
    http_->Get("/CS/files/manifest.json.sig",
               [this](const Request&, Response& res) { SendManifest(res, true); });
    // The lookup is handed over as a function because SendCatalogueFile may need it twice, for the
    // file behind a .sig name and for the name itself.
    http_->Get("/CS/files/program/([^/]+)", [this](const Request& req, Response& res) {
        SendCatalogueFile(req, res, req.matches[1],
                          [this](const std::string& name) { return catalogue_.ProgramFile(name); });
    });
    http_->Get("/CS/files/tools/([^/]+)/([^/]+)", [this](const Request& req, Response& res) {
        const std::string key = req.matches[1];
        SendCatalogueFile(req, res, req.matches[2],
                          [this, key](const std::string& name) { return catalogue_.ToolFile(key, name); });
    });

    http_->Get("/cs/web/RemoteHelp.aspx",
               [](const Request&, Response& res) { res.set_content(HelpPageHtml(), kHtml); });
    http_->Get("/remoteFiles.html", [this](const Request&, Response& res) {
        res.set_content(DownloadPageHtml(catalogue_), kHtml);
    });
}

// On false the 401 is already in res, so the caller just returns.
bool SupportServer::Authorized(const Request& req, Response& res) const
{
    if (req.has_header("WebAPIKey") && ApiKeyMatches(req.get_header_value("WebAPIKey"), apiKey_))
        return true;
    Fail(res, 401, "WebAPIKey missing or wrong");
    return false;
}

// True means the reply is settled, even if it is a 500 for an unreadable file; false lets the
// caller build the real one.
bool SupportServer::SendTestReply(const std::string& route, Response& res) const
{
    if (!testHooks_)
        return false;
    const auto file = catalogue_.TestReply(route);
    if (!file)
        return false;
    if (!SendFile(res, *file, std::nullopt, kJson))
        Fail(res, 500, "cannot read the test reply for " + route);
    return true;
}

void SupportServer::GetRemoteVer(const Request& req, Response& res) const
{
    if (!Authorized(req, res) || SendTestReply("GetRemoteVer", res))
        return;
    try {
        // JsonMembers holds views, so these strings must live until JsonObject has copied them.
        const std::string version = catalogue_.Version();
        const std::string exeName = catalogue_.ProgramFileName();
        const std::string exeUrl = ServerOrigin(req) + ProgramFilePath(exeName);
        res.set_content(JsonObject({{"Ver", version}, {"ExeName", exeName}, {"ExeUrl", exeUrl}}), kJson);
    } catch (const CatalogueError& e) {
        log_.Note(std::string("catalogue: ") + e.what());
        Fail(res, 500, e.what());
    }
}

void SupportServer::GetAppFiles(const Request& req, Response& res) const
{
    if (!Authorized(req, res))
        return;
    // An empty TYPE is let through to the catalogue, unlike a missing one.
    const auto key = FormField(req.body, "TYPE");
    if (!key)
        return Fail(res, 400, "TYPE missing");
    // A key names one folder below tools/ and nothing else.
    if (!key->empty() && (key->find("..") != std::string::npos || !IsPlainName(*key)))
        return Fail(res, 400, "TYPE is not a tool key");
    // Placed after the checks on TYPE, so a bad request gets its 400 with test hooks too.
    if (SendTestReply("GetAppFiles", res))
        return;

    // An exception from the catalogue is not caught here; the exception handler logs it and sends
    // the 500.
    const std::vector<std::string> names = catalogue_.ToolFiles(*key);
    std::vector<std::string> urls;
    const std::string origin = ServerOrigin(req);
    // Built in the order of names, so each line of UrlsStr belongs to the same line of FilesStr.
    for (const std::string& name : names)
        urls.push_back(origin + ToolFilePath(*key, name));
    const std::string files = JoinLines(names);
    const std::string links = JoinLines(urls);
    res.set_content(JsonObject({{"FilesStr", files}, {"UrlsStr", links}}), kJson);
}

void SupportServer::SendManifest(Response& res, bool signature)
{
    if (!manifests_)
        return Fail(res, 404, "no manifest: the server signs nothing");
    SignedManifest manifest;
    // A canned manifest is read and signed anew on each request, past the publisher's stored copy,
    // so an edit shows at once.
    const auto canned = testHooks_ ? catalogue_.TestReply("manifest.json") : std::nullopt;
    try {
        if (canned) {
            std::ifstream in(*canned, std::ios::binary);
            manifest.json.assign(std::istreambuf_iterator<char>(in), {});
            manifest.signature = manifests_->Sign(manifest.json);
        } else {
            // Get returns a copy, so text and signature stay a pair even if another request issues
            // a new manifest meanwhile.
            manifest = manifests_->Get(catalogue_);
        }
    } catch (const std::exception& e) {
        log_.Note(std::string("manifest: ") + e.what());
        return Fail(res, 500, e.what());
    }
    if (signature)
        res.set_content(reinterpret_cast<const char*>(manifest.signature.data()), manifest.signature.size(),
                        "application/octet-stream");
    else
        res.set_content(manifest.json, kJson);
}

void SupportServer::SendCatalogueFile(
    const Request& req, Response& res, const std::string& name,
    const std::function<std::optional<std::filesystem::path>(const std::string&)>& find)
{
    if (!IsPlainName(name))
        return Fail(res, 400, "not a file name");

    if (signatures_ && name.ends_with(".sig") && name.size() > 4) {
        // For "a.exe.sig" this looks up a.exe. If there is none, the name goes on as an ordinary
        // one, so a file really called that can still be found.
        if (const auto signedFile = find(name.substr(0, name.size() - 4))) {
            const FileSignature sig = signatures_->Get(*signedFile);
            res.set_content(reinterpret_cast<const char*>(sig.data()), sig.size(),
                            "application/octet-stream");
            return;
        }
    }

    const auto file = find(name);
    if (!file)
        return Fail(res, 404, "no such file in the catalogue");
    std::optional<std::uint64_t> cut;
    if (testHooks_) {
        if (const auto n = IntParam(req, "cut")) {
            if (*n < 0)
                return Fail(res, 400, "cut must be a byte count");
            cut = static_cast<std::uint64_t>(*n);
        }
    }
    const auto validators = ValidatorsOf(*file);
    if (validators) {
        res.set_header("ETag", validators->etag);
        res.set_header("Last-Modified", validators->lastModified);
        res.set_header("Accept-Ranges", "bytes");
    }
    // httplib serves the request's ranges after this handler returns; when the client's copy is of
    // another version of the file, it gets the whole current file instead.
    auto& ranges = const_cast<Request&>(req).ranges;
    // Without validators nothing can be compared, so the whole file goes out then too.
    if (req.has_header("If-Range")
        && (!validators || !IfRangeMatches(req.get_header_value("If-Range"), *validators)))
        ranges.clear();
    // httplib would announce a negative length for a range past the end.
    std::error_code ec;
    const auto size = static_cast<long long>(std::filesystem::file_size(*file, ec));
    for (const auto& [first, last] : ranges) {
        // httplib marks a missing end with -1: "-500" is (-1, 500) and "500-" is (500, -1). For a
        // file of 1000 bytes, 1000-1099 and "-0" lie outside, while 990-1099 overlaps and passes.
        const bool outside = first < 0 ? last <= 0 : first >= size || (last >= 0 && last < first);
        if (ec || outside) {
            // One bad range refuses the whole request; the ranges are dropped because they were
            // meant for the file, not for the error text.
            ranges.clear();
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            return Fail(res, 416, "the range lies outside the file");
        }
    }
    if (!SendFile(res, *file, cut))
        Fail(res, 500, "cannot read the file");
}

} // namespace kx::support_server
