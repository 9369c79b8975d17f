#pragma once
// One hint of the new-player guide: a hand that points at the control its
// step asks for, with a short line of text beside it and a ring pulsing on
// the target. For a tap the hand bobs toward the control; for a drag it
// slides from the piece to where the piece should go. The hint asks where to
// point every frame, so it stays on a target that moves (the helicopter, a
// weapon that changed cell) and hides its drawing while there is nothing to
// point at. Its text goes where the one layout rule (HintLayout) finds room
// that covers nothing the player needs. It never takes a touch: the player
// taps straight through it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "guide/HintLayout.h"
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
    // What the text must leave uncovered while the hint points at `target`.
    using KeepClear = std::function<std::vector<HintBox>(const platform::Object& target)>;
    // How often the text looks again for room (the target may move, controls come and go).
    static constexpr float LAYOUT_PERIOD = 0.25f;

    GuideHint(std::string name, std::string text, Aimer aim);

    const std::string text;

    // Where the fingertip is now, in UI units; none while there is nothing to point at.
    std::optional<platform::Vec2> Fingertip() const { return tip_; }
    // What the hint points at now (empty while nothing).
    const platform::Object* Target() const { return target_.Get(); }
    // Where the text is now, in UI units; none while nothing is shown.
    std::optional<HintBox> Bubble() const;

    KeepClear keepClear;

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
    // Picks where the text goes for the hand at its rest; `at` and `start` in UI units.
    void Layout(const platform::Object& target, platform::Vec2 at, platform::Vec2 rest, bool drag,
                float finger);

    Aimer aim_;
    platform::Object* look_ = nullptr;  // everything the hint draws
    platform::Sprite* hand_ = nullptr;
    platform::Shape* ring_ = nullptr;
    platform::Shape* bubble_ = nullptr;
    platform::Label* label_ = nullptr;
    float clock_ = 0;
    std::optional<platform::Vec2> tip_;
    platform::Handle<const platform::Object> target_;
    platform::Handle<const platform::Object> from_;
    platform::Vec2 bubbleOffset_;  // from the target, as the layout last chose
    float nextLayout_ = 0;
};
