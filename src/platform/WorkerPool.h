#pragma once
// A few long-lived threads that run the jobs handed to them, oldest first.
// For work that is pure computation and can overlap the frame (making
// pictures). A fixed set of threads rather than one per job: the C library
// keeps a heap per thread it has seen, so threads made and dropped by the
// dozen each leave their memory behind, while a few lasting ones reuse theirs.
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
    // As many threads as asked for and the machine can give; with none, jobs
    // run at once on the caller's thread.
    explicit WorkerPool(unsigned threads);
    // Runs the jobs still waiting, then lets the threads go.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <typename F>
    auto Submit(F job) -> std::future<decltype(job())> {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto result = task->get_future();
        if (threads_.empty()) {
            (*task)();
        } else {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                jobs_.emplace_back([task] { (*task)(); });
            }
            wake_.notify_one();
        }
        return result;
    }

    size_t Threads() const { return threads_.size(); }

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
