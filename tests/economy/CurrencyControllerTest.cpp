/*
 * Checks the currency ledger directly against a real key-value store, without a game session.
 * Credits raise a currency's balance and its lifetime total, debits lower the balance alone or are
 * refused, and listeners are told of the movements that went through. The controller, its
 * notifications and the preference store are reached through static members, so the fixture
 * attaches a new store and its listeners before each test and undoes both afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "economy/CurrencyController.h"
#include "platform/KeyValueStore.h"
#include "platform/Object.h"
#include "store/CPrefStore.h"

namespace {

using CC = CurrencyController;

// A fresh store in a temp folder, and a recorder on each of the three
// notifications.
class Ledger : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps test processes running side by side out of each other's store.
        dir_ = std::filesystem::temp_directory_path() / ("breachline-ledger-" + std::to_string(rd()));
        store_ = platform::KeyValueStore::Open(dir_).store;
        ASSERT_TRUE(store_);
        // The preference store gets a plain pointer while the fixture keeps ownership, so it must
        // be detached before store_ is released.
        CPrefStore::Attach(store_.get());
        CPrefStore::useRijndael(true);
        // These callbacks capture the fixture, which is destroyed after each test while the static
        // notifications live on. TearDown must therefore remove all three.
        CC::onBalanceChanged.Add(listener_, [this](int i) { changed.push_back(i); });
        CC::onBalanceIncreased.Add(listener_, [this](float v) { increased.push_back(v); });
        CC::onBalanceDecreased.Add(listener_, [this](float v) { decreased.push_back(v); });
    }
    void TearDown() override {
        CC::onBalanceChanged.Remove(listener_);
        CC::onBalanceIncreased.Remove(listener_);
        CC::onBalanceDecreased.Remove(listener_);
        // This setting is shared by the whole process, so it is switched back for whichever test
        // runs next.
        CPrefStore::useRijndael(false);
        // Detach first, release second: the other way round, the preference store would be left
        // pointing at a destroyed object.
        CPrefStore::Attach(nullptr);
        store_.reset();
        // With an error code, a folder that can't be deleted doesn't throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Drops what has been recorded so far, so that the next checks see only what follows.
    void Forget() { changed.clear(), increased.clear(), decreased.clear(); }

    std::vector<int> changed;
    std::vector<float> increased;
    std::vector<float> decreased;

  private:
    std::filesystem::path dir_;
    std::unique_ptr<platform::KeyValueStore> store_;
    platform::Object listener_{"listener"};
};

TEST_F(Ledger, FreshInstallStartsWith150CoinsAndNothingElse) {
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::COIN), 150);
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::SPEED), 0);
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::RUBY), 0);
    // The 150 starting coins are a gift and don't count as earned.
    EXPECT_FLOAT_EQ(CC::GetTotalEarning(CC::COIN), 0);
}

TEST_F(Ledger, BalancesAndTotalsLiveUnderTheirKeys) {
    CC::CreditBalance(CC::RUBY, 5);
    EXPECT_FLOAT_EQ(CPrefStore::GetFloat("ruby"), 5);
    EXPECT_FLOAT_EQ(CPrefStore::GetFloat("total_ruby"), 5);
    // A balance is on disk the moment it is set, not only in memory.
    CC::SetBalance(CC::COIN, 7);
    EXPECT_FALSE(CPrefStore::Store()->HasUnsavedChanges());
}

// Which notifications each movement raises, and with what.
TEST_F(Ledger, NotificationTable) {
    // One movement and the exact notifications expected from it, in order. An empty list means
    // that the notification must stay silent.
    struct Step {
        const char* what;
        int index;
        float amount;
        bool credit;
        std::vector<int> changed;
        std::vector<float> increased;
        std::vector<float> decreased;
    };
    // The steps share one store and build on each other. Coins go from 250 to 150, and the
    // decrease reports that new balance, not the 100 taken. Rubies go 0 + 5 - 3 = 2, so the final
    // debit of 50 is refused and raises nothing. The ruby debit that succeeds reports a change but
    // no decrease.
    CC::SetBalance(CC::COIN, 250);
    const Step steps[] = {
        {"credit 5 rubies", CC::RUBY, 5, true, {CC::RUBY}, {5}, {}},
        {"debit 3 rubies", CC::RUBY, 3, false, {CC::RUBY}, {}, {}},
        {"debit 100 coins from 250", CC::COIN, 100, false, {CC::COIN}, {}, {150}},
        {"credit 20 speed points", CC::SPEED, 20, true, {CC::SPEED}, {20}, {}},
        {"debit more rubies than there are", CC::RUBY, 50, false, {}, {}, {}},
    };
    for (const Step& s : steps) {
        // Also discards anything the opening SetBalance may have raised.
        Forget();
        if (s.credit) {
            CC::CreditBalance(s.index, s.amount);
        } else {
            CC::DebitBalance(s.index, s.amount);
        }
        EXPECT_EQ(changed, s.changed) << s.what;
        EXPECT_EQ(increased, s.increased) << s.what;
        EXPECT_EQ(decreased, s.decreased) << s.what;
    }
}

TEST_F(Ledger, ExactBalanceIsEnoughAndMoreIsRefusedUntouched) {
    // The debit equals the whole balance, the edge at which it must still succeed.
    EXPECT_TRUE(CC::DebitBalance(CC::COIN, 150));
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::COIN), 0);
    Forget();
    EXPECT_FALSE(CC::DebitBalance(CC::COIN, 0.5f));
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::COIN), 0);
    EXPECT_FLOAT_EQ(CC::GetTotalEarning(CC::COIN), 0);
    EXPECT_TRUE(changed.empty() && decreased.empty());
}

TEST_F(Ledger, DebitsNeverLowerTheLifetimeTotal) {
    CC::CreditBalance(CC::COIN, 100);
    ASSERT_TRUE(CC::DebitBalance(CC::COIN, 100));
    // 150 + 100 - 100 brings the balance back to where it began, while the total keeps the 100
    // credited.
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::COIN), 150);
    EXPECT_FLOAT_EQ(CC::GetTotalEarning(CC::COIN), 100);
}

TEST_F(Ledger, TheExactTotalCountsWhatTheFloatTotalCanNoLongerTake) {
    // A save from before the exact total carries on from its float total.
    CC::SetTotalEarning(CC::COIN, 6.5e25f);
    EXPECT_DOUBLE_EQ(CC::GetExactTotalEarning(CC::COIN), static_cast<double>(6.5e25f));
    // Near 6.5e25 neighbouring floats lie about 4.6e18 apart, so adding 1e18 rounds back to the
    // same number each time. A double still has room for it.
    for (int shot = 0; shot < 1000; ++shot) CC::CreditBalance(CC::COIN, 1e18f);
    EXPECT_FLOAT_EQ(CC::GetTotalEarning(CC::COIN), 6.5e25f) << "the float text stalls, and is kept as it is";
    // A thousand credits add 1e21. The tolerance of 1e14 allows for rounding in the doubles, yet
    // is far smaller than a single credit of 1e18, so one lost shot would show.
    EXPECT_NEAR(CC::GetExactTotalEarning(CC::COIN),
                static_cast<double>(6.5e25f) + 1000 * static_cast<double>(1e18f), 1e14);
    EXPECT_TRUE(CPrefStore::HasKey("exact_total_coin"));
    EXPECT_FALSE(CPrefStore::Store()->HasUnsavedChanges()) << "written with the balance";
}

TEST_F(Ledger, ListenerSeesTheNewBalance) {
    float seen = -1;
    platform::Object reader("reader");
    // The callback reads the balance back instead of trusting its argument, which proves that the
    // new value is stored before listeners are told: 150 + 50 = 200.
    CC::onBalanceChanged.Add(reader, [&](int i) { seen = CC::GetBalance(i); });
    CC::CreditBalance(CC::COIN, 50);
    EXPECT_FLOAT_EQ(seen, 200);
    // The callback refers to local variables, so it has to go before they do.
    CC::onBalanceChanged.Remove(reader);
}

TEST_F(Ledger, UnknownCurrencyIsRefusedWithoutTouchingAnything) {
    Forget();
    for (int bad : {-1, 3, 99}) {
        CC::CreditBalance(bad, 10);
        // Even a debit of nothing is refused, although it would fit into the balance of 0 reported
        // for an unknown currency.
        EXPECT_FALSE(CC::DebitBalance(bad, 0));
        EXPECT_FLOAT_EQ(CC::GetBalance(bad), 0);
    }
    EXPECT_TRUE(changed.empty() && increased.empty() && decreased.empty());
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::COIN), 150);
}

}  // namespace
