// A crash can come after any write to disk. Rather than hoping a kill lands
// in the right microsecond, these tests look at every single write of a
// played game: what the store holds right after each one is what a crash at
// that moment would leave, and each of those must be a save the player can
// live with (see SaveAudit.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveAudit.h"
#include "common/HomeFixture.h"
#include "store/CPrefStore.h"

namespace {

class EveryWriteTest : public HomeFixture {
  protected:
    // From now on, remembers what every write to disk leaves in the file.
    void RecordWrites() {
        // Bound to an object of this game's scene: the recording ends with
        // the game, as the controller's own listener does.
        platform::Object& recorder = *GetScene().Create<platform::Object>(nullptr, "write-recorder");
        CPrefStore::beforeSave.Add(recorder, [this] {
            // Nothing changes between here and the write itself, so this is
            // exactly what the file holds once the write is done.
            writes_.push_back(CPrefStore::DumpPlain());
        });
    }

    // A game well under way: coins and rubies to spend, the guide behind.
    void Seed() {
        CPrefStore::SetFloat("coin", COINS);
        CPrefStore::SetFloat("ruby", RUBIES);
        CPrefStore::SetBool("wheel_fortune_unlock", true);
        Restart();
    }

    // Buys, merges, fills the sockets, lets them shoot and reloads them, for
    // `rounds` rounds.
    void Play(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 3; ++i) Tap("buy");
            Dismiss();  // whatever panel a new level or a wall opened
            const int cells = static_cast<int>(Dump()["cells"].size());
            for (int from = 0; from < cells; ++from) {
                for (int to = from + 1; to < cells; ++to) Drag(Cell(from), Cell(to));
            }
            Wait(0.6);  // the merges land
            Dismiss();
            for (int cell = 0; cell < cells; ++cell) Tap(Cell(cell));  // opens the crates
            Drag(Cell(round % cells), "socket:" + std::to_string(round % 4));
            Wait(1.0 + round % 3);
            Dismiss();
            const nlohmann::json state = Dump();
            for (const auto& socket : state["sockets"]) {
                if (!socket["broken"].get<bool>()) continue;
                Tap("socket:" + std::to_string(socket["index"].get<int>()));
                Tap("reload.pay");
            }
        }
    }
    static std::string Cell(int index) { return "cell:" + std::to_string(index); }
    // The back key for whatever opened; on the bare home screen it would ask to quit.
    void Dismiss() {
        if (GetApp().SomethingOpen()) Back();
    }

    // Every recorded write, audited; the first few faults are reported.
    void ExpectEveryWriteSound(const AuditRules& rules) {
        int bad = 0;
        for (size_t i = 0; i < writes_.size() && bad < 5; ++i) {
            const SaveAudit audit = AuditSave(writes_[i], rules);
            if (audit.Ok()) continue;
            ++bad;
            ADD_FAILURE() << "a crash right after write " << i << " of " << writes_.size()
                          << " would leave:\n"
                          << audit.Describe();
        }
    }

    std::vector<PlainStore> writes_;
    static constexpr float COINS = 20000;
    static constexpr float RUBIES = 3000;
    const AuditRules rules_{.startCoins = COINS, .seededRubies = RUBIES};
};

TEST_F(EveryWriteTest, ACrashAfterAnyWriteLeavesEveryPurchaseAndEveryCoin) {
    Seed();
    RecordWrites();
    Play(40);
    ASSERT_GT(writes_.size(), 100u) << "the play never got going";
    const SaveAudit last = AuditSave(writes_.back(), rules_);
    EXPECT_GT(last.purchases, 10) << "the play should have bought plenty";
    EXPECT_GT(last.totalCoin, 0) << "and the weapons should have earned";
    EXPECT_GT(last.wallLevel, 0) << "and broken a wall";
    EXPECT_LT(last.ruby, RUBIES) << "and been reloaded";
    ExpectEveryWriteSound(rules_);

    // And the game that starts from the last of them has it all.
    Restart();
    const SaveAudit restarted = AuditSave(CPrefStore::DumpPlain(), rules_);
    EXPECT_TRUE(restarted.Ok()) << restarted.Describe();
    EXPECT_EQ(restarted.purchases, last.purchases);
}

}  // namespace
