#pragma once
// The bridge to the ad library: starts it when the scene starts, keeps one
// rewarded video loaded (a new request after every dismissal, rewarded or
// not) and shows it on request. The library keeps one completion listener;
// the watch buttons take turns holding it. The library is our local stand-in
// (platform/LocalRewardedVideo) unless a test hands in another.
// Reached through AdController::Instance().
#include <filesystem>
#include <functional>

#include "platform/Handle.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/RewardedVideo.h"
#include "shell/SceneSingleton.h"

class AdRewardHandler;

class AdController : public SceneSingleton<AdController> {
  public:
    static constexpr const char* NOT_READY_MESSAGE = "Rewarded video ad is not ready yet";

    // The deployment's identifiers and the stand-in's timing, from
    // assets/content/ads.json.
    struct Settings {
        platform::RewardedVideo::Config config;
        platform::LocalRewardedVideo::Settings standIn;
        // Throws platform::ContentFile::Error naming the file and the field.
        static Settings Load(const std::filesystem::path& file);
    };

    AdController() : SceneSingleton("ads") {}

    Settings settings;
    // The game's side of every reward; set by the scene builder.
    AdRewardHandler* rewards = nullptr;

    // Uses this library instead of making the stand-in; before the first frame.
    void UseLibrary(platform::RewardedVideo* library);
    platform::RewardedVideo* Library();

    void ShowRewardedVideo();
    bool IsRewardedVideoReady();
    void isGDPRApplicable(bool isApplicable);

    // The one completion listener of the library (an empty one removes it),
    // and the dismissal step of the button that holds it.
    void SetCompletedListener(std::function<void()> listener);
    void SetDismissStep(std::function<void()> step);

    void Start() override;
    void OnDestroyed() override;

  private:
    void HandleDismissed();

    platform::Handle<platform::RewardedVideo> library_;
    std::function<void()> dismissStep_;
};
