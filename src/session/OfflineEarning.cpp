/*
 * Builds the panel that offers the coins and wall damage gathered while away, and pays them out.
 * ShowEarning and ShowDamage set the offer; both buttons end in ClaimClick, the paid one after
 * charging rubies and doubling the amounts. A second copy of the offer lives in the preferences
 * under the pending keys. Showing an offer does not write that copy: SetPending does, and a claim
 * deletes it.
 */
#include "session/OfflineEarning.h"

#include <nlohmann/json.hpp>

#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "firing/WallManager.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "session/CPrefStore.h"
#include "session/Const.h"
#include "session/HomeController.h"
#include "shell/Haptics.h"
#include "shell/MyButton.h"
#include "shell/Sound.h"
#include "shell/Toast.h"

using platform::Vec2;

OfflineEarning::OfflineEarning() : HomePanel("offline", {900, 1100}, "WELCOME BACK") {}

void OfflineEarning::Build() {
    auto& scene = GetScene();
    AddLabel(card, "story", "Your weapons kept firing while you were away", 38, {0, 330, 0}, MutedColor());
    auto* coin = scene.Create<platform::Sprite>(card, "coin", "coin", Vec2{170, 170});
    coin->localPosition = {0, 190, 0};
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
    // The label is built from the same constant that BuyDoubleClick charges, so the two cannot
    // drift apart.
    twice.text = "x2  " + std::to_string(Const::OFFLINE_DOUBLE_COST);
    twice.fontSize = 44;
    AddButton(card, "double", {360, 120}, twice, {-200, -440, 0}, [this] { BuyDoubleClick(); });
    // Where the rewarded-video button of this offer sits.
    watchSlot = scene.Create<platform::Object>(card, "watch-slot");
    watchSlot->localPosition = {200, -440, 0};
}

void OfflineEarning::ShowEarning(float earning) {
    // Kept even when the label is not built yet, as a claim pays this field and not the text. The
    // text is formatted to one decimal, the payment is not.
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
    // Taken aside because the fields are zeroed before anything is paid; a call that comes in
    // meanwhile finds nothing left to pay.
    const float paidDamage = damage;
    const float paidValue = value;
    damage = 0;
    value = 0;
    // Cleared before the credit, so the credit's write to disk carries both:
    // the amount is either still offered or paid, never both nor neither.
    ClearPending();
    // Without a wall only the coins are paid.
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
    // Holding exactly the cost is enough. The rubies are taken first, as DoubleClick itself
    // charges nothing.
    if (CurrencyController::GetBalance(CurrencyController::RUBY) >= Const::OFFLINE_DOUBLE_COST) {
        CurrencyController::DebitBalance(CurrencyController::RUBY, Const::OFFLINE_DOUBLE_COST);
        DoubleClick();
    } else if (Toast::instance) {
        Toast::instance->ShowMessage(NOT_ENOUGH_RUBIES, 2);
    }
}

// Doubles the fields and claims at once: an offer of 120 coins and 50 damage pays 240 and 100.
void OfflineEarning::DoubleClick() {
    damage *= 2;
    value *= 2;
    ClaimClick();
}

float OfflineEarning::PendingValue() {
    // A missing key reads as 0, so after ClearPending nothing is pending.
    return CPrefStore::GetFloat(PENDING_VALUE_KEY, 0);
}
float OfflineEarning::PendingDamage() {
    return CPrefStore::GetFloat(PENDING_DAMAGE_KEY, 0);
}

void OfflineEarning::SetPending(float earning, float amount) {
    CPrefStore::SetFloat(PENDING_VALUE_KEY, earning);
    CPrefStore::SetFloat(PENDING_DAMAGE_KEY, amount);
}

void OfflineEarning::ClearPending() {
    CPrefStore::DeleteKey(PENDING_VALUE_KEY);
    CPrefStore::DeleteKey(PENDING_DAMAGE_KEY);
}

// Gives the offer on the panel and the stored one side by side, since they are set separately and
// can differ.
nlohmann::json OfflineEarning::Describe() const {
    return {{"shown", IsActive()},
            {"value", value},
            {"damage", damage},
            {"pendingValue", PendingValue()},
            {"pendingDamage", PendingDamage()}};
}
