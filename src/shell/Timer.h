#pragma once
// The one delayed-task service of the game: runs a task once, some seconds of
// game time from now, on an owner of the caller's choosing. The wait belongs
// to the owner: if it is destroyed or deactivated first, the task never runs.
// A delay of 0 runs on the next frame, never during the call. There is no
// cancel: callers that must not lose work pick an owner that outlives the wait.
#include <functional>

#include "platform/Object.h"

class Timer {
  public:
    using Task = std::function<void()>;

    Timer() = delete;

    static void Schedule(platform::Object& owner, float delay, Task task);
};
