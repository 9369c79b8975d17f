#pragma once
// The short pop-up of what a prize, a video or a sale has just paid ("+4.6K"
// with a coin, "+5 rubies"), so a reward is seen where the player looks and
// not only as a counter moving behind a dimmed panel. It rises from the
// middle of the screen over the panels (under the toasts) and is gone after
// DURATION; a newer reward takes its place. Reached through `instance`.
#include <string>

#include "platform/Object.h"
#include "shell/SceneSingleton.h"

namespace platform {
class Label;
class Shape;
class Sprite;
}  // namespace platform

class RewardPopup : public platform::Object {
  public:
    static constexpr int DRAW_ORDER = 850;  // over the panels and the guide, under the toasts
    static constexpr float DURATION = 1.5f;
    static constexpr float RISE = 140;  // UI units over its life

    static inline SceneInstance<RewardPopup> instance;

    RewardPopup();

    // An amount of a currency: coins shortened ("+4.6K"), rubies and speed points named.
    static void ShowAmount(int currency, float amount);
    // Any reward with the picture that stands for it.
    static void Show(const std::string& icon, const std::string& text);

    // What it says while it is up ("" once gone).
    std::string Text() const;

    void OnCreated() override;
    void OnDestroyed() override;
    void Update(float dt) override;

  private:
    void Open(const std::string& icon, const std::string& text);

    platform::Object* look_ = nullptr;
    platform::Shape* pill_ = nullptr;
    platform::Sprite* icon_ = nullptr;
    platform::Label* label_ = nullptr;
    float age_ = DURATION;
};
