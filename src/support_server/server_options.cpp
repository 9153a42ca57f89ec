/*
 * Turns the command line into checked settings. One pass reads the arguments, with numbers held to
 * a range as they are read; after it come the rules about required and combined options. --help
 * and --print-public-key return before the rules they do not need. Errors are thrown as
 * std::invalid_argument, with text meant for the user.
 */
#include "support_server/server_options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace kx::support_server {
namespace {

int ParseInt(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "80x" stops at the x, an empty text gives an error code,
    // and so does a value too large for int. "-5" parses but then falls below low.
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        throw std::invalid_argument(option + " needs a number from " + std::to_string(low) + " to "
                                    + std::to_string(high));
    return value;
}

} // namespace

// Judges the text alone and looks no name up: apart from "localhost", just numeric addresses can
// pass.
bool IsLoopbackHost(const std::string& host)
{
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

ServerOptions ParseServerOptions(int argc, const char* const* argv, const char* envApiKey)
{
    ServerOptions o;
    // A variable that is set but empty is taken as given; unless --api-key replaces it, the check
    // for an empty key below rejects it.
    o.apiKey = envApiKey ? envApiKey : kDefaultApiKey;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first '=', so --api-key=a=b gives the value a=b. hasValue is kept apart
        // from the text because --log= does give a value, an empty one.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // Moves the loop on when the value is an argument of its own, so an option may call this
        // just once.
        const auto next = [&]() -> std::string {
            if (hasValue)
                return value;
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        // Rejects --help=1 and the like instead of ignoring the value.
        const auto flag = [&] {
            if (hasValue)
                throw std::invalid_argument(arg + " takes no value");
            return true;
        };
        if (arg == "--catalogue")
            o.catalogue = next();
        else if (arg == "--host")
            o.host = next();
        else if (arg == "--port")
            o.port = ParseInt(arg, next(), 0, 65535);
        else if (arg == "--api-key")
            o.apiKey = next();
        else if (arg == "--signing-key")
            o.signingKeyFile = next();
        else if (arg == "--log")
            o.logFile = next();
        else if (arg == "--manifest-days")
            o.manifestDays = ParseInt(arg, next(), 1, 3650);
        else if (arg == "--threads")
            o.threads = ParseInt(arg, next(), 8, 1024);
        else if (arg == "--max-threads")
            o.maxThreads = ParseInt(arg, next(), 8, 4096);
        else if (arg == "--read-timeout")
            o.readTimeoutSec = ParseInt(arg, next(), 1, 3600);
        else if (arg == "--keep-alive-requests")
            o.keepAliveRequests = ParseInt(arg, next(), 1, 1000000);
        else if (arg == "--max-header-bytes")
            o.maxHeaderBytes = ParseInt(arg, next(), 1024, 16 * 1024 * 1024);
        else if (arg == "--slow-header-seconds")
            o.slowHeaderSec = ParseInt(arg, next(), 1, 3600);
        else if (arg == "--allow-remote")
            o.allowRemote = flag();
        else if (arg == "--test-hooks")
            o.testHooks = flag();
        else if (arg == "--print-public-key")
            o.printPublicKey = flag();
        else if (arg == "--help" || arg == "-h")
            o.help = flag();
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    // The loop has run to its end by now, so an unknown option is reported even next to --help.
    if (o.help)
        return o;
    // Printing the key serves nothing, so neither a catalogue nor a loopback host is asked for.
    if (o.printPublicKey) {
        if (o.signingKeyFile.empty())
            throw std::invalid_argument("--print-public-key needs --signing-key");
        return o;
    }
    if (o.catalogue.empty())
        throw std::invalid_argument("--catalogue is required");
    if (o.apiKey.empty())
        throw std::invalid_argument("the API key must not be empty");
    if (!o.allowRemote && !IsLoopbackHost(o.host))
        throw std::invalid_argument("refusing to listen on " + o.host
                                    + ", which is not a loopback address (use --allow-remote)");
    return o;
}

// The defaults and limits here repeat those of ServerOptions and the ParseInt calls, so change
// them together: 65536 is the 64 * 1024 of maxHeaderBytes.
std::string UsageText()
{
    return "usage: kx_support_server --catalogue DIR [options]\n"
           "  --host ADDR          address to listen on (default 127.0.0.1)\n"
           "  --allow-remote       allow an address other than loopback\n"
           "  --port N             port, 0 picks a free one (default 0)\n"
           "  --api-key KEY        WebAPIKey the web API requires\n"
           "                       (default: $KXREMOTE_WEBAPI_KEY, else the launcher's built-in key)\n"
           "  --signing-key PEM    Ed25519 private key; every file then also has a .sig\n"
           "  --print-public-key   print the signing key's public key (base64) and exit\n"
           "  --log FILE           request log (default stderr)\n"
           "  --threads N          worker threads started at once, at least 8 (default 32)\n"
           "  --max-threads N      the pool grows up to N when every worker is busy (default 256)\n"
           "  --read-timeout S     seconds one read or write on a connection may take (default 5)\n"
           "  --keep-alive-requests N  requests on one connection before it closes (default 100)\n"
           "  --max-header-bytes N request line and header fields, larger gets 431 (default 65536)\n"
           "  --slow-header-seconds S  log connections still sending their header after S (default 10)\n"
           "  --manifest-days N    validity of the signed manifest (default 7)\n"
           "  --test-hooks         enable ?cut=N and ?status=N for failure tests\n"
           "The first line on stdout is \"listening on http://HOST:PORT\".\n";
}

} // namespace kx::support_server
