#pragma once
// The server's workers: a connection holds one worker for as long as it stays open, so the pool
// grows when every worker is busy (up to a ceiling) and notes connections that keep a worker
// while still sending their request header (slow or hostile clients).
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx::support_server {

struct WorkerPoolSettings {
    size_t threads = 32; // started at once
    size_t maxThreads = 256; // the pool never grows beyond this
    std::chrono::seconds slowHeader{10}; // a header still arriving after this is noted
};

class WorkerPool final : public httplib::TaskQueue {
public:
    using Note = std::function<void(const std::string&)>;
    WorkerPool(const WorkerPoolSettings& settings, Note note);
    ~WorkerPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    // On the worker thread: the request header has been read / the reply has been sent.
    static void RequestStarted();
    static void RequestFinished();

    size_t ThreadCount() const;

    struct Slot; // one worker's state

private:
    void StartWorker(); // with mutex_ held
    void Work(Slot& slot);
    void Watch();

    const WorkerPoolSettings settings_;
    const Note note_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable stopWatch_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::thread> threads_;
    std::thread watcher_;
    size_t idle_ = 0;
    bool saturatedNoted_ = false;
    bool shutdown_ = false;
};

} // namespace kx::support_server
