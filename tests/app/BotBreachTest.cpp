#include <gtest/gtest.h>

#include "bot/BotBreach.h"

namespace {

constexpr double HOUR = 3600;

// A run of 80 medals in four hours: 20 medals an hour.
BotBreach::Pace Staying(double medals, double hours) {
    return {80, 4 * HOUR, medals, hours * HOUR};
}

// A screen of the breach's figures: walls broken in the run, at 1 medal a
// wall and 1 more past wall 40, 1 % a medal.
BotView Screen(int runs, int walls, int lastWall, int medals) {
    BotView v;
    v.runs = runs;
    v.wallsBroken = walls;
    v.breachOpen = walls >= lastWall;
    v.breachGain = walls + std::max(0, walls - 40);
    v.medals = medals;
    v.bonus = 1 + medals / 100.0;
    v.bonusAfter = 1 + (medals + v.breachGain) / 100.0;
    return v;
}

}  // namespace

TEST(BotBreach, BreachesOnceStayingWinsLessThanTheBonusGivesBackWithinARun) {
    struct Case {
        const char* what;
        BotBreach::Pace pace;
        double bonus, bonusAfter;
        bool breach;
    };
    const Case cases[] = {
        {"staying slower than a run", Staying(10, 1), 2.0, 2.1, true},
        {"staying as fast as a run", Staying(20, 1), 2.0, 2.1, true},
        // Twice a run's pace: the bonus must grow by half.
        {"twice as fast, growth under a half", Staying(40, 1), 2.0, 2.9, false},
        {"twice as fast, growth of a half", Staying(40, 1), 2.0, 3.0, true},
        // Ten times: 90 % growth.
        {"ten times as fast, growth of 80 %", Staying(200, 1), 1.0, 1.8, false},
        {"ten times as fast, growth of 95 %", Staying(200, 1), 1.0, 1.95, true},
        {"far faster, the bonus doubled", Staying(1e6, 1), 1.5, 3.0, true},
        {"nothing to gain", Staying(1, 1), 2.0, 2.0, false},
        {"a pace never seen", {}, 1.0, 1.1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BotBreach::Pays(c.pace, c.bonus, c.bonusAfter), c.breach) << c.what;
    }
}

TEST(BotBreach, TimesTheRunAndTheLastWallsFallsFromWhatTheScreenShows) {
    // Sixty walls a minute each, then the last one every minute: staying
    // earns 120 medals an hour against the run's 80, so the bot breaches
    // once the bonus would grow by a third (1 - 80/120). Returns the walls
    // broken when it first would, or -1 by `until`.
    const auto play = [](BotBreach& breach, int medals, int until, double& now) {
        now = 0;
        breach.See(Screen(1, 0, 60, medals), now);
        for (int walls = 0; walls < until; ++walls) {
            if (breach.Pays(Screen(1, walls, 60, medals), now)) return walls;
            now += 60;
            breach.See(Screen(1, walls + 1, 60, medals), now);
        }
        return -1;
    };
    double now = 0;
    BotBreach first;
    // 80 medals at the first fall are 80 % on a bonus of 1: at once.
    EXPECT_EQ(play(first, 0, 300, now), 60);
    // On 400 medals a third is 167 medals: 44 more falls.
    BotBreach later;
    EXPECT_EQ(play(later, 400, 300, now), 104);
    // A last wall that stops falling is a slow stay: once it has stood an
    // hour, the 140 medals gained are enough.
    BotBreach stuck;
    EXPECT_EQ(play(stuck, 400, 90, now), -1);
    EXPECT_FALSE(stuck.Pays(Screen(1, 90, 60, 400), now));
    EXPECT_TRUE(stuck.Pays(Screen(1, 90, 60, 400), now + HOUR));
}

TEST(BotBreach, ARunBegunBeforeTheBotLookedBreachesAtOnce) {
    BotBreach breach;
    breach.See(Screen(2, 65, 60, 300), 10);
    EXPECT_TRUE(breach.Pays(Screen(2, 65, 60, 300), 10));
    BotBreach notYet;
    notYet.See(Screen(2, 30, 60, 300), 10);
    EXPECT_FALSE(notYet.Pays(Screen(2, 30, 60, 300), 10));
}
