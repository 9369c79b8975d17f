/*
 * Checks what the home controller does at each start, pause and resume: counting entries, storing
 * the day, stamping times, deriving the ruby weapon index and starting the free crates. The tests
 * change the store or move the clock, restart, and read the results back. The order matters, since
 * stored values take effect at the next start.
 */
#include <cmath>

#include "common/HomeFixture.h"
#include "home/HomeController.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;

class HomeControllerTest : public HomeFixture {};

TEST_F(HomeControllerTest, FirstRunOnAFreshStore) {
    Wait(0.1);
    ASSERT_NE(HomeController::instance, nullptr);
    EXPECT_EQ(Const::RUBY_WEAPON_INDEX, -2) << "unlocked level 1 minus 3";
    EXPECT_TRUE(CPrefStore::IsCipherOn());
    EXPECT_EQ(CUtils::GetNumofEnterScene(HomeController::SCENE_NAME), 1);
    EXPECT_FALSE(Utils::IsNewDay()) << "the first run counts as a new day and stores it";
    EXPECT_EQ(CPrefStore::GetInt("last_played_day"),
              static_cast<int>(std::floor(static_cast<float>(START_TIME / 86400.0))));
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("helicopter_time"), START_TIME) << "stamped at every start";
    EXPECT_FALSE(HomeController::instance->freeCrateSpawned)
        << "no free crates before the guide's reload step";
}

TEST_F(HomeControllerTest, EveryEntryIsCountedAndTheStoreSurvivesRestarts) {
    // The first start counts as one entry, so two restarts make three.
    Restart(10);
    Restart(10);
    EXPECT_EQ(CUtils::GetNumofEnterScene(HomeController::SCENE_NAME), 3);
    EXPECT_EQ(Dump()["store"]["numof_enter_scene_Home"], "3") << "the dump shows plain values";
}

TEST_F(HomeControllerTest, RubyIndexFollowsTheStoredUnlockedLevel) {
    // The index is the unlocked level minus 3, so 9 gives 6 and 5 gives 2. It is worked out at a
    // start, hence the restart in each round.
    for (const auto& [unlocked, expected] : {std::pair{9, 6}, {5, 2}, {1, -2}}) {
        Utils::SetUnlockedWeaponLevel(unlocked);
        Restart();
        EXPECT_EQ(Const::RUBY_WEAPON_INDEX, expected) << "unlocked level " << unlocked;
    }
}

TEST_F(HomeControllerTest, FreeCratesStartOnceTheGuideReachedItsReloadStep) {
    Utils::SetReloadWeapon();
    Restart();
    Wait(0.1);
    EXPECT_TRUE(HomeController::instance->freeCrateSpawned);
    HomeController::instance->StartFreeCrateSpawns();  // a second call starts nothing new
    EXPECT_TRUE(HomeController::instance->freeCrateSpawned);
}

TEST_F(HomeControllerTest, PauseStampsTheTimeAndResumeComesBackLater) {
    Wait(1);
    GetApp().Pause(true);
    const double pausedAt = CUtils::GetActionTime("offline_earning");
    EXPECT_DOUBLE_EQ(pausedAt, GetApp().WallNow());
    Wait(600);  // the wall clock moves, the game clock stands still
    GetApp().Pause(false);
    // Measured after the resume, so the 600 seconds also show that resuming leaves the stamp of
    // the pause in place.
    EXPECT_NEAR(CUtils::GetActionDeltaTime("offline_earning"), 600, 1e-6);
}

TEST_F(HomeControllerTest, SameDayKeepsTheStoredDayAndANewDayMovesIt) {
    const int day = CPrefStore::GetInt("last_played_day");
    Restart(3600);
    EXPECT_EQ(CPrefStore::GetInt("last_played_day"), day);
    // With the hour before it, 90000 seconds have passed since the first start, which is one day
    // boundary and not two.
    Restart(86400);
    EXPECT_EQ(CPrefStore::GetInt("last_played_day"), day + 1);
}
