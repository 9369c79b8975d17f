// The guide's step as the stored flags decide it, what each step shows and
// holds back, and the ways the steps are reached and left.
#include <gtest/gtest.h>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "boosters/HelicopterPanel.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "firing/ShootWeapon.h"
#include "firing/WeaponSocketLocked.h"
#include "guide/GuideFixture.h"

namespace {

using Dravik::Utils;

class GuideSteps : public GuideFixture {};

// The controls a step leaves in view: the rest are held back.
std::vector<std::string> HeldBackAt(GuideManager::Step step) {
    using Step = GuideManager::Step;
    // Pairs each control with the first step that shows it. The rows stand in the order HeldBack()
    // lists the controls, because the tests compare whole vectors and a different order would fail
    // them.
    const std::pair<const char*, Step> allowed[] = {
        {"reload", Step::TapSocket},  {"socket:4", Step::BonusSocket},  {"shop", Step::Shop},
        {"speed", Step::SpeedButton}, {"helicopter", Step::Helicopter}, {"wheel", Step::WheelButton}};
    std::vector<std::string> out;
    for (const auto& [name, from] : allowed) {
        // A control is held back while the step comes before its own. At Step::Shop, for instance,
        // reload, socket:4 and shop are in view, and speed, helicopter and wheel come back as
        // held. Finished is tested by itself, so its empty answer does not depend on comparing it
        // with the rows.
        if (step != Step::Finished && step < from) out.push_back(name);
    }
    return out;
}

// Starts the game once per step and looks at three moments: one frame in, just before the half
// second, and just after it. What is held back must be right from the first frame, while the hint
// has to wait for the evaluation.
TEST_F(GuideSteps, EveryStepShowsItsHintAndTheControlsItAllowsHalfASecondAfterTheStart) {
    struct Case {
        Step step;
        const char* hint;
        const char* target;  // what the hand points at right after the start; null: nothing there yet
    };
    const Case cases[] = {
        {Step::Buy, "buyGuide", "buy"},
        {Step::Merge, "mergeGuide", "buy"},  // no twins on an empty board: buy another
        {Step::Shoot, "shootGuide", nullptr},
        {Step::TapSocket, "socketGuide", nullptr},
        {Step::Reload, "reloadGuide", nullptr},
        {Step::BonusSocket, "lockedSocketGuide", "socket:4"},
        {Step::Shop, "shopGuide", "shop"},
        {Step::SpeedButton, "speedUpButtonGuide", "speed"},
        {Step::SpeedBoost, "speedUpGuide", nullptr},
        {Step::Helicopter, "helicopterGuide", "image"},
        {Step::WheelButton, "wheelOfFortuneGuide", "wheel"},
        {Step::WheelSpin, "wheelOfFortuneSpinGuide", nullptr},
        {Step::Finished, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GuideManager::StepName(c.step));
        StartAtStep(c.step);
        Frame();
        EXPECT_EQ(Dump()["guide"]["step"], GuideManager::StepName(c.step));
        EXPECT_EQ(HeldBack(), HeldBackAt(c.step));
        // At Reload itself the crates are still off after one frame, and the evaluation switches
        // them on, hence > here and >= further down. Reload therefore reads false, then true;
        // BonusSocket reads true both times; TapSocket reads false both times.
        EXPECT_EQ(Home().freeCrateSpawned, c.step > Step::Reload) << "the crates wait for the reload step";
        // The two waits lie on either side of the half second: about 0.3 s has passed at the empty
        // hint and about 0.6 s at the expected one.
        Wait(0.3);
        EXPECT_EQ(Hint(), "");
        // Counted just before the evaluation is due, so the pulse it ends with shows up as a rise.
        // The check asks for at least one, which leaves room for pulses from elsewhere.
        const int pulses = LightPulses();
        Wait(0.3);
        EXPECT_EQ(Hint(), c.hint);
        EXPECT_EQ(HeldBack(), HeldBackAt(c.step)) << "an evaluation shows what the step allows, and no more";
        EXPECT_EQ(Home().freeCrateSpawned, c.step >= Step::Reload);
        // Finished has no hint name, so the pulse, the hint object and its target are checked for
        // the other steps alone.
        if (c.step != Step::Finished) {
            EXPECT_GE(LightPulses(), pulses + 1) << "every evaluation ends with a light pulse";
            const GuideHint* hint = Guide().ShownHint();
            ASSERT_NE(hint, nullptr);
            if (c.target) {
                // An ASSERT, because the next line dereferences the target. A missing one ends the
                // whole test, including the rows not yet run.
                ASSERT_NE(hint->Target(), nullptr);
                EXPECT_EQ(hint->Target()->Name(), c.target);
                EXPECT_TRUE(hint->Fingertip().has_value());
            } else {
                EXPECT_EQ(hint->Target(), nullptr);
            }
        }
    }
}

// The step counts presses, not purchases. Both rows make buying impossible, one for lack of coins
// and one for lack of room, and two failed presses must still lead from the buy hint to the merge
// hint.
TEST_F(GuideSteps, TheSecondPressOfTheBuyButtonMovesOnEvenWhenNothingIsBought) {
    struct Case {
        const char* why;
        const char* toast;
        void (*setUp)(HomeController&);
    };
    const Case cases[] = {
        {"no coins", "Not enough coins!",
         [](HomeController&) { CurrencyController::SetBalance(CurrencyController::COIN, 0); }},
        {"no room", "No more place left!",
         [](HomeController& home) {
             // Plenty of coins, so that the full board is what stops the purchase and the toast is
             // the one about room.
             CurrencyController::SetBalance(CurrencyController::COIN, 1000);
             // Four different levels, so nothing on the board could merge.
             for (int i = 0; i < 4; ++i)
                 home.SpawnAWeapon(i, home.mergingManager->GetPlace(i), false, -1, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The rows share one store, so the presses counted in the row before have to be cleared.
        // The restart after the setup makes the guide choose its step from the changed store.
        Utils::SetBuyedWeapon(0);
        c.setUp(Home());
        Restart();
        Wait(0.6);
        ASSERT_EQ(Hint(), "buyGuide");
        const float coins = Coins();
        Tap("buy");
        Tap("buy");
        EXPECT_FLOAT_EQ(Coins(), coins) << "nothing was bought";
        const std::vector<std::string> toasts = Toasts();
        // Two failed presses may each raise the toast, so one or more is accepted.
        EXPECT_GE(std::count(toasts.begin(), toasts.end(), c.toast), 1);
        EXPECT_EQ(Hint(), "");
        // The second press only takes the buy hint away. The merge hint comes from a new
        // evaluation half a second later.
        Wait(0.6);
        EXPECT_EQ(Hint(), "mergeGuide");
    }
}

// The merge is already stored when the reveal opens, so the reveal itself need not be closed for
// the guide to move on. The restart drops the open panel, and the next evaluation goes straight to
// the shoot hint, aimed at the first socket.
TEST_F(GuideSteps, APlayerWhoQuitsBeforeClosingTheRevealIsAskedToShootAtTheNextStart) {
    Tap("buy");
    Tap("buy");
    Drag("cell:0", "cell:1");
    Wait(0.6);
    // Without the reveal on screen, the restart would not be the case meant here, so the test
    // stops if it is missing.
    ASSERT_TRUE(Open("reveal"));
    Restart();
    EXPECT_FALSE(Open("reveal"));
    Wait(0.6);
    EXPECT_EQ(Hint(), "shootGuide");
    ASSERT_NE(Guide().shootGuide->Target(), nullptr);
    EXPECT_EQ(Guide().shootGuide->Target()->Name(), "socket:0");
}

// Covers the order a quick player may choose: the socket is tapped while its weapon still works.
// The tap must count for the TapSocket step, open the reload panel and pay its gift, just as a tap
// on a worn-out weapon does.
TEST_F(GuideSteps, TappingASocketBeforeItsWeaponWearsOutStillCounts) {
    StartAtStep(Step::Shoot);
    Tap("buy");
    Wait(0.6);
    ASSERT_EQ(Hint(), "shootGuide");
    Drag("cell:0", "socket:0");
    Wait(1);
    ASSERT_FALSE(Socket(0).IsBroken());
    EXPECT_EQ(Hint(), "") << "the next hint waits for the weapon to wear out";
    EXPECT_TRUE(IsHeldBack("reload"));

    // Read before the tap, because the three rubies arrive with the tap and not with the hint that
    // follows.
    const float rubies = Rubies();
    Tap("socket:0");
    ASSERT_TRUE(Open("reload"));
    EXPECT_TRUE(Utils::GetSocketPanel());
    EXPECT_FLOAT_EQ(Rubies(), rubies + 3);
    // Open and held back are separate states. The tap opens the panel at once, but the hold is
    // lifted by the evaluation half a second later, together with the reload hint.
    EXPECT_TRUE(IsHeldBack("reload")) << "open, but not drawn until its step";
    Wait(0.6);
    EXPECT_EQ(Hint(), "reloadGuide");
    EXPECT_FALSE(IsHeldBack("reload"));
    // The reload step is not done yet, so the close button must leave the panel open.
    Tap("reload.close");
    EXPECT_TRUE(Open("reload"));
}

TEST_F(GuideSteps, WithTheBoostBoughtEveryStartAndEveryClaimedBonusCallsTheHelicopterAtOnce) {
    // One round with no coins and one with a billion, so the call is shown not to depend on the
    // balance.
    for (const float coins : {0.f, 1e9f}) {
        SCOPED_TRACE(coins);
        CurrencyController::SetBalance(CurrencyController::COIN, coins);
        StartAtStep(Step::Helicopter);
        Frame();
        EXPECT_EQ(Heli().StateName(), "arriving") << "at the start";
        // Here running out of time is the pass. The condition becomes true if the helicopter
        // leaves the arriving and patrolling states, and within the limit of 40 that must not
        // happen while nobody taps it.
        EXPECT_FALSE(PlayUntil(
            [&] { return Heli().StateName() != "patrolling" && Heli().StateName() != "arriving"; }, 40))
            << "it waits for the tap the guide asks for";
        EXPECT_EQ(Hint(), "helicopterGuide");
        // The helicopter has been waiting since the start, and the claimed bonus sends it back to
        // arriving within a single frame.
        ClaimALevelBonus();
        Frame();
        EXPECT_EQ(Heli().StateName(), "arriving") << "at a claimed bonus";
    }
}

TEST_F(GuideSteps, EveryHintShowsAgainAfterARestartWithWeaponsFiring) {
    struct Case {
        Step step;
        const char* hint;
    };
    const Case cases[] = {{Step::BonusSocket, "lockedSocketGuide"},
                          {Step::Shop, "shopGuide"},
                          {Step::SpeedButton, "speedUpButtonGuide"},
                          {Step::Helicopter, "helicopterGuide"},
                          {Step::WheelButton, "wheelOfFortuneGuide"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        StartAtStep(c.step);
        // Set after the start, so that the two purchases below can be paid for whichever step the
        // row begins at.
        CurrencyController::SetBalance(CurrencyController::COIN, 1000);
        Tap("buy");
        Tap("buy");
        Drag("cell:0", "socket:0");
        Drag("cell:1", "socket:1");
        // Checks that the drags worked before the restart, since a board with no socketed weapons
        // would pass through the restore without testing it.
        ASSERT_FALSE(Socket(1).IsEmpty());
        Restart();
        // The restore starts the socketed weapons again one after the other.
        Wait(3);
        // Socket 1 is the second one filled, so its firing shows that the restore got past the
        // first weapon.
        EXPECT_TRUE(Socket(1).socketWeapon->shooting);
        EXPECT_EQ(Hint(), c.hint);
        Wait(20);
        EXPECT_EQ(Hint(), c.hint) << "the hint stays until its step is done";
        EXPECT_NE(Guide().ShownHint()->Fingertip(), std::nullopt) << "with something to point at";
    }
}

// The boost is bought in a running game, with no restart after it. The helicopter stays hidden
// until a claimed bonus both calls it in and brings a new evaluation, which is what lifts the hold
// and shows the hint.
TEST_F(GuideSteps, TheHelicopterCalledByABonusRightAfterTheBoostWasBoughtComesIntoView) {
    StartAtStep(Step::SpeedBoost);
    Wait(0.6);
    ASSERT_EQ(Hint(), "speedUpGuide");
    ASSERT_TRUE(IsHeldBack("helicopter"));
    // Exactly the price of the boost. Once it is bought the step is done, and the close tap works.
    CurrencyController::SetBalance(CurrencyController::RUBY, 3);
    Tap("speed");
    Tap("speed.buy");
    Tap("speed.close");
    ASSERT_FALSE(Open("speed"));
    EXPECT_TRUE(IsHeldBack("helicopter")) << "buying the boost asks for no new look";

    ClaimALevelBonus();
    Frame();
    EXPECT_EQ(Heli().StateName(), "arriving") << "called in while still out of sight";
    // After one frame the helicopter is already arriving but still hidden. This wait lets the
    // evaluation that follows the claim take place.
    Wait(1.1);
    EXPECT_FALSE(IsHeldBack("helicopter"));
    EXPECT_EQ(Hint(), "helicopterGuide");
    EXPECT_EQ(Guide().helicopterGuide->Target(), Heli().image);
    Tap("helicopter");
    EXPECT_TRUE(Open("helicopter-offer"));
    // The tap on the helicopter is what stores this step as done. Opening the offer is its visible
    // side.
    EXPECT_TRUE(Utils::GetHelicopterUnlock());
}

TEST_F(GuideSteps, ThePanelsTheGuideWaitsInCannotBeClosedUntilTheirStepIsDone) {
    struct Case {
        Step step;  // the step that waits with the panel open
        const char* panel;
        // A function and not a stored pointer, so the panel is fetched from the home in use once
        // the row has started.
        platform::Object* (*of)(HomeController&);
        void (*done)();
    };
    const Case cases[] = {
        {Step::SpeedBoost, "speed", [](HomeController& h) -> platform::Object* { return h.speedX2Dialog; },
         Utils::SetSpeedUpUnlock},
        {Step::Helicopter, "helicopter-offer",
         [](HomeController& h) -> platform::Object* { return h.helicopterPanel; },
         Utils::SetHelicopterUnlock},
        {Step::WheelSpin, "wheel", [](HomeController& h) -> platform::Object* { return h.wheelOfFortune; },
         Utils::SetWheelOfFortuneUnlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        StartAtStep(c.step);
        Wait(0.6);
        // Opened directly and not by its button, so the row tests the panel's own rule about
        // closing. Both ways out, the close button and Back, must then fail.
        c.of(Home())->SetActive(true);
        Tap(std::string(c.panel) + ".close");
        Back();
        EXPECT_TRUE(Open(c.panel));
        // Writes only the flag of the step. The same close tap that failed a moment ago now works,
        // which shows that the stored flag alone decides.
        c.done();
        Tap(std::string(c.panel) + ".close");
        EXPECT_FALSE(Open(c.panel));
    }
}

TEST_F(GuideSteps, AFinishedGuideShowsEveryControlFromTheStartAndNoHint) {
    struct Case {
        const char* what;
        bool everyStep;  // else only the first spin: it ends the guide whatever else the store says
    };
    // The row with only the spin goes first, while the store is still that of a new game. After
    // the other row every step would be stored and the lone flag could no longer be tested.
    for (const Case c : {Case{"only the spin", false}, Case{"every step done", true}}) {
        SCOPED_TRACE(c.what);
        if (c.everyStep) {
            StartAtStep(Step::Finished);
        } else {
            Utils::SetWheelOfFortuneUnlock();
            Restart();
        }
        Wait(1);
        for (const char* control : {"socket:4", "shop", "speed", "helicopter", "wheel"}) {
            // Being reachable by the pointer and not being held back are checked separately,
            // because a control must pass both to be usable.
            EXPECT_TRUE(Reachable(control)) << control;
        }
        EXPECT_TRUE(HeldBack().empty());
        EXPECT_EQ(Hint(), "");
        EXPECT_TRUE(Home().freeCrateSpawned);
    }
}

TEST_F(GuideSteps, AWeaponFiringFromTheBonusSocketKeepsFiringAcrossARestartDuringTheGuide) {
    StartAtStep(Step::Shop);
    // Unlocked by a direct call, since the test starts past the bonus socket step and needs the
    // socket open to take the weapon.
    Home().socketManager->lockedSocket->UnlockSocket();
    Tap("buy");
    Drag("cell:0", "socket:4");
    ASSERT_FALSE(Socket(4).IsEmpty());
    Restart();
    Frame();
    EXPECT_FALSE(IsHeldBack("socket:4"));
    Wait(2);
    // Asked again after the restart, because the weapon is now the restored one and is
    // dereferenced below.
    ASSERT_FALSE(Socket(4).IsEmpty());
    const Weapon* weapon = Socket(4).socketWeapon.Get();
    ASSERT_NE(weapon->shootWeapon.Get(), nullptr);
    EXPECT_TRUE(weapon->shootWeapon->IsFiring());
    // Read once the weapon is known to be firing, so the rise over the next four seconds is income
    // earned after the restart.
    const float coins = Coins();
    Wait(4);
    EXPECT_GT(Coins(), coins) << "it still pays";
}

}  // namespace
