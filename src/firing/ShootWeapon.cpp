/*
 * Stands in a socket for a weapon and paces its shots. OnCreated builds the picture, flash, bar
 * and one endless firing loop, which StartShooting and StopShooting switch on and off. Each turn
 * waits, punches the picture and calls the weapon's ShootWall; the loop itself touches neither the
 * bar nor the flash. The weapon handle must be set before StartShooting for the level to show.
 * Return ends the work: the copy flies back, is destroyed and tells the weapon.
 */
#include "firing/ShootWeapon.h"

#include <algorithm>
#include <cmath>

#include "board/Weapon.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/Sound.h"
#include "shell/UiLook.h"
#include "store/Utils.h"

using platform::Vec2;
using platform::Vec3;

namespace {

// Local layout, in world units, around the socket's centre (the top of its pad).
constexpr float BODY_SIZE = 0.92f;
constexpr float BODY_Y = 0.36f;  // the gun stands on the pad, muzzle up
constexpr float FLASH_SIZE = 0.62f;
// Half a body above its centre plus a small gap: 0.36 + 0.46 + 0.08 = 0.9.
constexpr float FLASH_Y = BODY_Y + BODY_SIZE * 0.5f + 0.08f;
constexpr float BAR_Y = -0.3f;  // on the front of the pad
constexpr Vec2 BAR_FRAME_SIZE{0.8f, 0.16f};
constexpr Vec2 BAR_FILL_SIZE{0.72f, 0.09f};

constexpr float BADGE_SIZE = 0.3f;
constexpr float BADGE_AT = 0.34f;  // from the body's centre, towards its top left corner

constexpr int BODY_ORDER = 6;
constexpr int FLASH_ORDER = 7;
constexpr int BAR_ORDER = 6;

constexpr float FLASH_TIME = 0.14f;

platform::Color BarColour(float pct) {
    if (pct > 0.5f) return platform::Color::Rgb(0x5ad15a);
    if (pct > 0.2f) return platform::Color::Rgb(0xf3b33d);
    return platform::Color::Rgb(0xe8483b);
}

}  // namespace

ShootWeapon::ShootWeapon(std::string art) : Object("shooter", "ShootWeapon"), art_(std::move(art)) {}

ShootWeapon::~ShootWeapon() = default;

void ShootWeapon::OnCreated() {
    auto& scene = GetScene();
    auto* look = scene.Create<platform::Sprite>(this, "body", art_, Vec2{BODY_SIZE, BODY_SIZE});
    look->localPosition = {0, BODY_Y, 0};
    body = look;
    const UiLook::LevelBadge badge = UiLook::MakeLevelBadge(scene, look, 0, BADGE_SIZE);
    badge.badge->localPosition = {-BADGE_AT, BADGE_AT, 0};
    levelNumber_ = badge.number;
    UiLook::SetLayerOrder(*look, BODY_ORDER);

    fireEffect = scene.Create<platform::Sprite>(this, "muzzle", "muzzle", Vec2{FLASH_SIZE, FLASH_SIZE});
    fireEffect->localPosition = {0, FLASH_Y, 0};
    fireEffect->drawOrder = FLASH_ORDER;
    fireEffect->color.a = 0;

    auto* frame = scene.Create<platform::Shape>(this, "durability", platform::Shape::Form::RoundedRect,
                                                BAR_FRAME_SIZE, platform::Color::Rgb(0x1c2035, 0.85f), 0.05f);
    frame->localPosition = {0, BAR_Y, 0};
    frame->drawOrder = BAR_ORDER;
    frame->SetActive(false);
    // The bar shrinks towards its left end: the scaled pivot sits there.
    durabilityBar = scene.Create<platform::Object>(frame, "level");
    durabilityBar->localPosition = {-BAR_FILL_SIZE.x * 0.5f, 0, 0};
    barFill_ = scene.Create<platform::Shape>(durabilityBar, "fill", platform::Shape::Form::Rect,
                                             BAR_FILL_SIZE, BarColour(1));
    barFill_->localPosition = {BAR_FILL_SIZE.x * 0.5f, 0, 0};
    barFill_->drawOrder = BAR_ORDER + 1;

    fireRate_ = std::make_unique<platform::Sequence>(*this, [this]() -> platform::Routine {
        for (;;) {
            // The boost is judged when a wait begins: a wait already under
            // way runs its full length.
            const Weapon* shooter = weapon.Get();
            // A speed of 1.2 waits 1.2 seconds, or 0.6 with the boost. With no weapon the loop
            // keeps turning on a speed of 1 and fires nothing.
            const float interval =
                (shooter ? shooter->speed : 1.f) * (Dravik::Utils::IsSpeedX2() ? 0.5f : 1.f);
            co_await platform::WaitSeconds{interval};
            auto& tweens = GetScene().GetTweens();
            // A punch still running is brought to its end first, so the new one starts from the
            // settled scale and fast fire cannot leave the picture stretched.
            tweens.Finish(SHOOT_TAG);
            if (body) tweens.PunchScale(*body, punchValue, punchDuration, 10, 1).SetTag(SHOOT_TAG);
            // Looked up again because the weapon may have gone during the wait.
            if (Weapon* w = weapon.Get()) w->ShootWall();
        }
    });
}

