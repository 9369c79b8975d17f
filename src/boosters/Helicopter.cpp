#include "boosters/Helicopter.h"

#include <cmath>

#include "board/Spawner.h"
#include "economy/CurrencyController.h"
#include "economy/LevelUpBonus.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/HomeServices.h"
#include "shell/Timer.h"
#include "shell/UiLook.h"
#include "store/CUtils.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Vec2;

namespace {
constexpr Vec2 BODY_SIZE{300, 150};
constexpr Vec2 HIT_SIZE{320, 250};
constexpr float BOB = 7;
}  // namespace

Helicopter::Helicopter() : Object("helicopter", "Helicopter") {}

void Helicopter::OnCreated() {
    // Short of coins for a weapon is a cue too.
    Spawner::onShortOfCoins.Add(*this, [this](float balance) { OnBalanceDecreased(balance); });
    // The guide's bonus after the boost calls the helicopter in.
    LevelUpBonus::onClaimInGuide.Add(*this, [this] {
        if (Utils::GetSpeedUpUnlock() && !Utils::GetHelicopterUnlock()) InvokeHelicopter(0);
    });
    auto& scene = GetScene();
    image = scene.Create<platform::Object>(this, "image");
    auto* crateGroup = scene.Create<platform::Object>(image, "crate");
    auto* rope = scene.Create<platform::Sprite>(crateGroup, "rope", "helicopter_crate_rope", Vec2{40, 90});
    rope->localPosition = {0, -95, 0};
    auto* crate = scene.Create<platform::Sprite>(crateGroup, "box", "crate_1", Vec2{96, 96});
    crate->localPosition = {0, -160, 0};
    crate_ = crateGroup;
    body_ = scene.Create<platform::Sprite>(image, "body", "helicopter", BODY_SIZE);
    rotor_ = scene.Create<platform::Sprite>(image, "rotor", "helicopter_rotor", Vec2{290, 36});
    rotor_->localPosition = {-6, BODY_SIZE.y / 2 - 4, 0};
    UiLook::SetLayerOrder(*this, DRAW_ORDER);

    // It starts out of sight: the picture shows only once it is called in.
    localPosition.x = outPos.x;
    image->SetActive(false);
    Play(WITH_CRATE);

    CurrencyController::onBalanceDecreased.Add(*this, [this](float balance) { OnBalanceDecreased(balance); });
    scene.Dump().Add(*this, "helicopter", [this] {
        return nlohmann::json{{"state", StateName()},
                              {"x", localPosition.x},
                              {"crate", animatorState == WITH_CRATE},
                              {"tappable", IsTappable()},
                              {"patrolNumber", patrolNumber},
                              {"lastAppearance", CUtils::GetActionTime(ACTION)}};
    });
}

void Helicopter::OnDestroyed() {
    CurrencyController::onBalanceDecreased.Remove(*this);
}

std::string Helicopter::StateName() const {
    switch (state_) {
        case State::Away:
            return "away";
        case State::Arriving:
            return isSentAway ? "held" : "arriving";
        case State::Patrolling:
            return isSentAway ? "held" : "patrolling";
        case State::Leaving:
            return "leaving";
    }
    return "away";
}

bool Helicopter::IsTappable() const {
    return buttonInteractable && image && image->IsActiveSelf();
}

void Helicopter::SetButtonInteractable(bool on) {
    buttonInteractable = on;
    hitSize = on ? HIT_SIZE : Vec2{};
}

void Helicopter::Play(const char* state) {
    animatorState = state;
    if (crate_) crate_->SetActive(animatorState == WITH_CRATE);
}

void Helicopter::Update(float dt) {
    if (!image || !image->IsActiveSelf()) return;
    clock_ += dt;
    // The rotor blurs by swinging its width; the body hangs and sways a little.
    if (rotor_) rotor_->localScale.x = 0.35f + 0.65f * std::abs(std::cos(clock_ * 28.f));
    image->localPosition.y = BOB * std::sin(clock_ * 2.4f);
}

