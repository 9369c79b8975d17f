#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {

double SystemWallClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double fraction = duration<double>(now.time_since_epoch()).count() - static_cast<double>(seconds);
    // tm_gmtoff is the local offset from UTC at this moment, daylight saving included.
    return static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff) + fraction;
}

}  // namespace platform
