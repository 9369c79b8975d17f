// Every player action is one write to disk: whatever single write a crash
// comes after, the save holds the game as it was before the action or as it
// is after it, never the debit without what it bought, a sale's refund with
// the weapon still on the board, or a claim paid without being taken off.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SaveAudit.h"
#include "common/HomeFixture.h"
#include "store/CPrefStore.h"
#include "store/SaveObject.h"

namespace {

// What the player owns in a save: every value but the ones that move with
// the clock alone (the guard's latest time, when the helicopter last came).
PlainStore Owned(PlainStore plain) {
    std::erase_if(plain, [](const auto& entry) {
        const std::string& key = entry.first;
        const bool endTime = key == "speed_x2_time" || key == "bonus_slot_time";
        const bool stamp = key.size() > 5 && key.ends_with("_time");
        return key == "clock_seen" || key == "stat_played" || (stamp && !endTime) ||
               key == "saved_list_weapons_backup";
    });
    return plain;
}

std::string Differences(const PlainStore& a, const PlainStore& b) {
    std::string text;
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end()) {
            text += "  " + key + " = " + value + " / (none)\n";
        } else if (other->second != value) {
            text += "  " + key + " = " + value + " / " + other->second + "\n";
        }
    }
    for (const auto& [key, value] : b) {
        if (!a.count(key)) text += "  " + key + " = (none) / " + value + "\n";
    }
    return text;
}

// A weapon of `level` worn out in plain socket 0, its home cell 0, and the
// other cells full, so no free crate comes while an action runs.
void WornWeaponInSocket(const std::filesystem::path& data, int level) {
    SaveObject board;
    board.weaponsList.push_back({level, 0, true, 0, 0});
    for (int cell = 1; cell < 4; ++cell) board.weaponsList.push_back({cell, 10, false, cell, -1});
    EditStore(data,
              [&](platform::KeyValueStore&) { CPrefStore::SetString("saved_list_weapons", board.ToJson()); });
}

class ActionWritesTest : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        CPrefStore::SetFloat("coin", 50000);
        CPrefStore::SetFloat("ruby", 100);
        CPrefStore::SetFloat("speed", 5000);
        CPrefStore::SetBool("wheel_fortune_unlock", true);
        // Every achievement already reached: one paid in the middle of an
        // action would be an action of its own.
        std::ifstream file(std::filesystem::path(BL_SOURCE_ASSETS) / "content" / "achievements.json");
        const nlohmann::json list = nlohmann::json::parse(file);
        for (const auto& a : list["achievements"])
            CPrefStore::SetString("achievement_" + a["id"].get<std::string>(), "1");
        Restart();
        Wait(1);
        RecordWrites();
    }

    // A new game's controller brings its own hook: recording goes on top.
    template <typename Edit>
    void RestartAfter(Edit whileClosed) {
        HomeFixture::RestartAfter(whileClosed);
        RecordWrites();
    }

    void RecordWrites() {
        // Bound to an object of this game's scene: the recording ends with
        // the game, as the controller's own listener does.
        platform::Object& recorder = *GetScene().Create<platform::Object>(nullptr, "write-recorder");
        CPrefStore::beforeSave.Add(recorder, [this] {
            if (recording_) writes_.push_back(CPrefStore::DumpPlain());
        });
    }

    // Runs the action and checks every write it made.
    void ExpectWholeOnDisk(const std::string& what, const std::function<void()>& act) {
        SCOPED_TRACE(what);
        const PlainStore before = Owned(CPrefStore::DumpPlain());
        writes_.clear();
        recording_ = true;
        act();
        recording_ = false;
        const PlainStore after = Owned(CPrefStore::DumpPlain());
        ASSERT_NE(before, after) << what << " changed nothing the player owns";
        ASSERT_FALSE(writes_.empty()) << what << " never reached the disk";
        EXPECT_EQ(Owned(writes_.back()), after) << what << " is not all on disk:\n"
                                                << Differences(Owned(writes_.back()), after);
        for (size_t i = 0; i < writes_.size(); ++i) {
            const PlainStore written = Owned(writes_[i]);
            if (written == before || written == after) continue;
            ADD_FAILURE() << "a crash after write " << i + 1 << " of " << writes_.size() << " leaves neither "
                          << "the game before nor after it (key = before-or-written / after):\n"
                          << "against before:\n"
                          << Differences(written, before) << "against after:\n"
                          << Differences(written, after);
            return;
        }
    }

    void Buy(int n) {
        for (int i = 0; i < n; ++i) Tap("buy");
        Wait(0.6);
    }

  private:
    std::vector<PlainStore> writes_;
    bool recording_ = false;
};

TEST_F(ActionWritesTest, PurchasesAndSalesOnTheBoard) {
    ExpectWholeOnDisk("the buy button", [&] { Tap("buy"); });
    Buy(2);
    ExpectWholeOnDisk("selling a weapon", [&] { Drag("cell:0", "trash"); });
    ExpectWholeOnDisk("a merge", [&] {
        Drag("cell:1", "cell:2");
        Wait(0.6);
    });
    Back();  // the new level's reveal
    ExpectWholeOnDisk("a shop purchase", [&] {
        Tap("shop");
        Tap("shop.buy:0");
    });
    Tap("shop.close");
    ExpectWholeOnDisk("opening a crate", [&] {
        for (int cell = 0; cell < 4; ++cell) Tap("cell:" + std::to_string(cell));
        Wait(1.5);
    });
    ExpectWholeOnDisk("a weapon into a socket", [&] { Drag("cell:2", "socket:0"); });
}

