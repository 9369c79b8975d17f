#pragma once
// One hint of the new-player guide: a hand that points at the control its
// step asks for, with a short line of text beside it and a ring pulsing on
// the target. For a tap the hand bobs toward the control; for a drag it
// slides from the piece to where the piece should go. The hint asks where to
// point every frame, so it stays on a target that moves (the helicopter, a
// weapon that changed cell) and hides its drawing while there is nothing to
// point at. It never takes a touch: the player taps straight through it.
#include <functional>
#include <optional>
#include <string>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {
class Label;
class Shape;
class Sprite;
}  // namespace platform

class GuideHint : public platform::Object {
  public:
    static constexpr const char* KIND = "GuideHint";
    static constexpr float HAND_SIZE = 150;  // UI units
    // How long one bob toward the target, and one drag gesture, take.
    static constexpr float BOB_PERIOD = 0.9f;
    static constexpr float DRAG_PERIOD = 1.8f;

    // What the hand points at now; `from` is set for a drag, which starts there.
    struct Aim {
        const platform::Object* target = nullptr;
        const platform::Object* from = nullptr;
    };
    using Aimer = std::function<Aim()>;

    GuideHint(std::string name, std::string text, Aimer aim);

    const std::string text;

    // Where the fingertip is now, in UI units; none while there is nothing to point at.
    std::optional<platform::Vec2> Fingertip() const { return tip_; }
    // What the hint points at now (empty while nothing).
    const platform::Object* Target() const { return target_.Get(); }

    // Puts the hint's drawing at `order` and above (ring, text, then the hand on top).
    void SetDrawOrder(int order);

    // Any object's position in UI units, whichever layer it is drawn in. The
    // hint is placed in those units: its parent must sit at the UI origin.
    static platform::Vec2 ToUi(const platform::Object& object);

    void OnCreated() override;
    void OnEnable() override;
    void Update(float dt) override;

  private:
    void Place();

    Aimer aim_;
    platform::Object* look_ = nullptr;  // everything the hint draws
    platform::Sprite* hand_ = nullptr;
    platform::Shape* ring_ = nullptr;
    platform::Shape* bubble_ = nullptr;
    platform::Label* label_ = nullptr;
    float clock_ = 0;
    std::optional<platform::Vec2> tip_;
    platform::Handle<const platform::Object> target_;
};
