#pragma once
// The helicopter: help for a player who has run short of coins. Once the
// guide has shown it, it flies in carrying a crate whenever a coin debit
// leaves fewer coins than the buy button's price, at most once every
// spawnIntervalTime seconds. It patrols back and forth; a tap holds it where
// its current leg ends and opens the offer panel. Left alone it flies away
// with its crate. Every flight is a tween of the local x only; it faces where
// it flies by its x scale (1 towards inPos, -1 towards patrolPos and outPos).
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {
class Sprite;
}

class Helicopter : public platform::Object {
  public:
    static constexpr const char* PATROL_TAG = "Patrol";
    static constexpr const char* WITH_CRATE = "HelicopterCrate";
    static constexpr const char* WITHOUT_CRATE = "Helicopter";
    static constexpr const char* ACTION = "helicopter_time";
    static constexpr int DRAW_ORDER = 60;

    enum class State { Away, Arriving, Patrolling, Leaving };

    Helicopter();

    platform::Object* image = nullptr;
    bool buttonInteractable = false;
    std::string animatorState;  // the animation last played
    int spawnIntervalTime = 30;
    platform::Vec3 outPos{-820, 0, 0};
    platform::Vec3 inPos{250, 0, 0};
    platform::Vec3 patrolPos{-250, 0, 0};
    int moveSpeed = 1;
    int patrolTimes = 5;
    bool isSentAway = false;
    bool timesUp = false;
    int patrolNumber = 0;

    void InvokeHelicopter(float time);
    void SpawnHelicopter();
    void PatrolHelicopter();
    void SendAwayHelicopter();
    void OnBalanceDecreased(float balance);
    // The guide's helicopter step: the boost is bought, the helicopter not yet tapped.
    static bool IsGuideWaitingForIt();

    State GetState() const { return state_; }
    // "away", "arriving", "patrolling", "held" or "leaving".
    std::string StateName() const;
    bool IsTappable() const;

    void OnCreated() override;
    void OnDestroyed() override;
    void Update(float dt) override;
    bool OnPress(const platform::PointerEvent&) override { return IsTappable(); }
    void OnClick(const platform::PointerEvent&) override;

  private:
    void Play(const char* state);
    void SetButtonInteractable(bool on);
    void FlyTo(float x, float facing, const char* tag, void (Helicopter::*then)());
    void OnArrived();
    void OnPatrolOut();
    void OnPatrolBack();
    void OnLeft();

    platform::Object* crate_ = nullptr;
    platform::Sprite* rotor_ = nullptr;
    platform::Object* body_ = nullptr;
    State state_ = State::Away;
    float clock_ = 0;
};
