/*
 * Builds a fixed tree of shapes, sprites and labels once, then moves it by time alone. Prepare has
 * to run first: it creates the hidden frames_ root, and ShowIn and Pose do nothing without it.
 * ShowIn hangs that root under the caller's image and makes it visible. Play starts the clock,
 * after which Update advances time_ and passes it to Pose, where the whole timeline is written
 * down in seconds.
 */
#include "IntroClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

constexpr float PI = 3.14159265f;
// The wall is 420 high, so at -300 its top edge is at -90, below the ground's top at -60.
constexpr float WALL_Y = 170, WALL_START_Y = -300;  // starts hidden behind the ground
constexpr float GROUND_TOP = -60;
constexpr float WEAPON_Y = -470;
constexpr float MUZZLE_X = -55, MUZZLE_Y = -335;  // the barrel's tip in the weapon art
constexpr float TITLE_Y = 640;

// Progress 0..1 through [start, start + length].
float Phase(double t, double start, double length) {
    // Clamping makes a part hold its first pose before its start and its last pose afterwards:
    // Phase(2.0, 1.8, 0.4) is 0.5 and Phase(3.0, 1.8, 0.4) is 1.
    return static_cast<float>(std::clamp((t - start) / length, 0.0, 1.0));
}
bool Within(double t, double start, double end) {
    // The end is excluded, so at exactly 1.8 the bolt is already off and the sparks are on.
    return t >= start && t < end;
}
// Text and art are rasterised per size; a few steps keep the caches small.
float Step(float scale, float step) {
    // For example, Step(0.87, 0.1) rounds 8.7 to 9 and returns 0.9.
    return std::round(scale / step) * step;
}

}  // namespace

void IntroClip::OnCreated() {
    GetScene().Dump().Add(*this, "video", [this] {
        return nlohmann::json{{"prepared", IsPrepared()}, {"playing", playing_}, {"time", time_}};
    });
}

void IntroClip::Prepare() {
    // A second call keeps the tree that is already there instead of stacking another one.
    if (frames_) return;
    Scene& scene = GetScene();
    const Vec2 canvas{static_cast<float>(CANVAS_WIDTH), static_cast<float>(CANVAS_HEIGHT)};
    frames_ = scene.CreateUi<Object>(this, "intro.frames");
    frames_->SetActive(false);
    auto shape = [&](const char* name, Shape::Form form, Vec2 size, unsigned rgb, Vec3 at, int order) {
        auto* s = scene.CreateUi<Shape>(frames_, name, form, size, Color::Rgb(rgb),
                                        form == Shape::Form::RoundedRect ? 12.f : 0.f);
        s->localPosition = at;
        s->drawOrder = order;
        return s;
    };
    auto sprite = [&](Object* parent, const char* name, const std::string& art, Vec2 size, Vec3 at,
                      int order) {
        auto* s = scene.CreateUi<Sprite>(parent, name, art, size);
        s->localPosition = at;
        s->drawOrder = order;
        return s;
    };
    shape("intro.sky", Shape::Form::Rect, canvas, 0x16202c, {}, 0);
    // A night sky that lightens towards the horizon.
    constexpr int BANDS = 12;
    for (int i = 0; i < BANDS; ++i) {
        const float k = static_cast<float>(i) / (BANDS - 1);
        // The first band has the sky's own colour, so no edge shows at the top. The twelfth is
        // centred at -40 and ends at -60, right where the ground starts.
        auto* band =
            shape("intro.sky.band", Shape::Form::Rect, {canvas.x, 40}, 0x000000, {0, 400.f - 40.f * i, 0}, 0);
        band->color = {0.086f + 0.07f * k, 0.125f + 0.1f * k, 0.173f + 0.14f * k, 1};
    }
    wall_ = sprite(frames_, "intro.wall", "wall_03", {620, 420}, {0, WALL_START_Y, 0}, 1);
    for (int i = 1; i <= 3; ++i) {
        cracks_.push_back(sprite(wall_, "intro.crack", "wall_crack_" + std::to_string(i), {620, 420}, {}, 2));
    }
    // Measured from the canvas centre: the ground reaches from GROUND_TOP down to the bottom edge.
    // Its draw order 3 is above the wall's 1, which is what hides the wall before it rises.
    const float groundHeight = CANVAS_HEIGHT / 2.f + GROUND_TOP;
    shape("intro.ground", Shape::Form::Rect, {canvas.x, groundHeight}, 0x2b2f36,
          {0, GROUND_TOP - groundHeight / 2, 0}, 3);
    shape("intro.rim", Shape::Form::Rect, {canvas.x, 14}, 0x444b57, {0, GROUND_TOP, 0}, 3);
    weapon_ = sprite(frames_, "intro.weapon", "weapon_12", {380, 380}, {0, WEAPON_Y, 0}, 4);
    // One unit wide, so that the scale set in Pose is the diameter itself.
    charge_ = shape("intro.charge", Shape::Form::Circle, {1, 1}, 0xffd54a, {MUZZLE_X, MUZZLE_Y, 0}, 5);
    bolt_ = shape("intro.bolt", Shape::Form::RoundedRect, {26, 140}, 0xfff1a8, {MUZZLE_X, MUZZLE_Y, 0}, 5);
    muzzle_ = sprite(frames_, "intro.muzzle", "muzzle", {220, 220}, {MUZZLE_X, MUZZLE_Y + 50, 0}, 6);
    spark_ = sprite(frames_, "intro.spark", "spark", {320, 320}, {MUZZLE_X, WALL_Y, 0}, 6);
    flash_ = shape("intro.flash", Shape::Form::Rect, canvas, 0xffffff, {}, 8);
    title_ = scene.CreateUi<Object>(frames_, "intro.title");
    title_->localPosition = {0, TITLE_Y, 0};
    auto* shadow =
        scene.CreateUi<Label>(title_, "intro.title.shadow", TITLE, 150.f, Color::Rgb(0x000000, 0.55f));
    shadow->localPosition = {7, -7, 0};
    shadow->bold = true;
    shadow->drawOrder = 9;
    auto* title = scene.CreateUi<Label>(title_, "intro.title.text", TITLE, 150.f, Color::Rgb(0xffc83d));
    title->bold = true;
    title->drawOrder = 10;
    // Comes last because Pose touches every part created above; it leaves the tree in its opening
    // pose before it is first shown.
    Pose(0);
}

