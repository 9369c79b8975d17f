#include "store/ClockGuard.h"

#include <algorithm>
#include <string>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"

namespace {

bool IsActionTimeKey(const std::string& key) {
    static const std::string SUFFIX = "_time";
    return key.size() > SUFFIX.size() && key.compare(key.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0;
}

bool IsEndTimeKey(const std::string& key) {
    return std::find(std::begin(ClockGuard::END_TIME_KEYS), std::end(ClockGuard::END_TIME_KEYS), key) !=
           std::end(ClockGuard::END_TIME_KEYS);
}

}  // namespace

void ClockGuard::HoldStampsToTheClock(double now) {
    platform::KeyValueStore* store = CPrefStore::Store();
    int held = 0;
    for (const std::string& key : store->Keys()) {
        if (!IsActionTimeKey(key)) continue;
        const auto* text = std::get_if<std::string>(store->Find(key));
        const auto time = text ? CPrefStore::ParseDouble(*text) : std::nullopt;
        if (!time) continue;
        const double limit = IsEndTimeKey(key) ? now + MAX_END_AHEAD : now + SLACK;
        if (*time <= limit) continue;
        CPrefStore::SetDouble(key, IsEndTimeKey(key) ? limit : now);
        ++held;
    }
    if (held > 0) platform::Log::Info("{} stored times lay ahead of the clock; they were brought back", held);
}

double ClockGuard::Check() {
    platform::KeyValueStore* store = CPrefStore::Store();
    if (store == nullptr) return 0;
    const double now = CUtils::GetCurrentTime();
    const double stored = CPrefStore::GetDouble(SEEN_KEY, 0);
    const double seen = std::max(latest_, stored);
    double back = 0;
    if (seen > now + SLACK) {
        back = seen - now;
        int moved = 0;
        for (const std::string& key : store->Keys()) {
            if (!IsActionTimeKey(key)) continue;
            // Action times are plain double text; anything else under such a
            // key is not ours to move.
            const auto* text = std::get_if<std::string>(store->Find(key));
            const auto time = text ? CPrefStore::ParseDouble(*text) : std::nullopt;
            if (!time || *time == 0) continue;  // 0: never stamped
            CPrefStore::SetDouble(key, *time - back);
            ++moved;
        }
        platform::Log::Info("the clock was set back by {:.0f} s; {} stored times moved back with it", back,
                            moved);
    }
    // Stamps only come from the file at start, or move with a clock set back.
    if (latest_ == 0 || back > 0) HoldStampsToTheClock(now);
    latest_ = back > 0 ? now : std::max(seen, now);
    // Stored only when it moves on by a second or more: to the second is
    // plenty to tell, at the next start, a clock set back from one that ran.
    if (back > 0 || now > stored + SLACK) CPrefStore::SetDouble(SEEN_KEY, now);
    return back;
}
