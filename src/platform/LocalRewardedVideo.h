#pragma once
// The rewarded-video service we ship in place of an ad network: a "video" is
// a full-screen countdown drawn above everything else, with a close button.
// Loading takes a moment and may fail (the service then retries by itself, as
// a real library does); watching to the end completes, closing early (the
// close button or the back key) only dismisses. The timings and the failure
// rate are settings so that a desktop player waits a few seconds and tests
// can make it fail. All waits are on the game clock: a paused game pauses
// the video too.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/RewardedVideo.h"

namespace platform {

class Label;
class Shape;

class LocalRewardedVideo final : public RewardedVideo {
  public:
    struct Settings {
        double loadSeconds = 1.0;   // from a request to a loaded video
        double videoSeconds = 5.0;  // how long a video plays
        double retrySeconds = 3.0;  // after a failed load, before the next attempt
        double failureRate = 0.0;   // chance that a load fails, 0 to 1
        uint32_t seed = 1;          // for the failure draws, so runs repeat
    };
    enum class State { Idle, Loading, Failed, Ready, Showing };

    // Drawn above anything the game draws.
    static constexpr int DRAW_ORDER = 1000000;

    LocalRewardedVideo() : LocalRewardedVideo(Settings()) {}
    explicit LocalRewardedVideo(Settings settings);

    // Creates the service on the scene's UI layer.
    static LocalRewardedVideo* Create(Scene& scene) { return Create(scene, Settings()); }
    static LocalRewardedVideo* Create(Scene& scene, Settings settings);

    void Initialize(const Config& config) override;
    void SetGdprCallback(std::function<void(bool applicable)> callback) override;
    void SetListeners(Listeners listeners) override;
    void SetCompletedListener(Callback completed) override;
    void Load() override;
    bool IsReady() const override { return state_ == State::Ready; }
    void Show() override;
    bool IsShowing() const override { return state_ == State::Showing; }

    // Closes the playing video early, as the close button does.
    void Close();

    State GetState() const { return state_; }
    static const char* StateName(State state);
    const Settings& GetSettings() const { return settings_; }
    // Takes effect from the next load or show.
    void SetSettings(const Settings& settings);
    // Seconds of the playing video still to go (0 when none plays).
    double Remaining() const;

    void OnCreated() override;
    void Update(float dt) override;
    bool OnPress(const PointerEvent& event) override;
    void OnClick(const PointerEvent& event) override;

  private:
    void BuildScreen();
    void Refresh();
    void Finish(bool completed);
    void BeginLoad();
    double Now() const;
    bool InCloseButton(Vec2 canvas) const;

    Settings settings_;
    Config config_;
    Listeners listeners_;
    std::function<void(bool)> gdpr_;
    bool gdprPending_ = false;
    State state_ = State::Idle;
    double dueAt_ = 0;  // the load's end, the retry or the video's end, by state
    double startedAt_ = 0;
    std::mt19937 random_;

    Object* screen_ = nullptr;
    Label* countdown_ = nullptr;
    Label* caption_ = nullptr;
    Shape* barFill_ = nullptr;
    Object* sweep_ = nullptr;
    std::vector<Object*> orbs_;
    Object* closeButton_ = nullptr;

    int loads_ = 0, loadFailures_ = 0, shown_ = 0, completed_ = 0, dismissed_ = 0;
};

}  // namespace platform
