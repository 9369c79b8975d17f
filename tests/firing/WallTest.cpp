/*
 * Drives the wall through damage, breaking, rebuilding and restarts, then tests the loader of its
 * content file. A hit lowers the current health; at zero the wall falls, the next one slides in,
 * and shooting opens again only after that. Level and health are checked in the running wall and
 * in the stored values, because a restart rebuilds the wall from the stored ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "FiringFixture.h"
#include "economy/LevelUpBonus.h"
#include "firing/Wall.h"
#include "platform/ContentFile.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "store/Utils.h"

namespace {

using Dravik::Utils;

class WallTest : public FiringFixture {
  protected:
    // Breaks the wall on screen and waits for the next one to stand.
    void Break() {
        Wall().HitWall(Wall().currentHealth);
        // Both conditions are needed: between the fall and the end of the slide-in the wall is no
        // longer falling, yet shooting is still off.
        WaitUntil([&] { return !Wall().IsFalling() && Wall().IsShootingEnabled(); });
    }
};

TEST_F(WallTest, AFreshInstallShowsLevelZeroWhole) {
    const auto wall = WallDump();
    EXPECT_EQ(wall["level"], 0);
    EXPECT_EQ(wall["fullHealth"], Wall().walls[0].health);
    EXPECT_EQ(wall["health"], wall["fullHealth"]);
    EXPECT_EQ(wall["destroyed"], "0%");
    EXPECT_EQ(wall["cracks"], 0);
    EXPECT_TRUE(wall["shooting"]);
    EXPECT_EQ(Wall().levelText->text, "0");
}

TEST_F(WallTest, AHitEqualToTheHealthLeftBreaksTheWall) {
    const float full = Wall().currentHealth;
    Wall().HitWall(full - 1);
    EXPECT_FALSE(Wall().IsFalling()) << "less than the health left only hurts";
    // The first hit leaves exactly 1, so the next hit of 1 tests the boundary itself: equal damage
    // has to break the wall.
    EXPECT_FLOAT_EQ(Wall().currentHealth, 1);
    Wall().HitWall(1);
    EXPECT_TRUE(Wall().IsFalling());
    EXPECT_FALSE(WallDump()["shooting"]);
    EXPECT_EQ(WallDump()["destroyed"], "100%");
    WaitUntil([&] { return Wall().IsShootingEnabled(); });
    EXPECT_EQ(WallDump()["level"], 1);
    EXPECT_EQ(Utils::GetWallLevel(), 1);
    EXPECT_FLOAT_EQ(Wall().currentHealth, Wall().walls[1].health);
    EXPECT_FLOAT_EQ(Utils::GetWallHealth(), Wall().walls[1].health);
    EXPECT_EQ(Wall().levelText->text, "1");
}

TEST_F(WallTest, OneHitBreaksAtMostOneWall) {
    Wall().HitWall(1e12f);
    Wall().HitWall(1e12f);  // the falling wall has nothing left to take
    Wait(2);
    EXPECT_EQ(Utils::GetWallLevel(), 1);
    EXPECT_FLOAT_EQ(Wall().currentHealth, Wall().walls[1].health) << "the surplus is lost";
}

TEST_F(WallTest, CracksGrowWithTheDamage) {
    struct Case {
        float damaged;
        int stage;
    };
    // Three crack pictures: they appear at 25 % and change at 50 % and 75 %.
    const Case cases[] = {{0.f, 0}, {0.24f, 0}, {0.25f, 1}, {0.49f, 1}, {0.5f, 2}, {0.75f, 3}, {0.99f, 3}};
    // Each threshold belongs to the higher stage, as in the whole part of four times the damage:
    // 0.49 gives 1.96 and stage 1, 0.5 gives stage 2, and 0.99 gives 3.96 and still stage 3. At
    // stage 0 the renderer is hidden, so its picture is compared only above that.
    for (const Case& c : cases) {
        Wall().SetWallHoles(c.damaged);
        EXPECT_EQ(Wall().CrackStage(), c.stage) << c.damaged;
        EXPECT_EQ(Wall().holesRenderer->IsActiveSelf(), c.stage > 0) << c.damaged;
        if (c.stage > 0) {
            EXPECT_EQ(Wall().holesRenderer->art, "wall_crack_" + std::to_string(c.stage));
        }
    }
}

TEST_F(WallTest, ARestartBringsBackLevelHealthAndCracks) {
    // Moves to level 1 first; a level lost in the restart would otherwise look the same as the 0
    // of a fresh install.
    Break();
    const float full = Wall().currentHealth;
    // Damage of 0.6 lies between the thresholds 0.5 and 0.75, hence stage 2, and leaves 0.4 of the
    // health to be found after the restart.
    Wall().HitWall(full * 0.6f);
    const int cracks = Wall().CrackStage();
    ASSERT_EQ(cracks, 2);
    Restart();
    Wait(0.1);
    EXPECT_EQ(WallDump()["level"], 1);
    EXPECT_FLOAT_EQ(Wall().currentHealth, full * 0.4f);
    EXPECT_EQ(Wall().CrackStage(), cracks);
    EXPECT_EQ(WallDump()["destroyed"], "60%");
}

TEST_F(WallTest, AtTheLastWallTheSameWallIsBuiltAgainAndTheBonusOfferedAgain) {
    const int last = static_cast<int>(Wall().walls.size()) - 1;
    // The stored values take effect only when the wall is set up anew, so they are written before
    // Restart.
    Utils::SetWallLevel(last);
    Utils::SetWallHealth(0);
    Restart();
    Wait(0.1);
    ASSERT_EQ(Wall().currentLevel, last);
    for (size_t broken = 1; broken <= 2; ++broken) {
        Break();
        EXPECT_EQ(Wall().currentLevel, last);
        EXPECT_FLOAT_EQ(Wall().currentHealth, Wall().walls.back().health) << "whole again";
        EXPECT_EQ(Utils::GetWallLevel(), last) << "the rebuilt wall stores its own level";
        // Parentheses make a vector of `broken` copies: after the first pass one entry of last +
        // 1, after the second pass two. The bonus number is the broken wall's level plus one, even
        // though the wall itself stays at the last level.
        EXPECT_EQ(LevelUpBonus::Pending(), std::vector<int>(broken, last + 1))
            << "a bonus for every broken wall";
    }
}

TEST_F(WallTest, BreakingWallZeroOffersTheBonusForLevelOne) {
    Break();
    // Braces make this a list holding the single value 1, not a list of length 1.
    EXPECT_EQ(LevelUpBonus::Pending(), std::vector<int>{1});
    EXPECT_EQ(WallDump()["level"], 1);
}

TEST_F(WallTest, ALevelStoredPastTheTableStartsOnTheLastWall) {
    // A save from a version with more walls.
    Utils::SetWallLevel(static_cast<int>(Wall().walls.size()) + 5);
    Utils::SetWallHealth(1e30f);
    Restart();
    Wait(0.1);
    EXPECT_FLOAT_EQ(Wall().FullHealth(), Wall().walls.back().health);
    EXPECT_FLOAT_EQ(Wall().currentHealth, Wall().FullHealth()) << "never stronger than whole";
}

TEST_F(WallTest, TheFallAndTheSlideInEachEndInTheirOperation) {
    Wall().HitWall(Wall().currentHealth);
    EXPECT_EQ(WallDump()["animation"], "fall");
    // The extra 0.05 lands just after the slide-in has begun. It carries over to the second wait,
    // which therefore ends 0.05 past the end of the slide-in.
    Wait(WallManager::FALL_TIME + 0.05);
    EXPECT_EQ(WallDump()["animation"], "slideIn") << "the fall ended: the next wall is on its way";
    EXPECT_FALSE(Wall().IsShootingEnabled());
    // The new level is already stored while the wall is still sliding in, before it can be shot
    // at.
    EXPECT_EQ(Utils::GetWallLevel(), 1);
    Wait(WallManager::SLIDE_IN_TIME);
    EXPECT_EQ(WallDump()["animation"], "");
    EXPECT_TRUE(Wall().IsShootingEnabled());
    EXPECT_FLOAT_EQ(Wall().animator->color.a, 1);
}

// ---- The content file ----------------------------------------------------------

class WallContent : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes running side by side from writing to the same
        // file. A test that never writes it is fine too, since removing a missing file is no
        // error.
        path_ =
            std::filesystem::temp_directory_path() / ("breachline-walls-" + std::to_string(rd()) + ".json");
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string Error(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // LoadAll opens the file.
        std::ofstream(path_) << text;
        try {
            Wall::LoadAll(path_);
        } catch (const platform::ContentFile::Error& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path path_;
};

TEST_F(WallContent, TheShippedFileLoads) {
    const auto walls = Wall::LoadAll(std::string(BL_SOURCE_ASSETS) + "/content/walls.json");
    ASSERT_GE(walls.size(), 10u);
    // Strictly rising: two neighbouring walls of equal health fail as well.
    for (size_t i = 1; i < walls.size(); ++i) EXPECT_GT(walls[i].health, walls[i - 1].health) << i;
}

TEST_F(WallContent, AWrongFileNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The third case has a valid first wall, so the message must give the index of the entry at
    // fault, 1, and not merely the name of the list. Zero is refused like a negative number.
    const Case cases[] = {
        {R"({})", "\"walls\" is missing"},
        {R"({"walls": []})", "at least one wall"},
        {R"({"walls": [{"health": 10}, {}]})", "\"walls[1].health\" is missing"},
        {R"({"walls": [{"health": "ten"}]})", "\"walls[0].health\" must be a number"},
        {R"({"walls": [{"health": 0}]})", "\"walls[0].health\" must be a number above 0"},
        {R"({"walls": [{"health": -5}]})", "\"walls[0].health\" must be a number above 0"},
    };
    for (const Case& c : cases) {
        const std::string error = Error(c.text);
        EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.text << " gave: " << error;
    }
}

}  // namespace
