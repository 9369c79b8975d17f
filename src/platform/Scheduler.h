#pragma once
// Delayed tasks and timed sequences, both bound to an owner object and both
// waiting on the game clock. They run inside the frame loop, never once their
// owner is destroyed or deactivated, and a delay of 0 runs on the next frame.
//
// A sequence is a C++20 coroutine (returning Routine) that co_awaits
// WaitSeconds / NextFrame. Stopping it keeps its place; starting it again
// resumes from where it stood, at once (so a loop stopped during a wait skips
// the rest of that wait).
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Handle.h"

namespace platform {

class Object;
class Scheduler;
class Sequence;

class Routine {
  public:
    struct promise_type {
        Sequence* sequence = nullptr;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using HandleType = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    HandleType Get() const { return handle_; }

  private:
    HandleType handle_;
};

// co_await WaitSeconds{s}: resumes once s seconds of game time have passed
// (at the first frame at or after that moment, never in the same frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

class Sequence {
  public:
    // The body is called once, on the first Start, to make the coroutine.
    Sequence(Object& owner, std::function<Routine()> body);
    ~Sequence();
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    void Start();  // first time: runs to the first wait; after Stop: resumes at once
    void Stop();   // keeps its place
    void Reset();  // drops the coroutine; the next Start begins from the top (never call from the body)
    bool IsRunning() const { return running_; }
    bool IsFinished() const;

  private:
    friend struct WaitSeconds;
    friend struct NextFrame;
    friend class Scheduler;
    void Resume();
    void WakeAt(double time, bool nextFrameOnly);

    Scheduler& scheduler_;
    Handle<Object> owner_;
    std::function<Routine()> body_;
    Routine routine_;
    uint64_t id_;
    uint64_t generation_ = 0;  // bumps on every stop/resume so stale wake-ups are ignored
    bool running_ = false;
    bool suspended_ = false;  // suspended inside a wait
};

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs task once, delay seconds of game time from now, unless owner is
    // destroyed or deactivated first.
    void Schedule(Object& owner, double delay, std::function<void()> task);

    double Now() const { return now_; }
    uint64_t Frame() const { return frame_; }
    size_t PendingTasks() const { return tasks_.size(); }

    // Called by the scene: a new frame begins at game time `now`; anything
    // scheduled from here on waits for the next frame.
    void BeginFrame(double now);
    // Runs the tasks and sequence wake-ups that are due (once per frame).
    void RunDue();
    // The owner (and its subtree) was deactivated or is being destroyed: its
    // tasks die and its sequences stop.
    void OnOwnerDeactivated(const Object& owner);

  private:
    friend class Sequence;
    struct Entry {
        double due;
        uint64_t order;
        uint64_t frameAdded;
        bool isWake;
        uint64_t id;  // task id or sequence id
        uint64_t generation;
        bool operator>(const Entry& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };
    struct Task {
        Handle<Object> owner;
        std::function<void()> fn;
    };
    void Push(double due, bool isWake, uint64_t id, uint64_t generation);

    double now_ = 0;
    uint64_t frame_ = 0;
    uint64_t nextOrder_ = 0;
    uint64_t nextId_ = 1;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue_;
    std::unordered_map<uint64_t, Task> tasks_;
    std::unordered_map<uint64_t, Sequence*> sequences_;
};

}  // namespace platform
