/*
 * Lays out one weapon row of the shop and decides whether its buy button works. OnCreated makes
 * the parts; UpdateWeaponItem then sets the picture, currency, price and button art, and one of
 * the two stats methods fills the three figures. The button depends on two separate flags, one for
 * whether the weapon can be bought and one for whether the row is scrolled out of the window. Both
 * end in ApplyButtonState, so neither update undoes the other.
 */
#include "economy/WeaponItem.h"

#include <string>

#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/HomeServices.h"
#include "shell/MyButton.h"
#include "shell/UiLook.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

namespace {

constexpr float CAPTION_SIZE = 34;
constexpr float FIGURE_SIZE = 46;
constexpr unsigned CAPTION_RGB = 0x9fb0c8;

}  // namespace

WeaponItem::WeaponItem(int index) : Object("row:" + std::to_string(index), "ShopRow"), index_(index) {}

void WeaponItem::OnCreated() {
    auto& scene = GetScene();
    scene.Create<platform::Shape>(this, "back", platform::Shape::Form::RoundedRect, Vec2{SIZE.x, SIZE.y - 8},
                                  Color::Rgb(0x1b2638, 0.95f), 28.f);
    weapon = scene.Create<platform::Sprite>(this, "weapon", "", Vec2{150, 150});
    weapon->localPosition = {-395, 0, 0};
    // The index counts from 0 and the badge from 1. The badge's offset is relative to the weapon
    // picture, placing it at the upper left.
    UiLook::MakeLevelBadge(scene, weapon, index_ + 1, 62).badge->localPosition = {-58, 52, 0};

    // Makes a caption with its number below it and returns only the number, as the caption never
    // changes.
    const auto figure = [&](const char* name, const char* caption, float x) {
        auto* label = scene.Create<platform::Label>(this, std::string(name) + "-caption", caption,
                                                    CAPTION_SIZE, Color::Rgb(CAPTION_RGB));
        label->localPosition = {x, 38, 0};
        auto* value = scene.Create<TrimNumberText>(this, name, FIGURE_SIZE, Color::Rgb(0xffffff));
        value->localPosition = {x, -22, 0};
        value->bold = true;
        return value;
    };
    dpsText = figure("dps", "DAMAGE/S", -225);
    durabilityText = figure("durability", "SHOTS", -40);
    epsText = figure("eps", "COINS/S", 130);

    buyBtn = scene.Create<MyButton>(this, "buy:" + std::to_string(index_), BUTTON_SIZE, [this] {
        UiButton::Look look;
        look.art = greenBtn;
        return look;
    }());
    buyBtn->localPosition = {335, 0, 0};
    // The same object under a second name: art set through buyBtnImage changes the button that
    // buyBtn resizes and fades.
    buyBtnImage = buyBtn;
    currency = scene.Create<platform::Sprite>(buyBtn, "currency", coinSprite, Vec2{62, 62});
    currency->localPosition = {-80, 0, 0};
    price =
        scene.Create<TrimNumberText>(buyBtn, "price", 48.f, Color::Rgb(0xffffff), platform::TextAlign::Left);
    price->localPosition = {-40, 0, 0};
    price->bold = true;
    // The lock shares the button with the coin and the price. UpdateWeaponItem shows either the
    // lock or the currency, so it has to run before the row looks right.
    lock_ = scene.Create<platform::Sprite>(buyBtn, "lock", "icon_lock", Vec2{70, 70});
}

void WeaponItem::UpdateWeaponItem(bool visible, int index) {
    const HomeServices* home = HomeServices::instance;
    // For an index without a template the picture is left alone, while the price and the button
    // are still updated below.
    if (home && index >= 0 && index < static_cast<int>(home->weaponTemplates.size())) {
        const WeaponTemplate& t = home->weaponTemplates[static_cast<size_t>(index)];
        weapon->art = visible ? t.art : t.lockedArt;
    }
    // The same rule by which the purchase itself pays.
    rubyPriced_ = !Utils::IsCoinPriced(index);
    const float cost = rubyPriced_ ? Utils::GetPriceRuby(index) : Utils::GetPrice(index);
    // Price and wallet follow the same flag, so a ruby price is never compared with the coin
    // balance.
    const int wallet = rubyPriced_ ? CurrencyController::RUBY : CurrencyController::COIN;
    currency->art = rubyPriced_ ? rubySprite : coinSprite;
    currency->SetActive(visible);
    lock_->SetActive(!visible);
    price->SetText(visible ? CPrefStore::FloatToText(cost) : std::string());
    // Being on offer is not enough: the balance must cover the cost, and an exact match counts.
    // The value is as old as the last call, so a changed balance needs another one.
    buyable_ = visible && CurrencyController::GetBalance(wallet) >= cost;
    buyBtnImage->SetArt(visible ? greenBtn : lockBtn);
    ApplyButtonState();
}

void WeaponItem::SetWeaponStats(float dps, int durability, float eps) {
    dpsText->SetText(TrimNumberText::FormatFixed(dps, 1));
    // The label shortens this too: 1500 shots read 1.5K in the suffix notation.
    durabilityText->SetText(std::to_string(durability));
    epsText->SetText(CPrefStore::FloatToText(eps));
}

// A question mark does not read as a number, so the labels show it as it is and a change of
// notation leaves it alone.
void WeaponItem::SetLockedWeaponStats() {
    dpsText->SetText("?");
    durabilityText->SetText("?");
    epsText->SetText("?");
}

// Called for each row on every scroll. Keeping the flag apart from buyable_ means that a price
// refresh cannot give a touch area back to a button lying under a band.
void WeaponItem::SetClipped(bool clipped) {
    clipped_ = clipped;
    ApplyButtonState();
}

void WeaponItem::ApplyButtonState() {
    // A button that cannot be used takes no touch at all (no click sound,
    // nothing bought) and looks it.
    buyBtn->hitSize = buyable_ && !clipped_ ? BUTTON_SIZE : Vec2{};
    // The fading follows the price alone, so an affordable row keeps its full colour while it
    // slides under a band.
    buyBtn->color.a = buyable_ ? 1.f : 0.55f;
}
