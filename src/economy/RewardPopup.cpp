/*
 * Shows a reward as an icon and a text in a pill that springs up, rises and fades. ShowAmount
 * words the amount, Show passes it to the live instance, and Open lays it out and resets age_,
 * from which Update works out height and opacity until DURATION has passed. There is no queue: a
 * new message replaces the one on screen.
 */
#include "economy/RewardPopup.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "platform/Backend.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/UiLook.h"
#include "store/CPrefStore.h"

using platform::Color;
using platform::Vec2;

namespace {
constexpr float HEIGHT = 120;
constexpr float ICON = 96;
constexpr float TEXT_SIZE = 64;
constexpr float START_Y = 160;  // above the middle, clear of the panels' buttons
}  // namespace

RewardPopup::RewardPopup() : Object("reward-popup") {}

void RewardPopup::OnCreated() {
    instance = this;
    auto& scene = GetScene();
    look_ = scene.Create<platform::Object>(this, "look");
    pill_ = scene.Create<platform::Shape>(look_, "pill", platform::Shape::Form::RoundedRect, Vec2{0, HEIGHT},
                                          Color::Rgb(0x1c2035, 0.92f), HEIGHT / 2);
    icon_ = scene.Create<platform::Sprite>(look_, "icon", "", Vec2{ICON, ICON});
    label_ = scene.Create<platform::Label>(look_, "text", "", TEXT_SIZE, Color::Rgb(0xffe27a),
                                           platform::TextAlign::Left);
    label_->bold = true;
    UiLook::SetLayerOrder(*this, DRAW_ORDER);
    look_->SetActive(false);
    scene.Dump().Add(*this, "rewardPopup", [this] { return nlohmann::json{{"text", Text()}}; });
}

void RewardPopup::OnDestroyed() {
    // Another popup may have taken over the pointer since; it must not be cleared by the end of
    // this one.
    if (instance == this) instance = nullptr;
}

void RewardPopup::ShowAmount(int currency, float amount) {
    if (amount <= 0) return;
    const std::string plain = CPrefStore::FloatToText(amount);
    // Falls back to the full number when Shorten returns nothing.
    const std::string number = TrimNumberText::Shorten(plain).value_or(plain);
    switch (currency) {
        case CurrencyController::COIN:
            Show("coin", "+" + number);
            break;
        case CurrencyController::RUBY:
            Show("ruby", "+" + number + (amount == 1 ? " ruby" : " rubies"));
            break;
        default:
            Show("speed_point", "+" + number + " speed points");
            break;
    }
}

void RewardPopup::Show(const std::string& icon, const std::string& text) {
    // With no popup alive the message is dropped.
    if (instance) instance->Open(icon, text);
}

void RewardPopup::Open(const std::string& icon, const std::string& text) {
    label_->text = text;
    icon_->art = icon;
    platform::Backend* backend = GetScene().GetBackend();
    // Without a renderer to measure with, the width is estimated at 0.6 of the text size per byte:
    // "+50" counts as 3 * 64 * 0.6 = 115.2.
    const float width = backend && backend->renderer ? label_->PreferredWidth(*backend->renderer)
                                                     : static_cast<float>(text.size()) * TEXT_SIZE * 0.6f;
    // The icon and the text side by side, centred together in the pill.
    const float whole = ICON + 16 + width;
    pill_->size.x = whole + 70;
    // For a text 200 wide, whole is 312: the icon's centre goes to -108 and the text starts at
    // -44, 16 past the icon's right edge.
    icon_->localPosition = {-whole / 2 + ICON / 2, 0, 0};
    label_->localPosition = {-whole / 2 + ICON + 16, 0, 0};
    age_ = 0;
    look_->SetActive(true);
    look_->localScale = {0.6f, 0.6f, 1};
    auto& tweens = GetScene().GetTweens();
    // A message just replaced may still be growing; its tween would otherwise drive the same scale
    // as the new one.
    tweens.Kill(*look_);
    tweens.Scale(*look_, {1, 1, 1}, 0.2f).SetEase(platform::Ease::OutBack);
    // Sets the starting height and full opacity at once, in place of those the last message ended
    // with.
    Update(0);
}

std::string RewardPopup::Text() const {
    return look_ && look_->IsActiveSelf() ? platform::Label::PlainText(label_->text) : "";
}

void RewardPopup::Update(float dt) {
    if (!look_->IsActiveSelf()) return;
    age_ += dt;
    if (age_ >= DURATION) {
        look_->SetActive(false);
        return;
    }
    const float u = age_ / DURATION;
    look_->localPosition = {0, START_Y + RISE * u, 0};
    // Fully there for most of its life, fading over the last third.
    look_->color.a = std::clamp((1 - u) * 3, 0.f, 1.f);
}
