/*
 * Collects what happens in a bot run as lists stamped with game time, and answers the report's
 * questions from them. Samples and wall events push end_ forward, and the gap queries close their
 * last, still open stretch there, or at `within` when that comes sooner. Samples and ruby spends
 * are searched as they stand, so they must be in time order. Table and Csv write the same samples,
 * one for reading and one in full.
 */
#include "bot/BotRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "bot/BotOptions.h"
#include "economy/TrimNumberText.h"
#include "platform/Label.h"

namespace {

// Numbers as the screen writes them with its default suffixes (12.3K, 4.5M,
// and past 1000W the exponent form), so the table reads like the game.
std::string Short(double value) {
    // Written as a negated test so that nan goes this way too, along with values too large for the
    // cast to float below.
    if (!(std::abs(value) < std::numeric_limits<float>::max())) return fmt::format("{:.2e}", value);
    return platform::Label::PlainText(
        TrimNumberText::Format(static_cast<float>(value), TrimNumberText::Notation::Suffix));
}

}  // namespace

void BotRecord::Add(const Sample& sample) {
    samples_.push_back(sample);
    end_ = std::max(end_, sample.time);
}

void BotRecord::SeeWall(double time, int level) {
    end_ = std::max(end_, time);
    if (walls_.empty()) {
        // The first level seen is dated 0 whatever the time, since the run began with it.
        walls_.emplace_back(0.0, level);
        return;
    }
    // Only a new highest level is kept, so levels rise along the list and a drop back leaves no
    // trace.
    if (level > walls_.back().second) walls_.emplace_back(time, level);
}

void BotRecord::WallBroken(double time) {
    end_ = std::max(end_, time);
    breaks_.push_back(time);
}

void BotRecord::Idle(double start, double end) {
    // Of equally long stretches the earliest stays.
    if (end - start > longestIdle_) {
        longestIdle_ = end - start;
        longestIdleAt_ = start;
    }
}

double BotRecord::LongestWallGap(double within, double* at) const {
    // Falls and new highest levels both count as progress. They sit in two lists, so they are
    // joined and sorted; a moment found in both only adds a gap of zero. With times 0, 100 and
    // 400, an end at 1000 and `within` 600, the gaps are 100, 300 and a tail of 200, so the answer
    // is 300, starting at 100.
    std::vector<double> times = breaks_;
    for (const auto& [time, level] : walls_) times.push_back(time);
    std::sort(times.begin(), times.end());
    double longest = 0, from = 0, last = 0;
    for (double time : times) {
        if (time > within) break;
        if (time - last > longest) {
            longest = time - last;
            from = last;
        }
        last = time;
    }
    const double end = std::min(end_, within);
    if (end - last > longest) {
        longest = end - last;
        from = last;
    }
    if (at) *at = from;
    return longest;
}

int BotRecord::RubySpends(double within) const {
    return static_cast<int>(
        std::count_if(rubySpends_.begin(), rubySpends_.end(), [&](double t) { return t <= within; }));
}

double BotRecord::LongestRubyWait(double within) const {
    double longest = 0, last = 0;
    for (double time : rubySpends_) {
        if (time > within) break;
        longest = std::max(longest, time - last);
        last = time;
    }
    // The wait still running at the end counts too; with no spends it is the whole time.
    return std::max(longest, std::min(end_, within) - last);
}

double BotRecord::WallReachedAt(int level) const {
    // Levels rise along the list, so the first match is the earliest; -1 means never reached.
    for (const auto& [time, reached] : walls_) {
        if (reached >= level) return time;
    }
    return -1;
}

BotRecord::HourlyFall BotRecord::WorstHourlyFall() const {
    constexpr double HOUR = 3600;
    // Samples come every half minute; an hour's window may start up to this
    // much late, when a session's first look comes after its settling time.
    constexpr double SLACK = 60;
    const auto firstFrom = [&](double time) {
        return std::lower_bound(samples_.begin(), samples_.end(), time,
                                [](const Sample& s, double t) { return s.time < t; });
    };
    HourlyFall worst;
    for (const Sample& now : samples_) {
        // Always finds a sample, as `now` itself is late enough.
        const auto hourAgo = firstFrom(now.time - HOUR);
        const auto twoAgo = firstFrom(now.time - 2 * HOUR);
        // Both hours must lie in one run and be covered by samples: at 1h30m the window would
        // start before time 0, so the sample is skipped.
        if (twoAgo == samples_.end() || twoAgo->run != now.run || twoAgo->time > now.time - 2 * HOUR + SLACK)
            continue;
        const auto income = [](const Sample& s) { return s.earned - s.refunds; };
        const double before = income(*hourAgo) - income(*twoAgo);
        const double after = income(now) - income(*hourAgo);
        if (before <= 0) continue;
        // Income of 1000 in the first hour and 700 in the next is a fall of 0.3, dated at the end
        // of the second hour.
        if (const double fall = 1 - after / before; fall > worst.fall) worst = {fall, now.time};
    }
    return worst;
}

std::string BotRecord::Table(double longestIdle) const {
    std::string out =
        fmt::format("| {:>9} | {:>10} | {:>14} | {:>11} | {:>9} | {:>6} | {:>12} |\n", "game time",
                    "wall level", "highest weapon", "coins / sec", "coins", "rubies", "longest idle");
    out +=
        fmt::format("|{:-<11}|{:-<12}|{:-<16}|{:-<13}|{:-<11}|{:-<8}|{:-<14}|\n", "", "", "", "", "", "", "");
    // Rows at round times, then the end; the idle column is the run's longest.
    static const double MARKS[] = {600, 1800, 3600, 7200, 10800, 14400, 18000, 36000, 72000};
    std::vector<const Sample*> rows;
    size_t next = 0;
    for (const Sample& s : samples_) {
        // After a gap one sample can pass several marks: one at 4000s following one at 500s passes
        // 600, 1800 and 3600, yet gets a single row.
        while (next < std::size(MARKS) && s.time >= MARKS[next]) {
            if (rows.empty() || rows.back() != &s) rows.push_back(&s);
            ++next;
        }
    }
    if (!samples_.empty() && (rows.empty() || rows.back() != &samples_.back()))
        rows.push_back(&samples_.back());
    for (const Sample* s : rows) {
        // Compares addresses, not values, so only the closing row shows the idle time.
        const bool last = s == &samples_.back();
        out += fmt::format("| {:>9} | {:>10} | {:>14} | {:>11} | {:>9} | {:>6} | {:>12} |\n",
                           BotOptions::FormatDuration(s->time), s->wallLevel, s->weaponLevel,
                           Short(s->earningPerSec), Short(s->coins), Short(s->rubies),
                           last ? BotOptions::FormatDuration(longestIdle) : "");
    }
    return out;
}

std::string BotRecord::Csv() const {
    std::string out =
        "time,wall_level,weapon_level,coins_per_sec,coins,rubies,damage_per_sec,earned,run,boost,firing,"
        "refunds\n";
    for (const Sample& s : samples_) {
        // Values go out unshortened, in the order of the header above; the two must change
        // together.
        out += fmt::format("{:.1f},{},{},{},{},{},{},{},{},{},{},{}\n", s.time, s.wallLevel, s.weaponLevel,
                           s.earningPerSec, s.coins, s.rubies, s.damagePerSec, s.earned, s.run,
                           s.boost ? 1 : 0, s.firing, s.refunds);
    }
    return out;
}
