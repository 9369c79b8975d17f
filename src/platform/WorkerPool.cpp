#include "platform/WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool HAS_THREADS = false;  // a page without shared memory: jobs run inline
#else
constexpr bool HAS_THREADS = true;
#endif
}  // namespace

WorkerPool::WorkerPool(unsigned threads, std::chrono::milliseconds idle)
    : most_(HAS_THREADS ? threads : 0), idle_(idle) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (unsigned i = 0; i < most_; ++i) Start();
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

size_t WorkerPool::Threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

void WorkerPool::Start() {
    // A thread that ended has let go of the lock and is only winding down.
    for (std::thread::id id : ended_) {
        const auto it = std::find_if(threads_.begin(), threads_.end(),
                                     [id](const std::thread& t) { return t.get_id() == id; });
        if (it == threads_.end()) continue;
        it->join();
        threads_.erase(it);
    }
    ended_.clear();
    if (running_ >= most_) return;
    try {
        threads_.emplace_back([this] { Run(); });
        ++running_;
    } catch (const std::system_error&) {
        // Fewer threads than asked for (maybe none): the jobs still run.
    }
}

bool WorkerPool::Queue(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.size() >= waiting_) Start();
    if (running_ == 0) return false;
    jobs_.push_back(std::move(job));
    return true;
}

void WorkerPool::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++waiting_;
        wake_.wait_for(lock, idle_, [this] { return stop_ || !jobs_.empty(); });
        --waiting_;
        if (jobs_.empty()) {
            --running_;
            // Left for want of work: joined by the next Start (or the destructor).
            if (!stop_) ended_.push_back(std::this_thread::get_id());
            return;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace platform
