#pragma once
// The real home scene (see HomeFixture) with short cuts to the boosters, the
// ad stand-in and the player's balances, for the boosters' scene tests.
#include <string>
#include <vector>

#include "../common/HomeFixture.h"
#include "boosters/Helicopter.h"
#include "boosters/HelicopterPanel.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "economy/CurrencyController.h"
#include "home/HomeController.h"
#include "platform/LocalRewardedVideo.h"
#include "shell/AdController.h"
#include "store/CUtils.h"
#include "store/Utils.h"

class BoostersFixture : public HomeFixture {
  protected:
    HomeController& Home() { return *HomeController::instance; }
    SpeedX2Dialog& Speed() { return *Home().speedX2Dialog; }
    WheelOfFortune& Wheel() { return *Home().wheelOfFortune; }
    Helicopter& Heli() { return *Home().helicopter; }
    HelicopterPanel& Offer() { return *Home().helicopterPanel; }
    platform::LocalRewardedVideo& Video() {
        return *static_cast<platform::LocalRewardedVideo*>(AdController::Instance(GetScene())->Library());
    }

    static float Coins() { return CurrencyController::GetBalance(CurrencyController::COIN); }
    static float Rubies() { return CurrencyController::GetBalance(CurrencyController::RUBY); }
    static void SetCoins(float v) { CurrencyController::SetBalance(CurrencyController::COIN, v); }
    static void SetRubies(float v) { CurrencyController::SetBalance(CurrencyController::RUBY, v); }
    static double Now() { return CUtils::GetCurrentTime(); }
    static double BoostEnd() { return CUtils::GetActionTime(SpeedX2Dialog::ACTION); }

    // The new-player guide is over (the first wheel spin was bought) and has
    // shown the helicopter; restarts so the scene starts as a seasoned game.
    void FinishGuide() {
        Dravik::Utils::SetShopUnlock();
        Dravik::Utils::SetSpeedUpButton();
        Dravik::Utils::SetSpeedUpUnlock();
        Dravik::Utils::SetHelicopterUnlock();
        Dravik::Utils::SetWheelOfFortuneButton();
        Dravik::Utils::SetWheelOfFortuneUnlock();
        Restart();
    }
    // The stand-in plays videos of this length from the next one on.
    void SetVideoSeconds(double seconds) {
        auto settings = Video().GetSettings();
        settings.videoSeconds = seconds;
        Video().SetSettings(settings);
    }
    // Every message the strip has shown so far.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        const nlohmann::json dump = Dump();
        if (dump.contains("toasts")) {
            for (const auto& t : dump["toasts"]) out.push_back(t["text"].get<std::string>());
        }
        return out;
    }
    float TemplateWorth(int index) {
        const WeaponTemplate& t = Home().weaponTemplates.at(static_cast<size_t>(index));
        return t.earnings * static_cast<float>(t.maxDurability);
    }
    int TopIndex() { return static_cast<int>(Home().weaponTemplates.size()) - 1; }
};
