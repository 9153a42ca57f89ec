/*
 * Runs queued connection jobs on a set of threads that grows on demand, and watches for
 * connections that stay too long in their request header. A job waits in a queue under the pool's
 * mutex until an idle worker takes it; when jobs outnumber idle workers, another worker is started
 * up to the ceiling. Each worker publishes its state in atomics, which the request hooks update
 * from that worker's own thread and the watcher reads. Shutdown lets the workers empty the queue
 * before they end.
 */
#include "support_server/worker_pool.h"

#include <atomic>

namespace kx::support_server {

namespace {

using Clock = std::chrono::steady_clock;

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

} // namespace

// What one worker is doing, read by the watcher without taking the pool's lock.
struct WorkerPool::Slot {
    std::atomic<bool> busy{false};
    std::atomic<bool> inHeader{false}; // waiting for (the rest of) a request header
    std::atomic<long long> since{0}; // when the current state began
    std::atomic<bool> noted{false};
};

namespace {
// Set by each worker for itself. On other threads it stays null, and the request hooks then do
// nothing.
thread_local WorkerPool::Slot* tSlot = nullptr;
}

// The ceiling is raised to the starting count if it is lower: threads 32 with maxThreads 8 gives
// 32.
WorkerPool::WorkerPool(const WorkerPoolSettings& settings, Note note)
    : settings_{settings.threads, std::max(settings.maxThreads, settings.threads), settings.slowHeader},
      note_(std::move(note))
{
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < settings_.threads; ++i)
        StartWorker();
    watcher_ = std::thread([this] { Watch(); });
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::StartWorker()
{
    // Slots are held by pointer so that the reference given to a thread survives growth of the
    // vector.
    slots_.push_back(std::make_unique<Slot>());
    Slot& slot = *slots_.back();
    ++idle_;
    threads_.emplace_back([this, &slot] { Work(slot); });
}

void WorkerPool::enqueue(std::function<void()> fn)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(fn));
        // With one idle worker and two queued jobs, one more worker is started. A new worker
        // counts as idle at once, before its thread first waits.
        if (jobs_.size() > idle_) {
            if (threads_.size() < settings_.maxThreads) {
                StartWorker();
            } else if (!saturatedNoted_) {
                saturatedNoted_ = true;
                note_("all " + std::to_string(threads_.size()) + " workers busy: new connections wait");
            }
        }
    }
    ready_.notify_one();
}

void WorkerPool::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        if (shutdown_)
            return;
        shutdown_ = true;
    }
    ready_.notify_all();
    stopWatch_.notify_all();
    for (auto& t : threads_)
        t.join();
    watcher_.join();
}

size_t WorkerPool::ThreadCount() const
{
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void WorkerPool::Work(Slot& slot)
{
    tSlot = &slot;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return shutdown_ || !jobs_.empty(); });
            if (jobs_.empty())
                return; // shut down and nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
            --idle_;
        }
        // The time is set before busy, so the watcher cannot pair a busy slot with the start of an
        // earlier job.
        slot.since = NowMs();
        slot.noted = false;
        slot.inHeader = true;
        slot.busy = true;
        job(); // serves one connection, its keep-alive requests included
        slot.busy = false;
        slot.inHeader = false;
        std::lock_guard lock(mutex_);
        ++idle_;
        if (jobs_.size() <= idle_)
            saturatedNoted_ = false;
    }
}

void WorkerPool::RequestStarted()
{
    if (tSlot) {
        tSlot->inHeader = false;
        tSlot->since = NowMs();
    }
}

void WorkerPool::RequestFinished()
{
    if (tSlot) {
        tSlot->since = NowMs();
        tSlot->noted = false;
        tSlot->inHeader = true; // a keep-alive connection may send the next one
    }
}

void WorkerPool::Watch()
{
    const long long limitMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(settings_.slowHeader).count();
    std::unique_lock lock(mutex_);
    while (!stopWatch_.wait_for(lock, std::chrono::milliseconds(500), [this] { return shutdown_; })) {
        int slow = 0;
        const long long now = NowMs();
        for (const auto& slot : slots_) {
            // The exchange comes last, so noted is set only for a slot that is really over the
            // limit, and each wait is reported once.
            if (slot->busy && slot->inHeader && now - slot->since > limitMs && !slot->noted.exchange(true))
                ++slow;
        }
        if (slow > 0) {
            lock.unlock();
            note_("slow request header: " + std::to_string(slow) + " connection(s) still sending after "
                  + std::to_string(settings_.slowHeader.count()) + " s");
            lock.lock();
        }
    }
}

} // namespace kx::support_server
