#include "platform/Signals.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

// Counts only go up; "cleared" remembers the count at the last clear.
std::atomic<unsigned> requests{0};
std::atomic<unsigned> cleared{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "signal handlers need a lock-free counter");

extern "C" void OnQuitSignal(int) {
    requests.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a blocking read or sleep goes on; the loop polls the flag
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitRequested() {
    return requests.load() != cleared.load();
}

void ClearQuitRequests() {
    cleared.store(requests.load());
}

bool QuitSignalWatch::Take() {
    const unsigned now = requests.load();
    if (!QuitRequested() || now == seen_) return false;
    seen_ = now;
    return true;
}

}  // namespace platform
