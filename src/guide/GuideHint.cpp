#include "guide/GuideHint.h"

#include <algorithm>
#include <cmath>

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

using platform::Color;
using platform::Vec2;

namespace {

// The finger tip of icon_hand sits at (61, 8) of its 128-unit box; from the
// centre of the drawn hand, pointing up, that is:
constexpr float TIP_X = (61.f - 64.f) / 128.f * GuideHint::HAND_SIZE;
constexpr float TIP_Y = (64.f - 8.f) / 128.f * GuideHint::HAND_SIZE;
constexpr float GAP = 22;  // the finger tip's distance from the target's centre when nearest
constexpr float BOB = 28;  // how far the hand draws back between two pokes
constexpr float RING_SIZE = 170;
constexpr float RING_PERIOD = 1.2f;
constexpr float RING_STEPS = 30;
constexpr float TEXT_SIZE = 40;
constexpr float BUBBLE_HEIGHT = 84;
constexpr float SCREEN_MARGIN = 16;
// A control lower than this is pointed at from above: from below, the hand
// and its text would leave the screen.
constexpr float LOW_TARGET = -560;
constexpr float TWO_PI = 6.2831853f;

float BubbleWidth(const std::string& text) {
    // Roughly what the bold font needs; the bubble only has to hold the line.
    return static_cast<float>(text.size()) * TEXT_SIZE * 0.52f + 60.f;
}

}  // namespace

GuideHint::GuideHint(std::string name, std::string text, Aimer aim)
    : Object(std::move(name), KIND), text(std::move(text)), aim_(std::move(aim)) {}

Vec2 GuideHint::ToUi(const platform::Object& object) {
    const Vec2 canvas = platform::Camera::ToCanvas(object.GetLayer(), object.WorldPosition());
    return platform::Camera::FromCanvas(platform::Layer::UI, canvas).XY();
}

void GuideHint::OnCreated() {
    auto& scene = GetScene();
    look_ = scene.Create<platform::Object>(this, "look");
    ring_ = scene.Create<platform::Shape>(look_, "ring", platform::Shape::Form::Circle,
                                          Vec2{RING_SIZE, RING_SIZE}, Color{1, 1, 1, 0.6f});
    bubble_ = scene.Create<platform::Shape>(look_, "bubble", platform::Shape::Form::RoundedRect,
                                            Vec2{BubbleWidth(text), BUBBLE_HEIGHT},
                                            Color::Rgb(0x1c2035, 0.92f), BUBBLE_HEIGHT / 2);
    label_ = scene.Create<platform::Label>(bubble_, "text", text, TEXT_SIZE, Color::Rgb(0xffffff));
    label_->bold = true;
    hand_ = scene.Create<platform::Sprite>(look_, "hand", "icon_hand", Vec2{HAND_SIZE, HAND_SIZE});
}

void GuideHint::SetDrawOrder(int order) {
    drawOrder = order;
    look_->drawOrder = order;
    ring_->drawOrder = order + 1;
    bubble_->drawOrder = order + 2;
    label_->drawOrder = order + 3;
    hand_->drawOrder = order + 4;
}

void GuideHint::OnEnable() {
    // Every showing starts its animation afresh, already on its target.
    clock_ = 0;
    Place();
}

void GuideHint::Update(float dt) {
    clock_ += dt;
    Place();
}

void GuideHint::Place() {
    const Aim aim = aim_ ? aim_() : Aim{};
    const platform::Object* target = aim.target && aim.target->IsActive() ? aim.target : nullptr;
    const platform::Object* from = aim.from && aim.from->IsActive() ? aim.from : nullptr;
    target_ = target;
    if (!target) {
        tip_.reset();
        if (look_->IsActiveSelf()) look_->SetActive(false);
        return;
    }
    if (!look_->IsActiveSelf()) look_->SetActive(true);

    const Vec2 at = ToUi(*target);
    Vec2 tip = at;
    Vec2 rest = at;  // where the text is anchored, so it stays still while the hand moves
    float alpha = 1;
    bool fromBelow = true;
    if (from) {
        // Press on the piece, carry it over, let go, fade, and again.
        const Vec2 start = ToUi(*from);
        const float u = std::fmod(clock_, DRAG_PERIOD) / DRAG_PERIOD;
        if (u < 0.15f) {
            tip = start;
            alpha = u / 0.15f;
        } else if (u < 0.7f) {
            tip = start + (at - start) * platform::ApplyEase(platform::Ease::InOutQuad, (u - 0.15f) / 0.55f);
        } else if (u > 0.85f) {
            alpha = 1 - (u - 0.85f) / 0.15f;
        }
        rest = {(start.x + at.x) / 2, std::min(start.y, at.y)};
    } else {
        fromBelow = at.y > LOW_TARGET;
        const float side = fromBelow ? -1.f : 1.f;
        const float back = 0.5f - 0.5f * std::cos(TWO_PI * clock_ / BOB_PERIOD);
        tip = {at.x, at.y + side * (GAP + BOB * back)};
        rest = {at.x, at.y + side * (GAP + BOB)};
    }
    tip_ = tip;

    // The finger points up from below the target, or down from above it.
    const float finger = fromBelow ? 1.f : -1.f;
    hand_->localRotation = fromBelow ? 0.f : 180.f;
    hand_->localPosition = {tip.x - TIP_X * finger, tip.y - TIP_Y * finger, 0};

    // The pulse moves in steps that repeat every period, so the ring of each
    // step is drawn once and kept, and a frame between steps draws nothing new.
    const float r = std::floor(std::fmod(clock_, RING_PERIOD) / RING_PERIOD * RING_STEPS) / RING_STEPS;
    const float ringScale = 0.7f + 0.6f * r;
    ring_->localPosition = {at.x, at.y, 0};
    ring_->localScale = {ringScale, ringScale, 1};
    ring_->color.a = 0.6f * (1 - r);

    // The text goes beyond the hand, on the side away from the target, kept on screen.
    const float halfWidth = bubble_->size.x / 2;
    const float halfScreenX = platform::CANVAS_WIDTH * 0.5f - SCREEN_MARGIN;
    const float halfScreenY = platform::CANVAS_HEIGHT * 0.5f - SCREEN_MARGIN;
    const float bubbleX = std::clamp(rest.x, -halfScreenX + halfWidth, halfScreenX - halfWidth);
    const float bubbleY = std::clamp(rest.y - finger * (HAND_SIZE + BUBBLE_HEIGHT / 2 + 8),
                                     -halfScreenY + BUBBLE_HEIGHT / 2, halfScreenY - BUBBLE_HEIGHT / 2);
    bubble_->localPosition = {bubbleX, bubbleY, 0};
    look_->color.a = alpha;
}
