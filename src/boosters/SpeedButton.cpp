#include "boosters/SpeedButton.h"

#include "boosters/SpeedX2Dialog.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/HomeServices.h"

using platform::Color;
using platform::Vec2;

namespace {
constexpr float SIZE = 132;
// The idle icon is the same picture, dimmed, so a running boost stands out.
constexpr Color IDLE_TINT{0.72f, 0.76f, 0.84f, 1};
}  // namespace

SpeedButton::SpeedButton()
    : UiButton("speed", Vec2{SIZE, SIZE}, [] {
          Look look;
          look.art = "button_blue";
          look.icon = "icon_speed";
          look.fill = Color::Rgb(0x2d7fd3);
          return look;
      }()) {}

void SpeedButton::OnCreated() {
    UiButton::OnCreated();
    auto& scene = GetScene();
    speedIcon = icon;
    if (speedIcon) speedIcon->localPosition.y = 10;
    speedTimeTxt = scene.Create<platform::Label>(this, "time", "", 34.f, Color::Rgb(0xffffff));
    speedTimeTxt->bold = true;
    speedTimeTxt->localPosition = {0, -SIZE / 2 + 20, 0};
    coinBoostIcon = scene.Create<platform::Object>(this, "badge");
    coinBoostIcon->localPosition = {SIZE / 2 - 14, SIZE / 2 - 14, 0};
    scene.Create<platform::Shape>(coinBoostIcon, "disc", platform::Shape::Form::Circle, Vec2{58, 58},
                                  Color::Rgb(0xffb300));
    auto* x2 = scene.Create<platform::Label>(coinBoostIcon, "x2", "x2", 34.f, Color::Rgb(0x3a2200));
    x2->bold = true;
    // Idle until the firing line reports a running boost; the coin rain is
    // not ours to touch before then.
    ShowLook(false);
}

void SpeedButton::UpdateButtonState(bool on) {
    ShowLook(on);
    if (platform::Object* coinRain = HomeServices::instance ? HomeServices::instance->coinRain : nullptr) {
        coinRain->SetActive(on);
    }
}

void SpeedButton::ShowLook(bool on) {
    showTime = on;
    if (on) {
        UpdateTime();
        if (speedIcon) {
            speedIcon->art = speedOn;
            speedIcon->color = Color{};
        }
        if (coinBoostIcon) coinBoostIcon->SetActive(true);
    } else {
        if (speedTimeTxt) speedTimeTxt->text.clear();
        if (speedIcon) {
            speedIcon->art = speedOff;
            speedIcon->color = IDLE_TINT;
        }
        if (coinBoostIcon) coinBoostIcon->SetActive(false);
    }
}

void SpeedButton::UpdateTime() {
    if (speedTimeTxt) speedTimeTxt->text = SpeedX2Dialog::FormatTime(SpeedX2Dialog::Remaining());
}

void SpeedButton::Update(float dt) {
    if (!showTime) return;
    // The time left is read from the store: a few times a second keeps the
    // seconds shown on time without paying for it in every frame.
    sinceRefresh_ += dt;
    if (sinceRefresh_ < REFRESH_SECONDS) return;
    sinceRefresh_ = 0;
    UpdateTime();
}

void SpeedButton::OnButtonClick() {
    if (HomeServices::instance) HomeServices::instance->ShowSpeedX2Dialog();
}
