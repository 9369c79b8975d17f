/*
 * Covers the breach, which trades a finished run for medals and starts the walls again. Breaking
 * the last wall shows the button, the panel states the gain, and going through with it resets the
 * run while rubies, medals and lifetime earnings stay. Weapons made afterwards have earnings and
 * damage multiplied by the medal bonus. The tests reach the end of the content by writing the
 * store and restarting, then compare the store, the state dump and the live objects.
 */
#include <gtest/gtest.h>

#include "economy/CurrencyController.h"
#include "economy/LevelUpBonus.h"
#include "home/SessionFixture.h"
#include "store/Breach.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

using Dravik::Utils;

namespace {

class BreachTest : public SessionFixture {
  protected:
    // The number of walls, which as a stored level means that all of them have fallen. With 10
    // walls, level 9 has the last one still standing and level 10 has it broken.
    int LastWall() { return static_cast<int>(Wall().walls.size()); }
    // A run that has broken every wall, with plenty on the board and in the store.
    void FinishTheContent() {
        CurrencyController::CreditBalance(CurrencyController::COIN, 5e9f);
        CurrencyController::CreditBalance(CurrencyController::RUBY, 7);
        // These values all differ from those of a new run, so the reset can be seen on each one:
        // the price 9999 has to become 3200 again, and 9 places have to become 4.
        Utils::SetPrice(3, 9999);
        Utils::SetNumOfPlaces(9);
        Utils::SetCurrentWeaponIndex(5);
        Utils::SetUnlockedWeaponLevel(10);
        Utils::SetUnlockedSocketLevel(3);
        Utils::SetWallLevel(LastWall());
        // The home takes up the stored values at its start, so the weapons are placed only after
        // this restart.
        Restart();
        SocketedAsMade(0, 8, 0);
        Put(1, {}, 5);
        Wait(2);
        // Clears the bonuses that would cover the breach button. The limit of five keeps the loop
        // from running forever, and the ASSERT after it reports one that is still open.
        for (int i = 0; i < 5 && Open("bonus"); ++i) {
            Tap("bonus.claim");
            Wait(0.6);
        }
        ASSERT_FALSE(Open("bonus"));
    }
    bool ButtonShown() { return GetScene().Find("breach") && Dump()["breach"]["open"].get<bool>(); }
};

TEST_F(BreachTest, NoBreachBeforeTheLastWallAndNoMedalsMeanTheWeaponsAsBefore) {
    Utils::SetWallLevel(LastWall() - 1);
    Home().UpdateBreachButton();
    EXPECT_FALSE(Home().breachButton->IsActiveSelf());
    // Called directly, past the hidden button, to show that StartBreach() itself refuses while the
    // last wall stands.
    Home().StartBreach();
    Wait(0.1);
    EXPECT_EQ(Utils::GetWallLevel(), LastWall() - 1) << "nothing reset";
    EXPECT_FALSE(CPrefStore::HasKey(Breach::RUNS_KEY));
    Weapon* w = SocketedAsMade(0, 6, 0);
    EXPECT_FLOAT_EQ(w->earnings, Home().weaponTemplates[6].earnings)
        << "a save without medals plays as before";
    EXPECT_FLOAT_EQ(w->damage, Home().weaponTemplates[6].damage);
}

TEST_F(BreachTest, TheLastWallFallingOpensTheBreachAndEachTimeItFallsAgainCounts) {
    Utils::SetWallLevel(LastWall() - 1);
    Restart();
    for (int fall = 1; fall <= 2; ++fall) {
        // Close to the largest value a float can hold, so a single hit brings the wall down.
        Wall().HitWall(3e38f);
        Wait(2);  // falls, the same wall slides in again, its bonus is offered
        ASSERT_TRUE(Open("bonus"));
        Tap("bonus.claim");
        Wait(0.6);
        EXPECT_TRUE(Home().breachButton->IsActiveSelf()) << "fall " << fall;
        // The count goes on although no new wall exists. With 10 walls the first fall gives 10 and
        // the second 11, and the gain checked below is worked out from that 11.
        EXPECT_EQ(Breach::WallsBroken(), LastWall() - 1 + fall);
    }
    EXPECT_EQ(Dump()["breach"]["gain"], Breach::MedalsFor(LastWall() + 1));
}

TEST_F(BreachTest, ResetsTheRunKeepsTheRestAndEveryWeaponAfterCarriesTheMedals) {
    FinishTheContent();
    ASSERT_TRUE(Home().breachButton->IsActiveSelf()) << "shown once the last wall has fallen";
    // Taken before the breach and compared with >= afterwards, because the lifetime total must not
    // be reset but may still grow from shots fired in between.
    const double total = CurrencyController::GetExactTotalEarning(CurrencyController::COIN);
    const float rubies = Rubies();
    Tap("breach");
    Wait(0.1);
    ASSERT_TRUE(Open("breach"));
    // Worked out before the breach starts, since the reset also clears the wall level of the old
    // run.
    const int gain = Breach::MedalsFor(Breach::WallsBroken());
    EXPECT_EQ(Dump()["breach"]["gain"], gain);
    EXPECT_GT(gain, LastWall()) << "walls past the threshold pay more";

    Tap("breach.go");
    Wait(1);
    EXPECT_FALSE(Open("breach"));
    EXPECT_FALSE(Home().breachButton->IsActiveSelf());
    const nlohmann::json state = Dump();
    EXPECT_EQ(Utils::GetWallLevel(), 0);
    EXPECT_EQ(state["wall"]["level"], 0);
    EXPECT_FLOAT_EQ(Coins(), 150);
    EXPECT_FLOAT_EQ(Utils::GetPrice(3), 3200);
    EXPECT_EQ(Utils::GetNumOfPlaces(), 4);
    EXPECT_EQ(state["cells"].size(), 4u);
    EXPECT_EQ(Utils::GetCurrentWeaponIndex(), 0);
    EXPECT_EQ(Utils::GetUnlockedWeaponLevel(), 1);
    EXPECT_EQ(Utils::GetUnlockedSocketLevel(), 1);
    for (const auto& cell : state["cells"]) EXPECT_TRUE(cell["piece"].is_null());
    for (const auto& socket : state["sockets"]) EXPECT_TRUE(socket["weapon"].is_null());
    // Kept.
    EXPECT_FLOAT_EQ(Rubies(), rubies);
    EXPECT_TRUE(Utils::IsGuideDone());
    EXPECT_GE(CurrencyController::GetExactTotalEarning(CurrencyController::COIN), total);
    // Gained.
    EXPECT_EQ(Breach::GetMedals(), gain);
    EXPECT_EQ(Breach::GetRuns(), 1);
    // The bonus is a factor, not an amount added: the new weapon's earnings and damage are its
    // template's values times this number.
    const float bonus = Breach::BonusFor(gain);
    EXPECT_FLOAT_EQ(state["breach"]["bonus"].get<float>(), bonus);
    Weapon* w = SocketedAsMade(0, 2, 0);
    EXPECT_FLOAT_EQ(w->earnings, Home().weaponTemplates[2].earnings * bonus);
    EXPECT_FLOAT_EQ(w->damage, Home().weaponTemplates[2].damage * bonus);

    // The career page shows them; a restart keeps them.
    Tap("career");
    Wait(0.1);
    ASSERT_TRUE(Open("career"));
    EXPECT_NE(Dump()["career"]["medals"].get<std::string>().find(std::to_string(gain) + " medals"),
              std::string::npos);
    // Loads everything from the store again, so the medals and the reset wall level are shown to
    // be saved and not merely held in memory.
    Restart();
    Wait(1);
    EXPECT_EQ(Breach::GetMedals(), gain);
    EXPECT_EQ(Utils::GetWallLevel(), 0);
}

// The open panel keeps the bonus waiting in the pending list. The breach has to empty that list,
// or the bonus would open once the new run begins.
TEST_F(BreachTest, ABonusWaitingBehindTheBreachPanelIsNotOfferedInTheNewRun) {
    FinishTheContent();
    Tap("breach");
    Wait(0.1);
    ASSERT_TRUE(Open("breach"));
    Wall().HitWall(3e38f);  // the last wall falls once more while the player reads the panel
    Wait(2);
    ASSERT_FALSE(LevelUpBonus::Pending().empty());
    Tap("breach.go");
    Wait(2);
    EXPECT_FALSE(Open("bonus")) << "the old run's last wall pays nothing in the new run";
    EXPECT_TRUE(LevelUpBonus::Pending().empty());
    // A second start makes sure the bonus was not kept in the store either.
    Restart();
    Wait(2);
    EXPECT_FALSE(Open("bonus"));
}

// Takes a copy of the whole store at each save before, during and after the breach, then sorts the
// copies into old run and new run. A game stopped after any of these saves would load that copy,
// so none may hold values from both runs.
TEST_F(BreachTest, AWriteDuringTheBreachIsTheOldRunOrTheNewOneNeverAMix) {
    FinishTheContent();
    std::vector<std::map<std::string, std::string>> writes;
    // Bound to an object of the scene at hand, gone with it as its controller's listener is.
    const auto record = [this, &writes] {
        platform::Object& recorder = *GetScene().Create<platform::Object>(nullptr, "write-recorder");
        CPrefStore::beforeSave.Add(recorder, [&writes] { writes.push_back(CPrefStore::DumpPlain()); });
    };
    const std::string oldLevel = std::to_string(Utils::GetWallLevel());
    record();
    Wait(2);  // the old run's guns write as they fire
    Tap("breach");
    Wait(0.1);
    Tap("breach.go");
    Wait(0.1);
    record();  // the new scene's controller took the hook over
    Wait(3);
    Tap("buy");
    Wait(1);
    ASSERT_GE(writes.size(), 3u);
    const auto has = [](const std::map<std::string, std::string>& w, const char* key) {
        return w.count(key) > 0;
    };
    int old = 0, fresh = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        const auto& w = writes[i];
        // The run counter is the dividing mark. Without it the copy must be wholly the old run,
        // with the old wall level and no medals; with it, nothing of the old run may remain.
        if (!has(w, Breach::RUNS_KEY)) {
            ++old;
            EXPECT_EQ(w.at("wall_level"), oldLevel) << "write " << i;
            EXPECT_FALSE(has(w, Breach::MEDALS_KEY)) << "write " << i;
            continue;
        }
        ++fresh;
        EXPECT_EQ(w.at(Breach::RUNS_KEY), "1") << "write " << i;
        // A missing key is as good as a reset one, because the reset may remove a key and let its
        // default apply.
        EXPECT_TRUE(!has(w, "wall_level") || w.at("wall_level") == "0") << "write " << i;
        EXPECT_FALSE(has(w, "weapon_price_3")) << "write " << i;
        EXPECT_FALSE(has(w, "num_of_places")) << "write " << i;
        EXPECT_FALSE(has(w, "unlocked_weapon") && w.at("unlocked_weapon") == "10") << "write " << i;
        // A missing balance is read as 150, the coins a new run starts with. Anything above that
        // would have come from the old run.
        EXPECT_LE(std::stof(has(w, "coin") ? w.at("coin") : "150"), 150.f)
            << "no coin of the old run, write " << i;
        if (has(w, "saved_list_weapons")) {
            // The levels of the two weapons placed by FinishTheContent(), as the saved list writes
            // them. The comma ends the number, so 6 does not match 60.
            for (const char* old : {"\"level\":9,", "\"level\":6,"}) {
                EXPECT_EQ(w.at("saved_list_weapons").find(old), std::string::npos)
                    << "no weapon of the old run, write " << i;
            }
        }
    }
    // Both kinds must have been seen, otherwise the loop would have passed without comparing the
    // two sides of the breach.
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);
    EXPECT_EQ(old + fresh, static_cast<int>(writes.size()));
}

}  // namespace
