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
constexpr float BUBBLE_PADDING = 60;  // both sides together
constexpr float BUBBLE_GAP = 8;       // between the hand and the text it would like
// A control lower than this is pointed at from above: from below, the hand
// and its text would leave the screen.
constexpr float LOW_TARGET = -560;
constexpr float TWO_PI = 6.2831853f;

float BubbleWidth(const platform::Label& label, platform::Renderer* renderer) {
    // The font's own width where there is one: the line sits centred in its bubble.
    const float text =
        renderer ? label.PreferredWidth(*renderer) : static_cast<float>(label.text.size()) * TEXT_SIZE * 0.6f;
    return text + BUBBLE_PADDING;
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
    bubble_ =
        scene.Create<platform::Shape>(look_, "bubble", platform::Shape::Form::RoundedRect,
                                      Vec2{0, BUBBLE_HEIGHT}, Color::Rgb(0x1c2035, 0.92f), BUBBLE_HEIGHT / 2);
    label_ = scene.Create<platform::Label>(bubble_, "text", text, TEXT_SIZE, Color::Rgb(0xffffff));
    label_->bold = true;
    platform::Backend* backend = scene.GetBackend();
    bubble_->size.x = BubbleWidth(*label_, backend ? backend->renderer.get() : nullptr);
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
    nextLayout_ = 0;
    target_.Reset();
    Place();
}

void GuideHint::Update(float dt) {
    clock_ += dt;
    Place();
}

std::optional<HintBox> GuideHint::Bubble() const {
    if (!tip_ || !IsActive()) return std::nullopt;
    return HintBox{bubble_->localPosition.XY(), bubble_->size * 0.5f};
}

void GuideHint::Place() {
    const Aim aim = aim_ ? aim_() : Aim{};
    const platform::Object* target = aim.target && aim.target->IsActive() ? aim.target : nullptr;
    const platform::Object* from = aim.from && aim.from->IsActive() ? aim.from : nullptr;
    const bool retarget = target != target_.Get() || from != from_.Get();
    target_ = target;
    from_ = from;
    if (!target) {
        tip_.reset();
        if (look_->IsActiveSelf()) look_->SetActive(false);
        return;
    }
    if (!look_->IsActiveSelf()) look_->SetActive(true);

    const Vec2 at = ToUi(*target);
    Vec2 tip = at;
    Vec2 rest = at;  // where the hand rests, for the layout of the text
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
        rest = start;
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
    // Only the hand fades between two drag gestures: the text stays readable.
    hand_->color.a = alpha;

    // The pulse moves in steps that repeat every period, so the ring of each
    // step is drawn once and kept, and a frame between steps draws nothing new.
    const float r = std::floor(std::fmod(clock_, RING_PERIOD) / RING_PERIOD * RING_STEPS) / RING_STEPS;
    const float ringScale = 0.7f + 0.6f * r;
    ring_->localPosition = {at.x, at.y, 0};
    ring_->localScale = {ringScale, ringScale, 1};
    ring_->color.a = 0.6f * (1 - r);

    if (retarget || clock_ >= nextLayout_) {
        nextLayout_ = clock_ + LAYOUT_PERIOD;
        Layout(*target, at, rest, from != nullptr, finger);
    }
    // Between two layouts the text keeps its place beside a target that moves.
    const HintBox canvas = HintLayout::Canvas();
    const Vec2 room{std::max(0.f, canvas.half.x - bubble_->size.x / 2),
                    std::max(0.f, canvas.half.y - bubble_->size.y / 2)};
    const Vec2 spot = at + bubbleOffset_;
    bubble_->localPosition = {std::clamp(spot.x, -room.x, room.x), std::clamp(spot.y, -room.y, room.y), 0};
}

void GuideHint::Layout(const platform::Object& target, Vec2 at, Vec2 rest, bool drag, float finger) {
    std::vector<HintBox> keep = keepClear ? keepClear(target) : std::vector<HintBox>{};
    const Vec2 half = bubble_->size * 0.5f;
    Vec2 wanted;
    if (drag) {
        // The hand's whole way, from the piece (at `rest`) to where it goes,
        // stays in view; the text would like to sit under it, centred on the
        // screen as the board is.
        const Vec2 lo{std::min(rest.x, at.x), std::min(rest.y, at.y)};
        const Vec2 hi{std::max(rest.x, at.x), std::max(rest.y, at.y)};
        keep.push_back({(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vec2{HAND_SIZE / 2, HAND_SIZE / 2}});
        wanted = {0, lo.y - HAND_SIZE - half.y - BUBBLE_GAP};
    } else {
        // The hand with the whole of its bob.
        const Vec2 hand{rest.x - TIP_X * finger, rest.y - TIP_Y * finger + finger * BOB / 2};
        keep.push_back({hand, {HAND_SIZE / 2, HAND_SIZE / 2 + BOB / 2}});
        wanted = {rest.x, rest.y - finger * (HAND_SIZE + half.y + BUBBLE_GAP)};
    }
    const std::optional<Vec2> spot = HintLayout::Place(wanted, half, keep);
    // No free room at all (a crowded panel): where it would like to be.
    bubbleOffset_ = (spot ? *spot : wanted) - at;
}
