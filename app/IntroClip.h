#pragma once
// The intro "video": a three-second clip of our own, drawn by the game rather
// than decoded. A wall rises out of the ground, a weapon charges and fires,
// the shot cracks the wall and the title punches in. Every frame is a pure
// function of the playback time, so the clip looks the same at any frame rate.
#include <vector>

#include "platform/VideoPlayer.h"

namespace platform {
class Label;
class Shape;
class Sprite;
}  // namespace platform

class IntroClip final : public platform::VideoPlayer {
  public:
    static constexpr double LENGTH = 3.0;
    static constexpr const char* TITLE = "Breachline";

    IntroClip() : VideoPlayer("intro.clip") {}

    void Prepare() override;
    bool IsPrepared() const override { return frames_ != nullptr; }
    void ShowIn(platform::Object& image) override;
    void Play() override;
    bool IsPlaying() const override { return playing_; }
    double PlaybackTime() const override { return time_; }

    // Puts every element where it is at `seconds` into the clip.
    void Pose(double seconds);

    void OnCreated() override;
    void Update(float dt) override;

  private:
    platform::Object* frames_ = nullptr;
    platform::Sprite* wall_ = nullptr;
    std::vector<platform::Sprite*> cracks_;
    platform::Sprite* weapon_ = nullptr;
    platform::Shape* charge_ = nullptr;
    platform::Sprite* muzzle_ = nullptr;
    platform::Shape* bolt_ = nullptr;
    platform::Sprite* spark_ = nullptr;
    platform::Shape* flash_ = nullptr;
    platform::Object* title_ = nullptr;
    bool playing_ = false;
    double time_ = 0;
};
