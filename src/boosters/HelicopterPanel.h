#pragma once
// The helicopter's offer: coins for a rewarded video, worth what the weapon
// helicopterCrateLevel levels above the buy button earns over one full
// durability. The reward sends the helicopter away and closes the panel; the
// second departure ends the first at once, so the helicopter is gone at once.
#include "boosters/BoosterPanel.h"

class RewardedVideoButton;
class TrimNumberText;

class HelicopterPanel : public BoosterPanel {
  public:
    HelicopterPanel();

    TrimNumberText* currencyText = nullptr;
    float balance = 0;
    RewardedVideoButton* watchButton = nullptr;

    // The coins on offer now. The weapon index is kept within the table: past
    // the top level the top level pays.
    static float Offer();
    static int OfferWeaponIndex();
    // After a video of the helicopter kind was watched to the end.
    void GiveReward();

    void OnCreated() override;
    void OnEnable() override;
    void RequestClose() override;
};
