/*
 * Plays short scripted sessions and checks the player counters that the game reports in its dump.
 * Input goes through the headless window and time moves in stepped frames, so the counters are
 * reached by the same events as in play. Other tests write a counter's stored text or raise the
 * wall event directly, where playing would take too long. The stored texts outlive a restart,
 * which the first test relies on. The wording of durations is checked without a scene.
 */
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "home/Achievements.h"
#include "home/Statistics.h"
#include "home/StatisticsPage.h"
#include "platform/Camera.h"

namespace {

class StatisticsTest : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // Their rubies would count as earned too.
        if (auto* achievements = dynamic_cast<Achievements*>(GetScene().Find("achievements")))
            achievements->list.clear();
    }
    nlohmann::json Stats() { return Dump()["statistics"]; }
    // Carries the weapon of a cell to the trash bin, as a finger does.
    void SellFromCell(int cell) {
        using platform::Camera;
        using Kind = platform::InputEvent::Kind;
        // Goes through the object's own layer, so the cell and the bin end up in the same canvas
        // coordinates that pointer events use.
        const auto at = [](const platform::Object& o) {
            return Camera::ToCanvas(o.GetLayer(), o.WorldPosition());
        };
        const platform::Vec2 from = at(Cell(cell)), to = at(*Home().deleteBin);
        GetApp().HeadlessInput()->Push({Kind::PointerDown, from});
        GetApp().Step(App::FRAME);
        // One move per frame, in eighths of the way: i = 4 is halfway and i = 8 lies on the bin,
        // so the release below happens where the last move ended.
        for (int i = 1; i <= 8; ++i) {
            GetApp().HeadlessInput()->Push({Kind::PointerMove, from + (to - from) * (i / 8.f)});
            GetApp().Step(App::FRAME);
        }
        GetApp().HeadlessInput()->Push({Kind::PointerUp, to});
        GetApp().Step(App::FRAME);
    }
};

TEST_F(StatisticsTest, EveryCounterFollowsWhatThePlayerDid) {
    Put(0);
    Put(1);
    Drag("cell:0", "cell:1");  // a merge, and the reveal of level 2
    Wait(0.6);
    Tap("reveal.close");
    Wait(0.3);
    Tap("buy");  // a weapon bought
    Wait(0.3);
    // The drag emptied cell 0, so this sale depends on the bought weapon landing there.
    SellFromCell(0);  // and one sold
    Wait(0.3);
    CurrencyController::CreditBalance(CurrencyController::RUBY, 12);
    CurrencyController::DebitBalance(CurrencyController::RUBY, 5);
    Wait(2);
    const auto stats = Stats();
    EXPECT_EQ(stats["merges"], 1);
    EXPECT_EQ(stats["bought"], 1);
    EXPECT_EQ(stats["sold"], 1);
    EXPECT_EQ(stats["rubiesEarned"], 12);
    EXPECT_EQ(stats["rubiesSpent"], 5);
    // The waits alone add up to 3.5 seconds (0.6 + 0.3 + 0.3 + 0.3 + 2).
    EXPECT_GT(stats["played"].get<double>(), 3);
    // Kept over a restart, the time played with them.
    Restart();
    // Far less than 3 seconds pass after the restart, so the time checked below can only come from
    // the stored value.
    Wait(0.1);
    EXPECT_EQ(Stats()["merges"], 1);
    EXPECT_GT(Stats()["played"].get<double>(), 3);
}

TEST_F(StatisticsTest, ACounterNeverStallsWhereAFloatWould) {
    // Past 2^24 a float can no longer count in ones; the counters are doubles.
    CPrefStore::SetString(Statistics::MERGES, "16777216");
    // 16777216 is 2^24; adding 1 to it as a float gives 16777216 again, while three steps as a
    // double reach 16777219. The text is compared too, so it must keep all its digits.
    for (int i = 0; i < 3; ++i) Statistics::Add(Statistics::MERGES, 1);
    EXPECT_EQ(CPrefStore::GetString(Statistics::MERGES), "16777219");
    CPrefStore::SetString(Statistics::RUBIES_EARNED, "1e17");
    Statistics::Add(Statistics::RUBIES_EARNED, 8);
    EXPECT_DOUBLE_EQ(Statistics::Get(Statistics::RUBIES_EARNED), 1e17 + 8);
}

TEST_F(StatisticsTest, EachTenthWallIsStampedWithTheTimeItTook) {
    Wait(1.5);
    for (int i = 0; i < 10; ++i) WallManager::onWallBroken.Raise();
    // Puts time between the two stamps, so that the second can be checked to be strictly later.
    Wait(1.5);
    for (int i = 0; i < 11; ++i) WallManager::onWallBroken.Raise();  // 20 is stamped too, 30 not reached
    Wait(1.5);
    const auto walls = Stats()["tenthWalls"];
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]["wall"], 10);
    EXPECT_EQ(walls[1]["wall"], 20);
    EXPECT_GT(walls[0]["played"].get<double>(), 1);
    EXPECT_GT(walls[1]["played"], walls[0]["played"]);
    EXPECT_EQ(Stats()["wallsBroken"], 21);
}

TEST(StatisticsPageText, DurationsReadAsAPlayerSaysThem) {
    EXPECT_EQ(StatisticsPage::Duration(0), "0s");
    EXPECT_EQ(StatisticsPage::Duration(45.4), "45s");
    EXPECT_EQ(StatisticsPage::Duration(750), "12m 30s");
    // 3900 is 3600 + 300: from an hour on, the seconds go and the minutes get two digits.
    EXPECT_EQ(StatisticsPage::Duration(3900), "1h 05m");
    // 111 hours are 399600 seconds; the other 400 make 6 full minutes and the last 40 seconds are
    // dropped. Hours are not turned into days.
    EXPECT_EQ(StatisticsPage::Duration(400000), "111h 06m");
}

}  // namespace
