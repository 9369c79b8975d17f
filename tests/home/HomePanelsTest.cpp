/*
 * Drives the home screen's panels through the shared session fixture and checks which of them stay
 * open, what closing one pays and what it blocks underneath. A test opens a panel by a call on
 * Home() or by a tap, then leaves it by the back key, a close button or a close call. The second
 * fixture keeps the guide running, and there closing also depends on unlock flags that Utils
 * stores. Steps inside a test share one session, so balances and flags carry over from one step to
 * the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "boosters/Helicopter.h"
#include "economy/LevelUpBonus.h"
#include "home/RubyShop.h"
#include "home/SessionFixture.h"
#include "platform/Label.h"
#include "shell/ConfigController.h"
#include "shell/DialogController.h"

using Dravik::Utils;

class HomePanelsTest : public SessionFixture {};

// Each panel answers the back key by its own rule, and closes nothing else.
TEST_F(HomePanelsTest, TheBackKeyTable) {
    struct Case {
        const char* panel;
        std::function<void()> open;
    };
    // The lambdas run only when their case is reached. The reload case therefore puts its weapon
    // in socket 0 at that moment, and the earlier cases run with that socket empty.
    const Case cases[] = {
        {"shop", [this] { Home().ShowShopDialog(); }},
        {"career", [this] { Home().ShowCareerDialog(); }},
        {"ruby", [this] { Home().ShowRubyShop(); }},
        {"speed", [this] { Home().ShowSpeedX2Dialog(); }},
        {"wheel", [this] { Home().ShowWheelOfFortunePanel(); }},
        {"helicopter-offer", [this] { Home().ShowHelicopterPanel(); }},
        {"unlock", [this] { Home().ShowUnlockSocketPanel(); }},
        {"reveal", [this] { Home().ShowMergeNewWeapon(0); }},
        {"reload", [this] { Home().ShowReloadPanel(Socketed(0)); }},
    };
    // All cases share one session, so each must end with every panel closed. A leftover panel
    // would let the next case pass its IsDialogShowed() check for the wrong reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.open();
        Wait(0.05);
        ASSERT_TRUE(Open(c.panel)) << Dump()["panels"].dump();
        ASSERT_TRUE(Home().IsDialogShowed());
        Back();
        EXPECT_FALSE(Open(c.panel));
        EXPECT_FALSE(Home().IsDialogShowed()) << Dump()["panels"].dump();
        // The wait gives a second reader of the same press time to act. If the press also reached
        // the bare home screen, the question to quit would be showing now.
        Wait(0.1);
        EXPECT_FALSE(DialogController::instance->IsDialogShowing()) << "the press that closed it is spent";
    }
}

// On the bare home screen the back key (Escape) asks before the game quits;
// asked again, it takes the question back.
TEST_F(HomePanelsTest, TheBackKeyOnTheHomeScreenAsksWhetherToQuit) {
    DialogController& dialogs = *DialogController::instance;
    Back();
    Wait(0.1);
    ASSERT_TRUE(dialogs.IsDialogShowing(DialogType::QuitGame));
    Wait(0.5);
    Back();
    EXPECT_FALSE(dialogs.IsDialogShowing());
    Wait(0.5);
    // Shows that the second press dismissed the question and did not answer it with yes.
    EXPECT_FALSE(GetApp().QuitRequested());

    // A dialog of the shell closes on the key and asks nothing.
    Tap("settings");
    Wait(0.5);
    ASSERT_TRUE(dialogs.IsDialogShowing(DialogType::Pause));
    Back();
    EXPECT_FALSE(dialogs.IsDialogShowing());
    Wait(0.5);

    // The question can be asked again after it was taken back, and this time it is answered.
    Back();
    Wait(0.5);
    ASSERT_TRUE(dialogs.IsDialogShowing(DialogType::QuitGame));
    Tap("quit.yes");
    Wait(0.1);
    EXPECT_TRUE(GetApp().QuitRequested());
}

TEST_F(HomePanelsTest, TheBackKeyClaimsTheTwoPayingPanelsInsteadOfDismissingThem) {
    Home().ShowLevelBonus(3);  // 500 coins
    ASSERT_TRUE(Open("bonus"));
    // Read after the panel opened, so the difference below measures the claim alone.
    float coins = Coins();
    Back();
    EXPECT_FALSE(Open("bonus"));
    EXPECT_FLOAT_EQ(Coins(), coins + 500);

    // A shot every 0.5 s for 10 s of firing makes 20 shots, and at 4 coins each the panel offers
    // 80. AwayFiring() turns those seconds of firing into the longer absence they need.
    Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    AwayFor(AwayFiring(10));
    Home().CheckAndShowOfflineEarning();
    coins = Coins();
    Back();
    EXPECT_FALSE(Open("offline"));
    EXPECT_FLOAT_EQ(Coins(), coins + 80);
}

TEST_F(HomePanelsTest, AnOpenPanelBlocksTheBoardAndTheSockets) {
    // The pointer is kept so that the check below finds this very weapon in cell 0, not just some
    // weapon.
    Weapon* w = Put(0, {}, 2);
    Socketed(1, {}, 1);
    Home().SpawnACrate(0, &Cell(2));
    Home().ShowShopDialog();
    Drag("cell:0", "cell:3");
    Tap("socket:1");
    Tap("cell:2");
    Wait(1.0);
    EXPECT_EQ(Cell(0).GetWeapon(), w) << "the weapon was not dragged";
    EXPECT_FALSE(Open("reload")) << "the socket was not tapped";
    EXPECT_NE(Cell(2).GetCrate(), nullptr) << "the crate did not open";
    EXPECT_TRUE(Open("shop"));
    // Every home panel counts, not just the shop.
    Home().CloseShop();
    for (const char* name : {"shop", "career", "ruby", "offline", "bonus", "speed", "wheel",
                             "helicopter-offer", "unlock", "reload", "reveal"}) {
        platform::Object* panel = nullptr;
        // Only direct children of the UI root count, because a name such as "shop" is also what
        // Tap() takes for a button. The first match is kept.
        GetScene().ForEach([&](platform::Object& o) {
            if (!panel && o.Name() == name && o.Parent() == &GetScene().UiRoot()) panel = &o;
        });
        ASSERT_NE(panel, nullptr) << name;
        // Switched on directly, without its Show method, so that only the list behind
        // IsDialogShowed() is tested. It is switched off again to leave one panel active per
        // round.
        panel->SetActive(true);
        EXPECT_TRUE(Home().IsDialogShowed()) << name;
        panel->SetActive(false);
    }
}

TEST_F(HomePanelsTest, ClosingTheShopOpensEveryCrateOnTheBoard) {
    Home().SpawnACrate(1, &Cell(0));  // there before the shop
    Home().ShowShopDialog();
    // Enough coins that the purchase cannot fail for want of them.
    SetCoins(1e6);
    Home().CheckAndSpawnNewWeapon(0, true);  // bought in the shop
    ASSERT_NE(Cell(1).GetCrate(), nullptr);
    Wait(5);
    EXPECT_NE(Cell(0).GetCrate(), nullptr) << "nothing opens while the shop is open";
    Tap("shop.close");
    // The 5 s spent with the shop open did not count: 3.6 s after the close both crates, the older
    // and the bought one, have become weapons.
    Wait(3.0 + 0.5 + 0.1);
    EXPECT_NE(Cell(0).GetWeapon(), nullptr);
    EXPECT_NE(Cell(1).GetWeapon(), nullptr);
}

TEST_F(HomePanelsTest, TheRubyPanelOffersTheConfiguredAmount) {
    Tap("ruby");
    ASSERT_TRUE(Open("ruby"));
    // The expected text comes from the configuration, so a changed amount does not break the test.
    EXPECT_EQ(Home().rubyShop->rewardValueText->text,
              std::to_string(ConfigController::Config().rewardedVideoAmount));
    Tap("ruby.close");
    EXPECT_FALSE(Open("ruby"));
}

TEST_F(HomePanelsTest, TheHomeButtonsOpenTheirPanels) {
    for (const char* name : {"shop", "career", "ruby"}) {
        SCOPED_TRACE(name);
        Tap(name);
        EXPECT_TRUE(Open(name));
        // Relies on the naming rule that a panel's close button is the panel's name followed by
        // ".close".
        Tap(std::string(name) + ".close");
        EXPECT_FALSE(Open(name));
    }
}

TEST_F(HomePanelsTest, TheHelicopterWaitsWhileItsOfferIsOpenAndLeavesWhenItCloses) {
    Home().ShowHelicopterPanel();
    EXPECT_TRUE(Home().helicopter->isSentAway);
    Home().CloseHelicopterPanel();
    EXPECT_FALSE(Open("helicopter-offer"));
    EXPECT_TRUE(Home().helicopter->isSentAway);
}

class GuidePanelsTest : public SessionFixture {
  protected:
    // GoogleTest runs the constructor before SetUp(), so the guide is already chosen when the
    // session is set up.
    GuidePanelsTest() { KeepGuideRunning(); }
};

TEST_F(GuidePanelsTest, TheRubyPanelWaitsUntilTheGuideHasShownTheShop) {
    Home().ShowRubyShop();
    EXPECT_FALSE(Open("ruby"));
    Home().ShowShopDialog();
    EXPECT_TRUE(Utils::GetShopUnlock()) << "the first opening of the shop sets its flag";
    Home().CloseShop();
    Home().ShowRubyShop();
    EXPECT_TRUE(Open("ruby"));
}

TEST_F(GuidePanelsTest, TheBoostPanelGivesItsPriceOnceAndStaysOpenUntilTheBoostIsBought) {
    Utils::SetShopUnlock();
    // From zero, the balance after the opening is exactly the gift.
    SetRubies(0);
    Home().ShowSpeedX2Dialog();
    EXPECT_FLOAT_EQ(Rubies(), 3) << "the price of one boost";
    EXPECT_TRUE(Utils::GetSpeedUpButton());
    Home().CloseSpeedUp();
    Back();
    EXPECT_TRUE(Open("speed")) << "neither the close button nor the back key closes it yet";
    // The flag is set directly instead of buying, so the 3 rubies stay unspent. A repeated gift
    // would show as 6 below.
    Utils::SetSpeedUpUnlock();  // the boost was bought
    Home().CloseSpeedUp();
    EXPECT_FALSE(Open("speed"));
    Home().ShowSpeedX2Dialog();
    EXPECT_FLOAT_EQ(Rubies(), 3) << "the gift comes once";
}

TEST_F(GuidePanelsTest, TheWheelGivesOneSpinOnceAndStaysOpenUntilTheSpinIsBought) {
    Utils::SetHelicopterUnlock();
    SetRubies(0);
    Home().ShowWheelOfFortunePanel();
    EXPECT_FLOAT_EQ(Rubies(), 5);
    Back();
    EXPECT_TRUE(Open("wheel"));
    // Until this flag is set the back key is refused. Setting it by hand stands for the bought
    // spin.
    Utils::SetWheelOfFortuneUnlock();
    Back();
    EXPECT_FALSE(Open("wheel"));
}

TEST_F(GuidePanelsTest, TheHelicopterOfferSetsItsFlagAndStaysUntilThen) {
    Utils::SetSpeedUpUnlock();
    Home().ShowHelicopterPanel();
    EXPECT_TRUE(Utils::GetHelicopterUnlock());
    // No flag has to be set by hand here, unlike for the boost and the wheel.
    Home().CloseHelicopterPanel();
    EXPECT_FALSE(Open("helicopter-offer")) << "the flag is set by the opening, so it may close";
}
