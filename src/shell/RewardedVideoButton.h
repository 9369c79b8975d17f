#pragma once
// The watch button of one offer (rubies, boost time, the bonus socket, a
// reload, doubled offline earnings, a wheel spin, the helicopter's coins).
// A click asks the ad library for a video; when the video has been watched
// to the end the button hands out its offer through the game's reward
// handler, after giving the seconds the video took back to any running
// timed bonus. While its panel is open the button holds the library's one
// completion listener: from 0.1 s after it is enabled until any watch
// button is disabled. So a video completed after its panel was closed
// rewards nothing.
#include <string>

#include "platform/Multicast.h"
#include "shell/AdRewardTypes.h"
#include "shell/UiButton.h"

class AdController;

class RewardedVideoButton : public UiButton {
  public:
    // A video watched to the end, whatever it was for.
    static inline Multicast<AdRewardTypes> onVideoWatched;
    static constexpr float LISTEN_DELAY = 0.1f;
    static constexpr const char* SPEED_DEPLETED = "Daily boost ads depleted...";
    static constexpr const char* WHEEL_DEPLETED = "Daily spin wheel ads depleted";
    static constexpr const char* NOT_AVAILABLE = "Ad is not available at the moment";

    RewardedVideoButton(std::string name, platform::Vec2 size, AdRewardTypes rewardType);
    // The standard look: an orange button with the video icon and "FREE".
    static Look DefaultLook();

    AdRewardTypes rewardType;

    void AddEvents();
    void DeleteEvents();
    // The player asks for a video.
    void OnButtonClick() override;
    // The video was watched to the end.
    void HandleRewardBasedVideoRewarded();
    void ResumeGame() {}
    bool IsAdAvailable();
    bool IsAvailableToShow() { return IsAdAvailable(); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    AdController* Ads() const;
};
