#pragma once
// A few threads that run the jobs handed to them, oldest first. For work
// that is pure computation and can overlap the frame (making pictures).
// The pool starts with the threads the first burst of work wants (a first
// frame's pictures) and lets each go once it has been idle for a while, so
// a game at rest keeps none; a later burst starts them again, up to the same
// number. A small bounded set rather than one thread per job: the C library
// keeps a heap per thread it has seen at once, so dozens of threads each
// leave memory behind, while a few reuse the heaps of those that went.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
  public:
    // At most `threads` threads, started at once; each ends after `idle`
    // without work. With none (or none the machine can give), jobs run at
    // once on the caller's thread.
    explicit WorkerPool(unsigned threads, std::chrono::milliseconds idle = std::chrono::seconds(2));
    // Runs the jobs still waiting, then lets the threads go.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <typename F>
    auto Submit(F job) -> std::future<decltype(job())> {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto result = task->get_future();
        if (Queue([task] { (*task)(); })) {
            wake_.notify_one();
        } else {
            (*task)();
        }
        return result;
    }

    // The threads running now.
    size_t Threads() const;

  private:
    // Queues the job, starting a thread when none is free; false when there
    // is no thread to run it.
    bool Queue(std::function<void()> job);
    // With the lock held.
    void Start();
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    const unsigned most_;
    const std::chrono::milliseconds idle_;
    unsigned running_ = 0, waiting_ = 0;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> ended_;  // threads that left on their own, to join
};

}  // namespace platform
