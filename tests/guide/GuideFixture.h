#pragma once
// The real home scene (see HomeFixture) as a new player meets it, with what
// the guide's tests look at: the hint on screen, the controls held back, the
// panels, and a way to let the game play on while the level-up bonuses that
// come meanwhile are claimed as a player would claim them.
#include <algorithm>
#include <string>
#include <vector>

#include "board/Weapon.h"
#include "boosters/Helicopter.h"
#include "common/HomeFixture.h"
#include "economy/CurrencyController.h"
#include "economy/LevelUpBonus.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketManager.h"
#include "guide/GuideHint.h"
#include "guide/GuideManager.h"
#include "home/HomeController.h"
#include "platform/headless/HeadlessHaptics.h"
#include "shell/Toast.h"
#include "store/Utils.h"

class GuideFixture : public HomeFixture {
  protected:
    using Step = GuideManager::Step;

    HomeController& Home() { return *HomeController::instance; }
    GuideManager& Guide() { return *Home().guideManager; }
    WeaponSocket& Socket(int i) { return *Home().socketManager->GetSocket(i); }
    Helicopter& Heli() { return *Home().helicopter; }

    // The hint on screen, by its field name ("" for none).
    std::string Hint() {
        const nlohmann::json hint = Dump()["guide"]["hint"];
        return hint.is_null() ? "" : hint.get<std::string>();
    }
    std::vector<std::string> HeldBack() {
        return Dump()["guide"]["heldBack"].get<std::vector<std::string>>();
    }
    bool IsHeldBack(const std::string& name) {
        const auto held = HeldBack();
        return std::find(held.begin(), held.end(), name) != held.end();
    }
    // Whether a script could reach this control now.
    bool Reachable(const std::string& name) { return GetScene().Find(name) != nullptr; }
    bool Open(const std::string& panel) {
        const nlohmann::json dump = Dump();
        for (const auto& p : dump["panels"]) {
            if (p == panel) return true;
        }
        return false;
    }
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        if (Toast::instance) {
            for (const auto& shown : Toast::instance->History()) out.push_back(shown.text);
        }
        return out;
    }
    int LightPulses() {
        const auto& pulses = Headless().haptics->Pulses();
        return static_cast<int>(std::count(pulses.begin(), pulses.end(), platform::HapticPulse::Light));
    }

    static float Coins() { return CurrencyController::GetBalance(CurrencyController::COIN); }
    static float Rubies() { return CurrencyController::GetBalance(CurrencyController::RUBY); }

    void Frame() { GetApp().Step(App::FRAME); }
    // Plays on frame by frame until `done` holds (true) or `limit` seconds of
    // game time have passed (false). A level-up bonus offered meanwhile is
    // claimed, as it covers the screen and takes every touch until it is.
    template <typename Done>
    bool PlayUntil(Done done, double limit) {
        const double end = GetScene().Time() + limit;
        while (!done()) {
            if (GetScene().Time() >= end) return false;
            if (Home().levelBonus->IsActive()) Tap("bonus.claim");
            Frame();
        }
        return true;
    }
    // A wall broke: its bonus is offered, and the player claims it.
    void ClaimALevelBonus() {
        Home().ShowLevelBonus(Dravik::Utils::GetWallLevel() + 1);
        Frame();
        ASSERT_TRUE(Open("bonus"));
        Tap("bonus.claim");
        Frame();
        ASSERT_FALSE(Open("bonus"));
    }

    // A player who has done every step before `step` (and nothing else),
    // starting the game again.
    void StartAtStep(Step step) {
        using Dravik::Utils;
        void (*const done[])() = {
            [] { Utils::SetBuyedWeapon(2); },
            Utils::SetMergedWeapon,
            Utils::SetShootWeapon,
            Utils::SetSocketPanel,
            Utils::SetReloadWeapon,
            Utils::SetLockedSocket,
            Utils::SetShopUnlock,
            Utils::SetSpeedUpButton,
            Utils::SetSpeedUpUnlock,
            Utils::SetHelicopterUnlock,
            Utils::SetWheelOfFortuneButton,
            Utils::SetWheelOfFortuneUnlock,
        };
        for (int i = 0; i < static_cast<int>(step) - 1; ++i) done[i]();
        Restart();
    }
};
