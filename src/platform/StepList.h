#pragma once
// Work in pieces, in order: run all at once (a script, a test, the desktop),
// or a few pieces a frame (a page has one thread, and a scene built inside
// one frame would stall it for a good part of a second).
#include <chrono>
#include <deque>
#include <functional>

namespace platform {

class StepList {
  public:
    // Runs once.
    void Add(std::function<void()> step);
    // Runs again and again, once per turn, until it answers true.
    void AddRepeated(std::function<bool()> step);

    // Runs steps until `budget` has been spent, at least one; true once none is left.
    bool RunFor(std::chrono::microseconds budget);
    void RunAll();
    bool Done() const { return steps_.empty(); }

  private:
    std::deque<std::function<bool()>> steps_;
};

}  // namespace platform
