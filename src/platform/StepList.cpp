/*
 * Runs queued steps from the front within a time budget.
 */
#include "platform/StepList.h"

namespace platform {

void StepList::Add(std::function<void()> step) {
    // Answers true, so one run takes the step off the list.
    steps_.push_back([step = std::move(step)] {
        step();
        return true;
    });
}

void StepList::AddRepeated(std::function<bool()> step) {
    steps_.push_back(std::move(step));
}

bool StepList::RunFor(std::chrono::microseconds budget) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + budget;
    do {
        if (steps_.empty()) return true;
        // Taken off first: a step that throws is not run again.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        // An unfinished step goes back to the front, so later steps wait for it even if it added
        // some itself.
        if (!step()) steps_.push_front(std::move(step));
    } while (Clock::now() < until);
    return steps_.empty();
}

void StepList::RunAll() {
    while (!RunFor(std::chrono::hours(1))) {
    }
}

}  // namespace platform
