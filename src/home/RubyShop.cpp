/*
 * Lays out the offer from top to bottom and leaves an empty object, watchSlot, for the button to
 * sit in. The amount label is built blank and gets its number in OnEnable, while closing goes
 * through HomeController for both the button and the back key.
 */
#include "home/RubyShop.h"

#include <string>

#include "home/HomeController.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/ConfigController.h"

RubyShop::RubyShop() : HomePanel("ruby", {860, 900}, "FREE RUBIES") {}

void RubyShop::Build() {
    auto* ruby = GetScene().Create<platform::Sprite>(card, "ruby", "ruby", platform::Vec2{220, 220});
    ruby->localPosition = {0, 170, 0};
    AddLabel(card, "caption", "Watch a short video and get", 42, {0, 10, 0}, MutedColor());
    rewardValueText = AddLabel(card, "reward", "", 110, {0, -100, 0}, AccentColor());
    rewardValueText->bold = true;
    AddLabel(card, "unit", "rubies", 46, {0, -190, 0}, MutedColor());
    watchSlot = GetScene().Create<platform::Object>(card, "watch-slot");
    watchSlot->localPosition = {0, -320, 0};
    AddCloseButton([] {
        if (HomeController::instance) HomeController::instance->CloseRubyShop();
    });
}

void RubyShop::OnEnable() {
    HomePanel::OnEnable();
    // An enable that finds no label or no configuration leaves filled_ unset, so a later one tries
    // again; once filled, the number stays.
    if (filled_ || !rewardValueText || !ConfigController::instance) return;
    filled_ = true;
    rewardValueText->text = std::to_string(ConfigController::Config().rewardedVideoAmount);
}

void RubyShop::OnBackKey() {
    if (HomeController::instance) HomeController::instance->CloseRubyShop();
}
