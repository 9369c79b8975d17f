/*
 * Takes a rewarded video from click to reward. OnButtonClick() checks the watches left for limited
 * offers, stamps the request and shows the video; the completion listener set by AddEvents() then
 * calls HandleRewardBasedVideoRewarded(), which pays out through the ad controller's reward
 * handler.
 */
#include "shell/RewardedVideoButton.h"

#include "platform/Handle.h"
#include "shell/AdController.h"
#include "shell/AdRewardHandler.h"
#include "shell/Haptics.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "shell/Toast.h"

namespace {
void ShowToast(const char* message) {
    if (Toast::instance) Toast::instance->ShowMessage(message, 2);
}
}  // namespace

RewardedVideoButton::RewardedVideoButton(std::string name, platform::Vec2 size, AdRewardTypes rewardType)
    : UiButton(std::move(name), size, DefaultLook()), rewardType(rewardType) {}

UiButton::Look RewardedVideoButton::DefaultLook() {
    Look look;
    look.art = "button_orange";
    look.icon = "icon_video";
    look.text = "FREE";
    look.fill = platform::Color::Rgb(0xf39c12);
    return look;
}

AdController* RewardedVideoButton::Ads() const {
    return AdController::Instance(GetScene());
}

void RewardedVideoButton::OnEnable() {
    // The delay matters when panels swap: DeleteEvents() clears the shared listeners whoever set
    // them, so a button disabled just after this one is enabled would otherwise wipe them.
    Timer::Schedule(*this, LISTEN_DELAY, [this] { AddEvents(); });
}

void RewardedVideoButton::OnDisable() {
    DeleteEvents();
}

void RewardedVideoButton::AddEvents() {
    AdController* ads = Ads();
    if (!ads) return;
    // The callbacks are handed to the ad controller, so they hold a handle that reads empty once
    // the button is gone.
    const platform::Handle<RewardedVideoButton> self(this);
    ads->SetCompletedListener([self] {
        if (self) self->HandleRewardBasedVideoRewarded();
    });
    ads->SetDismissStep([self] {
        if (self) self->ResumeGame();
    });
}

void RewardedVideoButton::DeleteEvents() {
    if (AdController* ads = Ads()) {
        ads->SetCompletedListener({});
        ads->SetDismissStep({});
    }
}

bool RewardedVideoButton::IsAdAvailable() {
    AdController* ads = Ads();
    return ads && ads->IsRewardedVideoReady();
}

void RewardedVideoButton::OnButtonClick() {
    AdController* ads = Ads();
    AdRewardHandler* rewards = ads ? ads->rewards : nullptr;
    // Without a reward handler the limit is not checked and the video can still be shown.
    if (rewardType == AdRewardTypes::Speed && rewards && rewards->WatchesLeft(rewardType) < 1) {
        ShowToast(SPEED_DEPLETED);
        return;
    }
    if (rewardType == AdRewardTypes::WheelOfFortune && rewards && rewards->WatchesLeft(rewardType) <= 0) {
        ShowToast(WHEEL_DEPLETED);
        return;
    }
    if (IsAdAvailable()) {
        // Stamped before the video starts, so that SecondsSinceRequest() covers its length.
        if (rewards) rewards->StampRequest();
        ads->ShowRewardedVideo();
    } else {
        ShowToast(NOT_AVAILABLE);
    }
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void RewardedVideoButton::HandleRewardBasedVideoRewarded() {
    Haptics::Success();
    // Raised even when there is no reward handler to pay out.
    onVideoWatched.Raise(rewardType);
    AdController* ads = Ads();
    AdRewardHandler* rewards = ads ? ads->rewards : nullptr;
    if (!rewards) return;
    // Must come before GiveReward(), so the video's seconds go to bonuses already running.
    rewards->GiveBackTime(rewards->SecondsSinceRequest());
    rewards->GiveReward(rewardType);
}
