/*
 * Checks the helpers for the current time, for time stamps kept per action, and for counters of
 * scene entries. Time comes from the fixture's clock, which the tests set and advance by hand. A
 * stamp is stored under the action's name plus "_time", and the delta and the availability of an
 * action are worked out from that stamp and the clock. The counters go through the same preference
 * store and survive a reopen.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "store/CUtils.h"

namespace {

class CUtilsTest : public StoreFixture {};

TEST_F(CUtilsTest, TheClockIsTheInjectedWallClockInSecondsAndDays) {
    clock.Set(19876 * 86400.0);  // local midnight
    EXPECT_EQ(CUtils::GetCurrentTime(), 19876 * 86400.0);
    EXPECT_EQ(CUtils::GetCurrentTimeInDays(), 19876.0);
    // 43200 s is half of the 86400 s in a day, so the day count keeps its fraction.
    clock.Advance(43200);
    EXPECT_EQ(CUtils::GetCurrentTimeInDays(), 19876.5);
}

TEST_F(CUtilsTest, AnActionNeverStampedReadsAsZeroWithNoDelta) {
    EXPECT_EQ(CUtils::GetActionTime("offline_earning"), 0);
    // Without a stamp the delta is 0, not the whole clock value, which would look like decades of
    // waiting.
    EXPECT_EQ(CUtils::GetActionDeltaTime("offline_earning"), 0);
    // Asking must not leave a stamp behind.
    EXPECT_FALSE(CPrefStore::HasKey("offline_earning_time"));
}

TEST_F(CUtilsTest, AStampIsThePlainExactTimeUnderTheActionTimeKey) {
    clock.Set(1718000000.1234567);
    CUtils::SetActionTime("offline_earning");
    // Parsed from the raw stored text, which works only because stamps are not enciphered.
    EXPECT_EQ(CPrefStore::ParseDouble(store->GetString("offline_earning_time")), 1718000000.1234567);
    Reopen();
    EXPECT_EQ(CUtils::GetActionTime("offline_earning"), 1718000000.1234567);

    // A time passed in is stored as given, in place of the clock's.
    CUtils::SetActionTime("speed_x2", 1718000600.5);
    EXPECT_EQ(CUtils::GetActionTime("speed_x2"), 1718000600.5);
}

TEST_F(CUtilsTest, DeltaGrowsWithTheClockAndGoesNegativeWhenTheClockIsSetBack) {
    CUtils::SetActionTime("offline_earning");
    clock.Advance(600.25);
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 600.25);
    clock.Advance(-3600);
    // 600.25 - 3600 = -2999.75: the delta is not held at zero.
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), -2999.75);
}

TEST_F(CUtilsTest, IsActionAvailableFlows) {
    struct Step {
        // Seconds since the step before, so the steps add up: 0 + 59.9 + 0.1 reaches the period of
        // 60.
        double advance;
        bool available;
    };
    struct Flow {
        const char* name;
        bool availableFirstTime;
        std::vector<Step> steps;
        // Whether the first ask, and not a separate SetActionTime, writes the stamp.
        bool stampedAtStart;
    };
    const Flow flows[] = {
        // Not available the first time: the first ask starts the period.
        {"first time not available", false, {{0, false}, {59.9, false}, {0.1, true}, {100, true}}, true},
        // Whole seconds only: 59.99 s is 59.
        {"cut to whole seconds", false, {{0, false}, {59.99, false}, {0.01, true}}, true},
        // Available the first time: says yes and stamps nothing, every time.
        {"first time available", true, {{0, true}, {5, true}}, false},
        // A clock set back gives a negative delta: not available.
        {"clock set back", false, {{0, false}, {-120, false}}, true},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        // The clock runs on from one flow to the next, so each flow needs its own action to start
        // without a stamp.
        const std::string action = std::string("flow ") + flow.name;
        for (size_t i = 0; i < flow.steps.size(); ++i) {
            clock.Advance(flow.steps[i].advance);
            EXPECT_EQ(CUtils::IsActionAvailable(action, 60, flow.availableFirstTime), flow.steps[i].available)
                << "step " << i;
            if (i == 0) {
                EXPECT_EQ(CPrefStore::HasKey(action + "_time"), flow.stampedAtStart);
            }
        }
    }
}

TEST_F(CUtilsTest, SceneEntriesCountUpUnderTheirEncipheredKey) {
    EXPECT_EQ(CUtils::GetNumofEnterScene("Home"), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), i);
    Reopen();
    EXPECT_EQ(CUtils::GetNumofEnterScene("Home"), 3);
    EXPECT_NE(store->GetString("numof_enter_scene_Home"), "3");  // enciphered like any int
    // Setting replaces the count, so the next increase gives 11 and not 4.
    CUtils::SetNumofEnterScene("Home", 10);
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 11);
    EXPECT_EQ(CUtils::GetNumofEnterScene("Intro"), 0);
}

}  // namespace
