// The support server's request parsing: form bodies, percent-decoding, the path segments it
// builds download addresses from, and the Host header those addresses start with.
#include "fuzz_input.h"
#include "support_server/download_urls.h"
#include "support_server/form_body.h"
#include "support_server/url_text.h"

#include <httplib.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built with its length, so NUL bytes inside the input survive.
    const std::string input(reinterpret_cast<const char*>(data), size);
    namespace ss = kx::support_server;
    for (const char* name : {"field1", "TYPE", ""})
        ss::FormField(input, name);
    ss::PercentDecode(input, true);
    const std::string encoded = ss::EncodePathSegment(input);
    // Must hold for any bytes, so a name with a slash or a percent sign has to come back exactly.
    if (ss::PercentDecode(encoded, false) != input)
        kx::fuzz::Fail("an encoded path segment does not decode to itself");
    // The percent sign is allowed because it starts the escapes.
    if (encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%")
        != std::string::npos)
        kx::fuzz::Fail("an encoded path segment holds a reserved character");
    ss::ProgramFilePath(input);
    ss::ToolFilePath(input, input);

    httplib::Request request;
    // Set directly, without httplib's header parsing, so even line breaks reach ServerOrigin.
    request.headers.emplace("Host", input);
    request.local_addr = "127.0.0.1";
    request.local_port = 8080;
    const std::string origin = ss::ServerOrigin(request);
    if (origin.rfind("http://", 0) != 0 || origin.find_first_of("/?#@ \r\n", 7) != std::string::npos)
        kx::fuzz::Fail("the download origin is no plain http://host[:port]");
    return 0;
}
