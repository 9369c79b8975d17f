/*
 * Connects the watch buttons to the booster panels. The class keeps no state: it finds each panel
 * through HomeServices::instance at the moment of the call, and the time of the last request lives
 * in the store under ACTION. StampRequest writes that time and SecondsSinceRequest measures from
 * it, so the stamp has to come first. GiveReward hands the payout to the panel that owns the
 * offer, and that panel changes its own counters and timers.
 */
#include "boosters/VideoRewards.h"

#include <string>

#include "boosters/HelicopterPanel.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "economy/CurrencyController.h"
#include "economy/RewardPopup.h"
#include "firing/ReloadPanel.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "shell/ConfigController.h"
#include "shell/HomeServices.h"
#include "shell/Toast.h"
#include "store/CUtils.h"
#include "store/Utils.h"

using Dravik::Utils;

namespace {
void ShowToast(const std::string& message) {
    if (Toast::instance) Toast::instance->ShowMessage(message, 2);
}
// Null both when there is no socket manager and when the manager has no locked socket, so callers
// test the result before using it.
WeaponSocketLocked* BonusSocket(HomeServices& home) {
    return home.socketManager ? home.socketManager->lockedSocket : nullptr;
}
}  // namespace

std::string VideoRewards::RubyMessage(int amount) {
    return "You got " + std::to_string(amount) + " free " + (amount == 1 ? "ruby" : "rubies");
}

// Only the boost and the wheel have a counter here. The other types, None included, report 1,
// which means one is available rather than a stored count. A missing panel reports 0, so its offer
// counts as used up.
int VideoRewards::WatchesLeft(AdRewardTypes type) const {
    const HomeServices* home = HomeServices::instance;
    if (!home) return 0;
    switch (type) {
        case AdRewardTypes::Speed:
            return home->speedX2Dialog ? home->speedX2Dialog->watchCount : 0;
        case AdRewardTypes::WheelOfFortune:
            return home->wheelOfFortune ? home->wheelOfFortune->watchCount : 0;
        default:
            return 1;
    }
}

void VideoRewards::StampRequest() {
    CUtils::SetActionTime(ACTION);
}

int VideoRewards::SecondsSinceRequest() const {
    // The cast drops any fraction, so a wait of 31.9 seconds counts as 31.
    return static_cast<int>(CUtils::GetActionDeltaTime(ACTION));
}

void VideoRewards::GiveBackTime(int seconds) {
    HomeServices* home = HomeServices::instance;
    if (!home) return;
    // Only a boost that is already running is extended. Without the check, a video watched for
    // another offer would hand out boost time as well.
    if (Utils::IsSpeedX2() && home->speedX2Dialog) home->speedX2Dialog->EarnSpeedX2(seconds);
    if (Utils::IsSlotActive()) {
        if (WeaponSocketLocked* socket = BonusSocket(*home))
            socket->AddSocketTime(static_cast<float>(seconds));
    }
}

void VideoRewards::GiveReward(AdRewardTypes type) {
    HomeServices* home = HomeServices::instance;
    if (!home) return;
    switch (type) {
        case AdRewardTypes::Ruby: {
            const int amount = ConfigController::Config().rewardedVideoAmount;
            ShowToast(RubyMessage(amount));
            CurrencyController::CreditBalance(CurrencyController::RUBY, static_cast<float>(amount));
            RewardPopup::ShowAmount(CurrencyController::RUBY, static_cast<float>(amount));
            break;
        }
        case AdRewardTypes::Speed:
            if (home->speedX2Dialog) home->speedX2Dialog->WatchSpeedX2();
            ShowToast("Speed Boost Activated!");
            break;
        case AdRewardTypes::Socket:
            if (WeaponSocketLocked* socket = BonusSocket(*home)) socket->UnlockSocket();
            home->CloseUnlockSocketPanel();
            ShowToast("Bonus Socket Unlocked!");
            break;
        case AdRewardTypes::Reload:
            if (home->reloadPanel) home->reloadPanel->WatchReload();
            ShowToast("Weapon Reloaded!");
            break;
        case AdRewardTypes::OfflineEarning:
            home->DoubleOfflineEarning();
            ShowToast("Offline Earning Doubled!");
            break;
        // No toast here: WatchSpinWheel reports an empty counter itself, and GetPrizes announces
        // the prize once the wheel has stopped.
        case AdRewardTypes::WheelOfFortune:
            if (home->wheelOfFortune) home->wheelOfFortune->WatchSpinWheel();
            break;
        case AdRewardTypes::Helicopter:
            if (home->helicopterPanel) home->helicopterPanel->GiveReward();
            break;
        case AdRewardTypes::None:
            break;
    }
}