void Helicopter::OnClick(const platform::PointerEvent&) {
    if (IsTappable() && HomeServices::instance) HomeServices::instance->ShowHelicopterPanel();
}

void Helicopter::InvokeHelicopter(float time) {
    // The guide keeps the helicopter put away (inactive) until its step and
    // calls it in at that moment: a wait owned by the helicopter would die
    // with it put away, so the scene's UI root holds the wait.
    Timer::Schedule(GetScene().UiRoot(), time, [self = platform::Handle<Helicopter>(this)] {
        if (self) self->SpawnHelicopter();
    });
}

void Helicopter::OnBalanceDecreased(float balance) {
    if (!Utils::IsGuideDone() || !Utils::GetHelicopterUnlock()) return;
    if (balance >= Utils::GetPrice(Utils::GetCurrentWeaponIndex())) return;
    if (CUtils::GetActionDeltaTime(ACTION) <= spawnIntervalTime) return;
    CUtils::SetActionTime(ACTION);
    SpawnHelicopter();
}

void Helicopter::SpawnHelicopter() {
    isSentAway = false;
    timesUp = false;
    patrolNumber = 0;
    localScale = {1, 1, 1};
    image->SetActive(true);
    SetButtonInteractable(true);
    Play(WITH_CRATE);
    CUtils::SetActionTime(ACTION);
    state_ = State::Arriving;
    FlyTo(inPos.x, 1, nullptr, &Helicopter::OnArrived);
}

void Helicopter::FlyTo(float x, float facing, const char* tag, void (Helicopter::*then)()) {
    localScale = {facing, 1, 1};
    const platform::Handle<Helicopter> self(this);
    auto& tween = GetScene().GetTweens().MoveLocal(*this, {x, localPosition.y, localPosition.z},
                                                   static_cast<float>(moveSpeed));
    if (tag) tween.SetTag(tag);
    tween.OnComplete([self, then] {
        if (self) (self.Get()->*then)();
    });
}

void Helicopter::OnArrived() {
    if (state_ != State::Arriving) return;
    state_ = State::Patrolling;
    PatrolHelicopter();
}

void Helicopter::PatrolHelicopter() {
    if (isSentAway) return;
    FlyTo(patrolPos.x, -1, PATROL_TAG, &Helicopter::OnPatrolOut);
}

void Helicopter::OnPatrolOut() {
    if (isSentAway) return;
    FlyTo(inPos.x, 1, PATROL_TAG, &Helicopter::OnPatrolBack);
}

void Helicopter::OnPatrolBack() {
    if (isSentAway) return;
    ++patrolNumber;
    // While the guide asks the player to tap it, it waits for that tap:
    // leaving would hide the step until the next wall.
    if (patrolNumber < patrolTimes || IsGuideWaitingForIt()) {
        PatrolHelicopter();
    } else {
        timesUp = true;
        SendAwayHelicopter();
    }
}

bool Helicopter::IsGuideWaitingForIt() {
    return !Utils::IsGuideDone() && Utils::GetSpeedUpUnlock() && !Utils::GetHelicopterUnlock();
}

void Helicopter::SendAwayHelicopter() {
    if (timesUp) {
        Play(WITH_CRATE);  // leaves still carrying its crate; it may still be tapped
        timesUp = false;
    } else {
        Play(WITHOUT_CRATE);
        SetButtonInteractable(false);
    }
    isSentAway = true;
    // Every running flight ends where it was going; an earlier departure
    // thereby reaches its end at once and hides the picture, which is how
    // the helicopter vanishes straight after a reward.
    GetScene().GetTweens().FinishAll();
    if (!image->IsActiveSelf()) {
        // That was the end of an earlier departure: it is already out of sight.
        state_ = State::Away;
        SetButtonInteractable(false);
        return;
    }
    state_ = State::Leaving;
    FlyTo(outPos.x, -1, nullptr, &Helicopter::OnLeft);
}

void Helicopter::OnLeft() {
    if (state_ != State::Leaving) return;
    state_ = State::Away;
    image->SetActive(false);
    SetButtonInteractable(false);
}