void ShootWeapon::StartShooting() {
    // The badge is filled here and not in the loop, so a changed level shows from the next start.
    if (const Weapon* shooter = weapon.Get()) levelNumber_->text = std::to_string(shooter->level);
    ShowDurabilityBar(true);
    fireRate_->Start();
}

void ShootWeapon::StopShooting() {
    fireRate_->Stop();
}

// The loop is made in OnCreated; before that the answer is simply false.
bool ShootWeapon::IsFiring() const {
    return fireRate_ && fireRate_->IsRunning();
}

// Switches the frame, the parent of the scaled pivot, so that border and fill show and hide
// together.
void ShootWeapon::ShowDurabilityBar(bool shown) {
    if (durabilityBar && durabilityBar->Parent()) durabilityBar->Parent()->SetActive(shown);
}

void ShootWeapon::SetDurabilityBar(float pct) {
    pct = std::clamp(pct, 0.f, 1.f);
    if (durabilityBar) durabilityBar->localScale.x = pct;
    if (barFill_) barFill_->color = BarColour(pct);
}

float ShootWeapon::DurabilityBarValue() const {
    return durabilityBar ? durabilityBar->localScale.x : 0.f;
}

void ShootWeapon::PlayFireEffect() {
    if (!fireEffect) return;
    auto& tweens = GetScene().GetTweens();
    // An earlier flash still fading would pull against the values set below. The growth takes 0.6
    // of 0.14, about 0.084 seconds, so the flash is at its largest before the fade ends.
    tweens.Kill(*fireEffect);
    fireEffect->color.a = 1;
    fireEffect->localScale = {0.7f, 0.7f, 1};
    tweens.Scale(*fireEffect, {1.15f, 1.25f, 1}, FLASH_TIME * 0.6f).SetEase(platform::Ease::OutQuad);
    tweens.Fade(*fireEffect, 0.f, FLASH_TIME).SetEase(platform::Ease::InQuad);
}

void ShootWeapon::Return() {
    ShowDurabilityBar(false);
    StopShooting();
    if (Sound::instance) Sound::instance->Play(Sound::Others::Return, 1);
    auto& tweens = GetScene().GetTweens();
    tweens.Kill(*this);
    Weapon* w = weapon.Get();
    if (!w) {
        CompleteReturn();
        return;
    }
    const Vec3 from = WorldPosition();
    const Vec3 to = w->WorldPosition();
    const Vec3 path = to - from;
    // A flight of almost no length has no direction to face. Otherwise the angle is turned from
    // radians to degrees, less 90 for the upright art: straight right gives 0 - 90 = -90, straight
    // up gives 90 - 90 = 0.
    if (path.XY().Length() > 1e-4f) {
        // The art points up: turn it to face along the flight.
        localRotation = std::atan2(path.y, path.x) * 57.29578f - 90.f;
    }
    tweens.MoveAtSpeed(*this, to, RETURN_SPEED).SetEase(platform::Ease::Linear).OnComplete([this] {
        CompleteReturn();
    });
}

void ShootWeapon::CompleteReturn() {
    StopShooting();
    // Fetched before the copy is destroyed, since the handle is one of its members.
    Weapon* w = weapon.Get();
    GetScene().Destroy(this);
    if (w) w->OnCompleteReturn();
}
