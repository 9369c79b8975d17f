/*
 * Builds the welcome-back card and pays out what it offers. A caller fills the card through
 * ShowAway, ShowEarning and ShowDamage; the last two also set the amounts that a claim pays. The
 * claim button, the back key and both ways of doubling end in ClaimClick, which empties the offer,
 * hits the wall, credits the coins and closes the panel. The same amounts are kept in the store
 * under two keys, written and cleared apart from the fields shown here.
 */
#include "home/OfflineEarning.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "firing/WallManager.h"
#include "home/HomeController.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/MyButton.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "store/CPrefStore.h"
#include "store/Const.h"

using platform::Vec2;

OfflineEarning::OfflineEarning() : HomePanel("offline", {900, 1100}, "WELCOME BACK") {}

void OfflineEarning::Build() {
    auto& scene = GetScene();
    awayTxt = AddLabel(card, "away", "", 46, {0, 380, 0}, AccentColor());
    rateTxt = AddLabel(card, "story", "Your weapons kept firing while you were away", 34, {0, 320, 0},
                       MutedColor());
    auto* coin = scene.Create<platform::Sprite>(card, "coin", "coin", Vec2{150, 150});
    coin->localPosition = {0, 185, 0};
    valueTxt = scene.Create<TrimNumberText>(card, "value", 110.f, platform::Color::Rgb(AccentColor()));
    valueTxt->localPosition = {0, 35, 0};
    valueTxt->bold = true;
    AddLabel(card, "damage-caption", "Damage to the wall", 40, {0, -80, 0}, MutedColor());
    damageTxt = scene.Create<TrimNumberText>(card, "damage", 64.f, platform::Color::Rgb(0xc9401a));
    damageTxt->localPosition = {0, -145, 0};
    damageTxt->bold = true;

    UiButton::Look claim;
    claim.text = "CLAIM";
    AddButton(card, "claim", {440, 130}, claim, {0, -290, 0}, [this] { ClaimClick(); });

    UiButton::Look twice;
    twice.art = "button_orange";
    twice.icon = "ruby";
    // The label reads the same constant that BuyDoubleClick charges, so the price shown and the
    // price taken cannot drift apart.
    twice.text = "x2  " + std::to_string(Const::OFFLINE_DOUBLE_COST);
    twice.fontSize = 44;
    AddButton(card, "double", {360, 120}, twice, {-200, -440, 0}, [this] { BuyDoubleClick(); });
    // Where the rewarded-video button of this offer sits.
    watchSlot = scene.Create<platform::Object>(card, "watch-slot");
    watchSlot->localPosition = {200, -440, 0};
}

// Shows the two largest units at most and cuts off the rest: 93784 seconds gives "1 d 2 h", 3900
// gives "1 h 05 min", 59 gives "59 s". A negative time counts as 0.
std::string OfflineEarning::AwayText(double seconds) {
    const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
    const long days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60;
    if (days > 0) return fmt::format("You were away {} d {} h", days, hours);
    if (hours > 0) return fmt::format("You were away {} h {:02} min", hours, minutes);
    if (minutes > 0) return fmt::format("You were away {} min", minutes);
    return fmt::format("You were away {} s", total);
}

void OfflineEarning::ShowAway(double seconds, int rate) {
    if (awayTxt) awayTxt->text = AwayText(seconds);
    if (rateTxt) {
        // A rate of 100 reads as "1/100 pace"; at 1 or below there is no slowdown to mention.
        rateTxt->text = rate > 1
                            ? fmt::format("Your weapons fired at 1/{} pace, until their shots ran out", rate)
                            : "Your weapons kept firing until their shots ran out";
    }
}

// Keeps the full amount for the claim, while the label gets a shortened text. The store is not
// touched here: an offer that must outlast the game needs SetPending as well.
void OfflineEarning::ShowEarning(float earning) {
    value = earning;
    if (valueTxt) valueTxt->SetText(TrimNumberText::FormatFixed(value, 1));
}

void OfflineEarning::ShowDamage(float amount) {
    damage = amount;
    if (damageTxt) damageTxt->SetText(TrimNumberText::FormatFixed(damage, 1));
}

void OfflineEarning::ClaimClick() {
    if (!IsActive()) return;  // a second claim in the same frame pays nothing more
    Haptics::Medium();
    // Copied out and zeroed before anything is paid, since the panel stays active until the end of
    // this method: a claim arriving in between would find 0.
    const float paidDamage = damage;
    const float paidValue = value;
    damage = 0;
    value = 0;
    // Cleared before the credit, so the credit's write to disk carries both:
    // the amount is either still offered or paid, never both nor neither.
    ClearPending();
    if (WallManager* wall = WallManager::Instance()) wall->HitWall(paidDamage);
    CurrencyController::CreditBalance(CurrencyController::COIN, paidValue);
    if (HomeController::instance) {
        HomeController::instance->CloseOffEarning();
    } else {
        SetActive(false);
    }
}

void OfflineEarning::BuyDoubleClick() {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    // A balance equal to the price is enough. The rubies are taken before the doubling, because
    // DoubleClick pays out and closes the offer at once.
    if (CurrencyController::GetBalance(CurrencyController::RUBY) >= Const::OFFLINE_DOUBLE_COST) {
        CurrencyController::DebitBalance(CurrencyController::RUBY, Const::OFFLINE_DOUBLE_COST);
        DoubleClick();
    } else if (Toast::instance) {
        Toast::instance->ShowMessage(NOT_ENOUGH_RUBIES, 2);
    }
}

// Takes no payment itself, so HomeController can call it for a doubling not bought with rubies. An
// offer of 120 coins and 30 damage is claimed as 240 and 60; the stored amounts stay single until
// the claim clears them.
void OfflineEarning::DoubleClick() {
    damage *= 2;
    value *= 2;
    ClaimClick();
}

float OfflineEarning::PendingValue() {
    return CPrefStore::GetFloat(PENDING_VALUE_KEY, 0);
}
float OfflineEarning::PendingDamage() {
    return CPrefStore::GetFloat(PENDING_DAMAGE_KEY, 0);
}

// Replaces both stored amounts and adds nothing: with 50 unclaimed and 20 newly earned, the caller
// has to pass 70.
void OfflineEarning::SetPending(float earning, float amount) {
    CPrefStore::SetFloat(PENDING_VALUE_KEY, earning);
    CPrefStore::SetFloat(PENDING_DAMAGE_KEY, amount);
}

void OfflineEarning::ClearPending() {
    CPrefStore::DeleteKey(PENDING_VALUE_KEY);
    CPrefStore::DeleteKey(PENDING_DAMAGE_KEY);
}

// Reports the amounts on the panel beside those in the store, as the two are set separately and
// can differ.
nlohmann::json OfflineEarning::Describe() const {
    return {{"shown", IsActive()},
            {"away", awayTxt ? awayTxt->text : ""},
            {"pace", rateTxt ? rateTxt->text : ""},
            {"value", value},
            {"damage", damage},
            {"pendingValue", PendingValue()},
            {"pendingDamage", PendingDamage()}};
}
