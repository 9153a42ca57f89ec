// kx_support_server: the launcher's peer for runs, tests and benchmarks.
#include "support_server/file_signing.h"
#include "support_server/request_log.h"
#include "support_server/server_options.h"
#include "support_server/support_server.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>

using namespace kx::support_server;

namespace {

std::string ReadKeyFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the signing key " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Serve(const ServerOptions& options)
{
    ServerSetup setup;
    setup.catalogue = options.catalogue;
    setup.apiKey = options.apiKey;
    setup.testHooks = options.testHooks;
    setup.threads = options.threads;
    setup.maxThreads = options.maxThreads;
    setup.readTimeoutSec = options.readTimeoutSec;
    setup.keepAliveRequests = options.keepAliveRequests;
    setup.maxHeaderBytes = options.maxHeaderBytes;
    setup.slowHeaderSec = options.slowHeaderSec;
    setup.manifestDays = options.manifestDays;
    if (!options.signingKeyFile.empty()) {
        setup.signingKeyPem = ReadKeyFile(options.signingKeyFile);
        kx::PublicKeyBase64(*setup.signingKeyPem); // refuse a bad key now, not on the first .sig
    }
    RequestLog log(options.logFile);

    // Signals are taken by one thread with sigwait, so the workers the server starts never
    // see them and stopping is an ordinary call.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    SupportServer server(setup, log);
    const int port = server.Bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "kx_support_server: cannot listen on " << options.host << ':' << options.port << '\n';
        return 1;
    }
    const bool v6 = options.host.find(':') != std::string::npos;
    std::cout << "listening on http://" << (v6 ? "[" + options.host + "]" : options.host) << ':' << port
              << std::endl;
    log.Note("serving " + options.catalogue + " on port " + std::to_string(port)
             + (options.testHooks ? " with test hooks" : "") + (setup.signingKeyPem ? ", files signed" : ""));

    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        // A signal right after the "listening" line may come before Run() has started, when a
        // stop would be lost: keep asking until the server has ended.
        while (!finished) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool ok = server.Run();
    finished = true;
    // Wake the stopper if the server ended on its own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    log.Note("stopped");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    ServerOptions options;
    try {
        options = ParseServerOptions(argc, argv, std::getenv("KXREMOTE_WEBAPI_KEY"));
    } catch (const std::invalid_argument& e) {
        std::cerr << "kx_support_server: " << e.what() << "\n\n" << UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    try {
        if (options.printPublicKey) {
            std::cout << kx::PublicKeyBase64(ReadKeyFile(options.signingKeyFile)) << std::endl;
            return 0;
        }
        return Serve(options);
    } catch (const std::exception& e) {
        std::cerr << "kx_support_server: " << e.what() << '\n';
        return 1;
    }
}
