/*
 * Builds one row that sells a socket level and keeps its button in step with the stored level and
 * the speed points. OnCreated makes the parts and ends in Refresh, which derives the state, the
 * price text and whether the button can be used. BuyClick runs Refresh before selling and again
 * afterwards. Refresh changes this row alone; other listeners learn of a purchase through
 * onLevelBought.
 */
#include "economy/SocketItem.h"

#include <fmt/format.h>

#include "economy/CurrencyController.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/MyButton.h"
#include "shell/Sound.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

SocketItem::SocketItem(int row) : Object("socket-row:" + std::to_string(row), "SocketRow"), row_(row) {}

void SocketItem::OnCreated() {
    auto& scene = GetScene();
    scene.Create<platform::Shape>(this, "back", platform::Shape::Form::RoundedRect, Vec2{SIZE.x, SIZE.y - 10},
                                  Color::Rgb(0x1b2638, 0.95f), 26.f);
    auto* icon = scene.Create<platform::Sprite>(this, "icon", "socket", Vec2{110, 110});
    icon->localPosition = {-410, 0, 0};
    // The table starts at level 1, so row 0, which sells level 2, reads entry 1.
    const float multiplier = Const::SOCKET_INCREASE_PERCENT[static_cast<size_t>(Level() - 1)];
    auto* name = scene.Create<platform::Label>(this, "name", fmt::format("<b>Socket level {}</b>", Level()),
                                               44.f, Color::Rgb(0xffffff), platform::TextAlign::Left);
    name->localPosition = {-330, 24, 0};
    auto* gain =
        scene.Create<platform::Label>(this, "gain", fmt::format("coins per shot x{:.1f}", multiplier), 34.f,
                                      Color::Rgb(0x9fb0c8), platform::TextAlign::Left);
    gain->localPosition = {-330, -30, 0};

    UiButton::Look look;
    look.art = buttonSprites[Later];
    buyBtn = scene.Create<MyButton>(this, "socket-level:" + std::to_string(row_), BUTTON_SIZE, look);
    buyBtn->localPosition = {320, 0, 0};
    buyBtn->onClick.Add(*this, [this] { BuyClick(); });
    currency = scene.Create<platform::Sprite>(buyBtn, "currency", "speed_point", Vec2{58, 58});
    currency->localPosition = {-90, 0, 0};
    price = scene.Create<platform::Label>(buyBtn, "price", "", 44.f, Color::Rgb(0xffffff),
                                          platform::TextAlign::Left);
    price->localPosition = {-50, 0, 0};
    price->bold = true;
    // Refresh writes to the button, the currency picture and the price, so it can run only once
    // all three exist.
    Refresh();
}

// With socket level 3 stored, rows 0 and 1 (levels 2 and 3) are Owned, row 2 (level 4) is Buyable
// and row 3 onwards is Later. Levels can therefore be bought only in order.
SocketItem::State SocketItem::StateFor(int row, int socketLevel) {
    if (socketLevel >= row + 2) return Owned;
    if (socketLevel == row + 1) return Buyable;
    return Later;
}

void SocketItem::Refresh() {
    state_ = StateFor(row_, Utils::GetUnlockedSocketLevel());
    const int cost = Const::SOCKET_LEVEL_PRICES[static_cast<size_t>(row_)];
    buyBtn->SetArt(buttonSprites[state_]);
    currency->SetActive(state_ == Buyable);
    // The currency picture is hidden here, so the text moves to the middle of the button; the
    // other branch puts it back beside the picture.
    if (state_ == Owned) {
        price->text = std::string("<b>") + OWNED_TEXT + "</b>";
        price->align = platform::TextAlign::Center;
        price->localPosition = {0, 0, 0};
    } else {
        price->text = state_ == Buyable ? std::to_string(cost) : std::string();
        price->align = platform::TextAlign::Left;
        price->localPosition = {-50, 0, 0};
    }
    // Buyable means only that the level is next in line. The button also needs the balance, and a
    // balance equal to the cost is enough.
    usable_ = state_ == Buyable && CurrencyController::GetBalance(CurrencyController::SPEED) >= cost;
    // A button that cannot be used takes no touch and looks it.
    buyBtn->hitSize = usable_ ? BUTTON_SIZE : Vec2{};
    // An owned row stays at full strength although it takes no touch; only a level still out of
    // reach is faded.
    buyBtn->color.a = usable_ || state_ == Owned ? 1.f : 0.55f;
}

void SocketItem::BuyClick() {
    // The level or the balance may have changed since the row was last drawn, so the decision is
    // made on fresh values. A second click after a purchase finds the row Owned and stops here,
    // without paying twice.
    Refresh();
    if (!usable_) return;
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    Haptics::Selection();
    const int cost = Const::SOCKET_LEVEL_PRICES[static_cast<size_t>(row_)];
    // The level is stored before the debit, whose write to disk then carries both.
    Utils::SetUnlockedSocketLevel(Level());
    CurrencyController::DebitBalance(CurrencyController::SPEED, static_cast<float>(cost));
    // Raised after both the level and the balance have changed, so that listeners read the new
    // values.
    onLevelBought.Raise();
    Refresh();
}