void IntroClip::ShowIn(Object& image) {
    if (!frames_) return;
    frames_->SetParent(&image);
    frames_->SetActive(true);
}

void IntroClip::Play() {
    playing_ = true;
    // Poses at once, without waiting for the first Update, and goes on from the current time_
    // rather than from zero.
    Pose(time_);
}

void IntroClip::Update(float dt) {
    if (!playing_) return;
    // Time stops at LENGTH, so the closing pose stays up; playing_ remains true then.
    time_ = std::min(LENGTH, time_ + dt);
    Pose(time_);
}

void IntroClip::Pose(double t) {
    if (!frames_) return;
    // The wall rises out of the ground, then shakes where the shot lands.
    const float rise = ApplyEase(Ease::OutBack, Phase(t, 0.1, 0.7));
    // The swing starts at 18 units and fades to nothing over the same half second, so the wall
    // does not jump when the shaking ends at 2.3.
    const float shake = Within(t, 1.8, 2.3)
                            ? 18.f * std::sin(static_cast<float>(t - 1.8) * 60.f) * (1.f - Phase(t, 1.8, 0.5))
                            : 0.f;
    wall_->localPosition = {shake, WALL_START_Y + (WALL_Y - WALL_START_Y) * rise, 0};
    // The cracks open one by one, at 1.8, 1.92 and 2.04, starting when the bolt arrives.
    for (size_t i = 0; i < cracks_.size(); ++i) cracks_[i]->SetActive(t >= 1.8 + 0.12 * i);

    // The weapon pops up on the ground and kicks back when it fires.
    const float appear = Phase(t, 0.5, 0.3);
    weapon_->SetActive(t >= 0.5);
    const float pop = Step(ApplyEase(Ease::OutBack, appear), 0.1f);
    weapon_->localScale = {pop, pop, 1};
    const float recoil = Within(t, 1.6, 1.85) ? 40.f * (1.f - Phase(t, 1.6, 0.25)) : 0.f;
    weapon_->localPosition = {0, WEAPON_Y - recoil, 0};

    // It charges: a glow at the muzzle that swells and flickers.
    charge_->SetActive(Within(t, 0.9, 1.6));
    const float charge = Phase(t, 0.9, 0.7);
    const float radius = 30.f + 90.f * charge;
    charge_->localScale = {radius * 2, radius * 2, 1};
    charge_->color.a = 0.35f + 0.55f * charge * std::abs(std::sin(static_cast<float>(t - 0.9) * 25.f));

    // The shot: a flash at the muzzle and a bolt up to the wall.
    muzzle_->SetActive(Within(t, 1.6, 1.72));
    bolt_->SetActive(Within(t, 1.6, 1.8));
    bolt_->localPosition = {MUZZLE_X, MUZZLE_Y + (WALL_Y - MUZZLE_Y) * Phase(t, 1.6, 0.2), 0};

    // The hit: sparks burst, the screen flashes white.
    const float burst = Phase(t, 1.8, 0.4);
    spark_->SetActive(Within(t, 1.8, 2.2));
    const float sparkScale = Step(0.4f + burst, 0.1f);
    spark_->localScale = {sparkScale, sparkScale, 1};
    spark_->color.a = 1.f - burst;
    flash_->SetActive(Within(t, 1.8, 2.05));
    flash_->color.a = 0.55f * (1.f - Phase(t, 1.8, 0.25));

    // The title punches in from large and settles with a small bounce.
    title_->SetActive(t >= 2.1);
    const float in = Phase(t, 2.1, 0.2);
    float scale = 1.8f - 0.8f * ApplyEase(Ease::InQuad, in);
    // Half a sine wave starts and ends at scale 1, so it joins the punch-in without a jump. Its
    // peak of 1.08 is drawn as 1.1 after the rounding below.
    if (Within(t, 2.3, 2.45)) scale = 1.f + 0.08f * std::sin(PI * Phase(t, 2.3, 0.15));
    scale = Step(scale, 0.05f);
    title_->localScale = {scale, scale, 1};
    title_->color.a = std::min(1.f, in * 2.f);
}
