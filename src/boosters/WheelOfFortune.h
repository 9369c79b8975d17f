#pragma once
// The wheel of fortune panel. A spin costs 5 rubies or one of three daily
// videos; the wheel turns to a random angle and the wedge under the pointer
// pays coins, boost time or a crate, all scaled to the player's progress. The
// wedge is chosen before the wheel turns and travels with the spin, so a spin
// always pays what it shows, even when the panel is closed while it turns
// (the player paid for it).
#include <filesystem>
#include <random>
#include <vector>

#include "boosters/BoosterPanel.h"
#include "boosters/WheelWedge.h"
#include "platform/Multicast.h"
#include "platform/Random.h"

namespace platform {
class ContentFile;
class Label;
class Sprite;
}  // namespace platform
class RewardedVideoButton;
class UiButton;

class WheelOfFortune : public BoosterPanel {
  public:
    static constexpr const char* SPIN_TAG = "WheelSpin";
    // A spin bought while the guide runs.
    static inline Multicast<> onSpinInGuide;
    // The wedges of the spins paid for and not yet paid out, as "3,5": the
    // prize is owed from the moment the spin is paid, the turn is only the show.
    static constexpr const char* PRIZES_DUE_KEY = "wheel_prizes_due";
    static constexpr size_t MAX_PRIZES_DUE = 16;
    // The wheel's picture has this many wedges.
    static constexpr int WEDGE_COUNT = 8;

    struct Range {
        int x = 0;  // inclusive
        int y = 1;  // exclusive
    };

    WheelOfFortune();

    platform::Object* panel = nullptr;
    platform::Object* wheel = nullptr;
    platform::Label* watchCountText = nullptr;
    int watchCount = 0;
    Range rotationRange{1800, 2160};
    float rotationDuration = 4;
    std::vector<WheelWedge> wheelWedges;
    int circleAngle = 360;

    UiButton* spinButton = nullptr;
    RewardedVideoButton* watchButton = nullptr;

    // Reads the wedges, the turn range and the duration; throws
    // platform::ContentFile::Error naming the file and the field.
    void Configure(const platform::ContentFile& content);
    void SetSeed(unsigned seed) { random_.seed(seed); }

    void BuySpinWheel();
    void WatchSpinWheel();
    void SpinTheWheel();
    int CalculateAngle(int targetRotation) const;
    void GetPrizes(int targetWedgeIndex);
    // Pays the prizes of spins that were still turning when the game was
    // killed; the home controller calls it once the board is back.
    void PayPrizesDue();

    void ResetWatchCount();
    void SetWatchCount(int count);
    void SetWatchCount();

    // Spins paid for and still turning.
    int Turning() const { return turning_; }
    int LastWedge() const { return lastWedge_; }

    void OnCreated() override;
    void OnEnable() override;
    void RequestClose() override;

  private:
    std::vector<int> PrizesDue() const;
    void SetPrizesDue(const std::vector<int>& due);
    void BuildWedgeMarks();
    void Layout();
    void RefreshCaptions();

    std::mt19937 random_{platform::Random::Next()};
    std::vector<platform::Label*> captions_;
    platform::Sprite* pointer_ = nullptr;
    int turning_ = 0;
    int lastWedge_ = -1;
    int lastTarget_ = -1;
};