TEST_F(ActionWritesTest, BoostersPaidWithRubies) {
    ExpectWholeOnDisk("the speed boost", [&] {
        Tap("speed");
        Tap("speed.buy");
    });
    Back();
    ExpectWholeOnDisk("paying for a spin", [&] {
        Tap("wheel");
        Tap("wheel.spin");
    });
    ExpectWholeOnDisk("the spin's prize", [&] { Wait(6); });
}

TEST_F(ActionWritesTest, TheCareersExchangeAndSocketLevels) {
    ExpectWholeOnDisk("the exchange", [&] {
        Tap("career");
        Tap("career.tab:1");
        Tap("career.key:1");  // one speed point, 10000 coins
        Tap("career.exchange");
    });
    ExpectWholeOnDisk("a socket level", [&] {
        Tap("career");
        Tap("career.tab:1");
        Tap("career.socket-level:0");
    });
}

TEST_F(ActionWritesTest, ReloadingAndDismantlingAWornWeapon) {
    RestartAfter([](const std::filesystem::path& data) { WornWeaponInSocket(data, 3); });
    Wait(2);
    ExpectWholeOnDisk("a reload with rubies", [&] {
        Tap("socket:0");
        Tap("reload.pay");
    });
    RestartAfter([](const std::filesystem::path& data) { WornWeaponInSocket(data, 3); });
    Wait(2);
    ExpectWholeOnDisk("dismantling", [&] {
        Tap("socket:0");
        Tap("reload.dismantle");
    });
}

TEST_F(ActionWritesTest, ClaimsOfTimeAwayAndOfLevelBonuses) {
    const auto owed = [](const char* key, const char* value) {
        return [key, value](const std::filesystem::path& data) {
            EditStore(data, [&](platform::KeyValueStore&) { CPrefStore::SetString(key, value); });
        };
    };
    RestartAfter(owed("offline_pending_coin", "5000"));
    Wait(3);
    ExpectWholeOnDisk("doubling the time away's earnings", [&] { Tap("offline.double"); });
    RestartAfter(owed("offline_pending_coin", "5000"));
    Wait(3);
    ExpectWholeOnDisk("claiming the time away's earnings", [&] { Tap("offline.claim"); });
    // Level 2 adds a cell, level 3 pays coins, level 5 a cell and rubies.
    for (const char* level : {"2", "3", "5"}) {
        RestartAfter(owed("pending_level_bonus", level));
        Wait(3);
        ExpectWholeOnDisk(std::string("claiming the bonus of level ") + level, [&] { Tap("bonus.claim"); });
    }
}

TEST_F(ActionWritesTest, WhatAVideoPays) {
    // A full board: a free crate (every 15 s) is no part of any action here.
    for (int i = 0; i < 4; ++i) Tap("buy");
    Tap("speed");
    Tap("speed.watch");
    ExpectWholeOnDisk("a video's boost time", [&] { Wait(8); });
    Back();
    Tap("wheel");
    Tap("wheel.watch");
    // The video (1 s to load, 5 to play) pays the spin, the turn (4 s) its prize.
    ExpectWholeOnDisk("a video's free spin", [&] { Wait(6.5); });
    ExpectWholeOnDisk("a free spin's prize", [&] { Wait(6); });
    Back();
    Tap("ruby");
    Tap("ruby.watch");
    ExpectWholeOnDisk("a video's free rubies", [&] { Wait(8); });
    Back();
    Tap("socket:4");
    Tap("unlock.watch");
    ExpectWholeOnDisk("a video's bonus socket", [&] { Wait(8); });
    RestartAfter([](const std::filesystem::path& data) { WornWeaponInSocket(data, 3); });
    Wait(2);
    Tap("socket:0");
    Tap("reload.watch");
    // Only until the reward: the weapon fires again at once after it.
    ExpectWholeOnDisk("a video's reload", [&] { Wait(5.5); });
}

// Puts a whole store back as it was at one moment: what a kill then leaves.
void PutBack(const std::filesystem::path& data, const PlainStore& plain) {
    EditStore(data, [&](platform::KeyValueStore& store) {
        store.DeleteAll();
        for (const auto& [key, value] : plain) {
            // Times are plain text on disk; everything else is enciphered.
            const bool time = key.ends_with("_time") || key == "clock_seen";
            time ? store.SetString(key, value) : CPrefStore::SetString(key, value);
        }
    });
}

TEST_F(ActionWritesTest, ASpinKilledMidTurnIsPaidAtTheNextStart) {
    Tap("wheel");
    Tap("wheel.spin");
    const PlainStore killed = CPrefStore::DumpPlain();  // the spin's write is on disk
    ASSERT_TRUE(killed.count("wheel_prizes_due")) << "the prize is owed from the payment";
    const int wedge = std::stoi(killed.at("wheel_prizes_due"));
    RestartAfter([&](const std::filesystem::path& data) { PutBack(data, killed); });
    Wait(0.5);
    const nlohmann::json state = Dump();
    EXPECT_EQ(state["wheel"]["lastWedge"], wedge) << "the owed prize is paid";
    EXPECT_FALSE(state["store"].contains("wheel_prizes_due")) << "and only once";
    EXPECT_EQ(state["balances"]["ruby"], 100 - 5);
}

}  // namespace
