#include <gtest/gtest.h>

#include <functional>

#include "bot/BotRecord.h"

namespace {

// Twelve hours of samples every half minute; `rate` gives the coins a second
// earned at a time, `run` the breaches made by then.
BotRecord Play(const std::function<double(double)>& rate, const std::function<int(double)>& run) {
    BotRecord record;
    double earned = 0;
    for (double t = 0; t <= 12 * 3600; t += 30) {
        BotRecord::Sample s;
        s.time = t;
        s.earned = earned;
        s.run = run(t);
        record.Add(s);
        earned += 30 * rate(t);
    }
    return record;
}

}  // namespace

TEST(BotRecord, TheWorstHourlyFallIsAnHoursEarningsAgainstTheHourBeforeWithinOneRun) {
    const auto h = [](double hours) { return hours * 3600; };
    const auto oneRun = [](double) { return 0; };
    struct Case {
        const char* what;
        std::function<double(double)> rate;
        std::function<int(double)> run;
        double fall;
    };
    const Case cases[] = {
        {"steady", [](double) { return 100.0; }, oneRun, 0},
        {"growing", [](double t) { return 1 + t; }, oneRun, 0},
        {"halved from 5 h", [&](double t) { return t < h(5) ? 100.0 : 50.0; }, oneRun, 0.5},
        // On and off every few minutes (a doubling, a socket that closes):
        // the hours come out alike, whatever an instant shows.
        {"40 times more for 5 of every 10 minutes",
         [](double t) { return static_cast<int>(t / 300) % 2 ? 4000.0 : 100.0; }, oneRun, 0},
        // A breach starts again from nothing: the new run's first hours are
        // not compared with the old run's last.
        {"a breach at 6 h", [&](double t) { return t < h(6) ? 1000.0 : 10.0; },
         [&](double t) { return t < h(6) ? 0 : 1; }, 0},
    };
    for (const Case& c : cases) {
        const BotRecord::HourlyFall fall = Play(c.rate, c.run).WorstHourlyFall();
        EXPECT_NEAR(fall.fall, c.fall, 0.01) << c.what;
    }
    const BotRecord::HourlyFall halved = Play(cases[2].rate, oneRun).WorstHourlyFall();
    EXPECT_NEAR(halved.at, h(6), 30) << "the first whole hour after the fall";
}

TEST(BotRecord, CoinsTheTrashPaysBackAreNotAnHoursIncome) {
    // Steady play, and in the seventh hour a pile of coins spent on weapons
    // and sold again: the refunds lift the total for that hour only.
    BotRecord record;
    double earned = 0, refunds = 0;
    for (double t = 0; t <= 12 * 3600; t += 30) {
        BotRecord::Sample s;
        s.time = t;
        s.earned = earned;
        s.refunds = refunds;
        record.Add(s);
        const double refund = t >= 6 * 3600 && t < 7 * 3600 ? 30 * 1000.0 : 0;
        earned += 30 * 100.0 + refund;
        refunds += refund;
    }
    EXPECT_NEAR(record.WorstHourlyFall().fall, 0, 0.01);
}
