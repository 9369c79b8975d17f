/*
 * Works out the coin offer from the weapon table, shows it and pays it. OnEnable and GiveReward
 * each call Offer, so the amount paid is worked out afresh at payment and does not come from the
 * displayed balance. Without home services or weapon templates the offer is zero.
 */
#include "boosters/HelicopterPanel.h"

#include <algorithm>

#include "boosters/Helicopter.h"
#include "economy/CurrencyController.h"
#include "economy/RewardPopup.h"
#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/HomeServices.h"
#include "shell/RewardedVideoButton.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

using platform::Color;
using platform::Vec2;

HelicopterPanel::HelicopterPanel() : BoosterPanel("helicopter-offer", "Supply Drop") {}

void HelicopterPanel::OnCreated() {
    BoosterPanel::OnCreated();
    auto& scene = GetScene();
    auto* art = scene.Create<platform::Sprite>(this, "art", "helicopter", Vec2{380, 190});
    art->localPosition = {0, 250, 0};
    auto* pitch = scene.Create<platform::Label>(this, "pitch", "Watch a video and the pilot drops you", 42.f,
                                                Color::Rgb(BODY_TEXT));
    pitch->localPosition = {0, 100, 0};
    auto* coin = scene.Create<platform::Sprite>(this, "coin", "coin", Vec2{100, 100});
    coin->localPosition = {-130, -20, 0};
    currencyText =
        scene.Create<TrimNumberText>(this, "offer", 92.f, Color::Rgb(0xe8770e), platform::TextAlign::Left);
    currencyText->bold = true;
    currencyText->localPosition = {-60, -20, 0};
    watchButton = scene.Create<RewardedVideoButton>(this, "watch", Vec2{420, 150}, AdRewardTypes::Helicopter);
    watchButton->localPosition = {0, -270, 0};
    FinishLayout();
    scene.Dump().Add(*this, "helicopterOffer", [this] { return nlohmann::json{{"balance", balance}}; });
}

int HelicopterPanel::OfferWeaponIndex() {
    const HomeServices* home = HomeServices::instance;
    const int levels = home ? static_cast<int>(home->weaponTemplates.size()) : 0;
    // An empty table is reported as -1, which Offer turns into zero coins. Returning here also
    // keeps std::clamp from getting an upper bound below its lower one, which is undefined.
    if (levels == 0) return -1;
    // With 30 levels, a current index of 28 and a crate level of 3, the sum 31 is held to 29, the
    // last entry.
    return std::clamp(Dravik::Utils::GetCurrentWeaponIndex() + home->helicopterCrateLevel, 0, levels - 1);
}

float HelicopterPanel::Offer() {
    const int index = OfferWeaponIndex();
    if (index < 0) return 0;
    const WeaponTemplate& t = HomeServices::instance->weaponTemplates[static_cast<size_t>(index)];
    // Earnings of 5 and a durability of 40 make an offer of 200 coins.
    return t.earnings * static_cast<float>(t.maxDurability);
}

void HelicopterPanel::OnEnable() {
    // Kept for the label and the state dump only.
    balance = Offer();
    if (currencyText) currencyText->SetText(CPrefStore::FloatToText(balance));
}

void HelicopterPanel::RequestClose() {
    if (HomeServices::instance) HomeServices::instance->CloseHelicopterPanel();
}

void HelicopterPanel::GiveReward() {
    HomeServices* home = HomeServices::instance;
    if (!home) return;
    const float coins = Offer();
    CurrencyController::CreditBalance(CurrencyController::COIN, coins);
    RewardPopup::ShowAmount(CurrencyController::COIN, coins);
    // timesUp is false here, so the helicopter leaves without its crate and can no longer be
    // tapped.
    if (home->helicopter) home->helicopter->SendAwayHelicopter();
    home->CloseHelicopterPanel();
}
