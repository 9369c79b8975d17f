/*
 * Follows a crate from its look on the board to the weapon that replaces it. A crate opens by a
 * tap, by its own timer or by the grid's sweep; it first reads as opened, and about half a second
 * later a weapon of its level stands in the cell. The waits are chosen to fall just before and
 * just after these delays. Haptic pulses and fireworks are counted to show that no crate opens
 * twice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "board/MergeWeapon.h"
#include "board/MilitaryCrate.h"
#include "platform/Sprite.h"

namespace {

class Crates : public BoardFixture {
  protected:
    // Counts from the start of the recording, so the tests compare it with a figure taken earlier.
    int Pulses(platform::HapticPulse kind) {
        const auto& all = Headless().haptics->Pulses();
        return static_cast<int>(std::count(all.begin(), all.end(), kind));
    }
    int Fireworks() {
        int n = 0;
        GetScene().ForEach([&](platform::Object& o) { n += o.Name() == "firework" && !o.IsDestroying(); });
        return n;
    }
};

TEST(CrateLooks, LevelsAreCutIntoEqualBands) {
    struct Case {
        int index, levels, look;
    };
    // Four looks over 20 levels make bands of five: index 14 is still look 2 and 15 is look 3.
    // Over 40 levels a band is ten wide, so look 1 starts at index 10.
    const Case cases[] = {{0, 20, 0},  {4, 20, 0}, {5, 20, 1}, {14, 20, 2}, {15, 20, 3},
                          {19, 20, 3}, {0, 40, 0}, {9, 40, 0}, {10, 40, 1}, {39, 40, 3}};
    for (const Case& c : cases) EXPECT_EQ(MilitaryCrate::LookFor(c.index, 4, c.levels), c.look) << c.index;
}

TEST_F(Crates, ACrateShowsTheLookOfItsBand) {
    EXPECT_EQ(Home().SpawnACrate(0, &Cell(0))->spriteRenderer->art, "crate_1");
    EXPECT_EQ(Home().SpawnACrate(39, &Cell(1))->spriteRenderer->art, "crate_4");
}

TEST_F(Crates, ATappedCrateOpensOnceIntoItsWeapon) {
    Home().SpawnACrate(2, &Cell(0));
    const int medium = Pulses(platform::HapticPulse::Medium);
    Tap("cell:0");
    EXPECT_TRUE(Piece(0)["opened"]);
    EXPECT_EQ(Fireworks(), 1);
    EXPECT_EQ(Pulses(platform::HapticPulse::Medium), medium + 1);
    // The crate is already opening, so this tap must add neither a firework nor a pulse.
    Tap("cell:0");
    EXPECT_EQ(Fireworks(), 1);
    EXPECT_EQ(Pulses(platform::HapticPulse::Medium), medium + 1);
    Wait(0.5);
    const auto weapon = Piece(0);
    ASSERT_EQ(weapon["kind"], "weapon");
    EXPECT_EQ(weapon["level"], 3);
    EXPECT_EQ(weapon["durability"], weapon["maxDurability"]);
    Wait(1);
    EXPECT_EQ(Fireworks(), 0);  // the burst is cleared away after a second
}

TEST_F(Crates, AutomaticOpeningComesAfterThreeSeconds) {
    Home().SpawnACrate(1, &Cell(2))->StartAutoOpen();
    // 2.9 and then 3.05 seconds lie on either side of the three-second timer; the last wait covers
    // the change into a weapon.
    Wait(2.9);
    EXPECT_FALSE(Piece(2)["opened"]);
    Wait(0.15);
    EXPECT_TRUE(Piece(2)["opened"]);
    Wait(0.55);
    EXPECT_EQ(Piece(2)["level"], 2);
}

TEST_F(Crates, AnOpenDialogBlocksTheAutomaticOpeningWithoutARetry) {
    Home().SpawnACrate(1, &Cell(0))->StartAutoOpen();
    Home().mergeWeapon->SetActive(true);
    // Long enough for the timer to run out under the panel. That attempt is lost, so five more
    // seconds after closing change nothing and only a tap opens the crate.
    Wait(3.2);
    EXPECT_FALSE(Piece(0)["opened"]);
    Tap("cell:0");  // taps wait too while the panel is open
    EXPECT_FALSE(Piece(0)["opened"]);
    Home().mergeWeapon->SetActive(false);
    Wait(5);
    EXPECT_EQ(Piece(0)["kind"], "crate");
    Tap("cell:0");
    Wait(0.6);
    EXPECT_EQ(Piece(0)["kind"], "weapon");
}

TEST_F(Crates, TheSweepOpensEveryCrateOnceEvenTappedOnes) {
    for (int i = 0; i < 3; ++i) Home().SpawnACrate(i, &Cell(i));
    const int medium = Pulses(platform::HapticPulse::Medium);
    Grid().OpenMilitaryCrate();
    Wait(1);
    // Tapped about a second into the sweep, so this crate is no longer closed when the sweep opens
    // the rest.
    Tap("cell:1");
    Wait(1);
    EXPECT_FALSE(Piece(0)["opened"]);
    Wait(1.2);
    EXPECT_TRUE(Piece(0)["opened"]);
    EXPECT_TRUE(Piece(2)["opened"]);
    Wait(0.6);
    // One pulse for each of the three crates: the tapped one gives no second pulse when the sweep
    // comes.
    EXPECT_EQ(Pulses(platform::HapticPulse::Medium), medium + 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Piece(i)["kind"], "weapon");
        EXPECT_EQ(Piece(i)["level"], i + 1);
    }
    EXPECT_TRUE(Piece(3).is_null());
}

TEST_F(Crates, AWeaponCannotBeDroppedOnAnOpeningCrate) {
    Home().SpawnACrate(0, &Cell(1));
    const int id = Put(0, 0)->Id();
    Tap("cell:1");
    // The drop comes while the crate is opening, before its weapon exists. The carried weapon must
    // go home, and the one that appears in cell 1 must have another id.
    Drag("cell:0", "cell:1");
    EXPECT_EQ(Piece(0)["id"], id);
    Wait(0.6);
    EXPECT_EQ(Piece(1)["kind"], "weapon");
    EXPECT_NE(Piece(1)["id"], id);
}

}  // namespace
