#pragma once
// The panel that pays for time away: what the firing line earned and dealt
// while the game was closed or paused, claimed as it is, or doubled for
// rubies or a video. Claiming credits the coins and deals the damage to the
// wall in one hit.
//
// The weapons are worn for the amount the moment it is offered, so an offer
// must never be lost: it is kept in the store until claimed, offered again at
// the next start, and a second absence adds to an amount still unclaimed.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "shell/HomePanel.h"
#include "store/Breach.h"

class TrimNumberText;
namespace platform {
class Label;
}

class OfflineEarning : public HomePanel {
  public:
    static constexpr const char* PENDING_VALUE_KEY = Breach::OFFLINE_PENDING_VALUE_KEY;
    static constexpr const char* PENDING_DAMAGE_KEY = Breach::OFFLINE_PENDING_DAMAGE_KEY;
    static constexpr const char* NOT_ENOUGH_RUBIES = "Not enough rubies!";

    OfflineEarning();

    platform::Label* awayTxt = nullptr;
    platform::Label* rateTxt = nullptr;
    TrimNumberText* damageTxt = nullptr;
    TrimNumberText* valueTxt = nullptr;
    float damage = 0;
    float value = 0;
    // Where this offer's rewarded-video button is placed.
    platform::Object* watchSlot = nullptr;

    // How long the player was away, and the pace the weapons kept meanwhile
    // (one second of fire for every `rate` seconds, until their shots ran out).
    void ShowAway(double seconds, int rate);
    static std::string AwayText(double seconds);
    void ShowEarning(float earning);
    void ShowDamage(float amount);

    void ClaimClick();
    void BuyDoubleClick();
    void DoubleClick();

    // The offer not yet claimed, as kept in the store (0 when none).
    static float PendingValue();
    static float PendingDamage();
    static void SetPending(float earning, float amount);
    static void ClearPending();

    nlohmann::json Describe() const;

  protected:
    void Build() override;
    void OnBackKey() override { ClaimClick(); }
};
