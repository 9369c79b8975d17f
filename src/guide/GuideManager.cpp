#include "guide/GuideManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "boosters/Helicopter.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "economy/LevelUpBonus.h"
#include "firing/ReloadPanel.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "guide/GuideHint.h"
#include "platform/Scene.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/MyButton.h"
#include "shell/UiButton.h"
#include "store/Utils.h"

using Dravik::Utils;
using Step = GuideManager::Step;

namespace {

HomeServices* Home() {
    return HomeServices::instance;
}

// A weapon on the board that the player can pick up now.
bool IsIdle(const Weapon* weapon) {
    return weapon && !weapon->IsDestroying() && !weapon->isMerging && !weapon->shooting;
}

GuideHint::Aim Point(const platform::Object* target) {
    return {target, nullptr};
}

// Two weapons of one level that can merge: from the first to the second.
GuideHint::Aim MergePair() {
    const HomeServices* home = Home();
    if (!home || !home->mergingManager) return {};
    const auto& cells = home->mergingManager->places;
    const int top = static_cast<int>(home->weaponTemplates.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const Weapon* a = cells[i]->GetWeapon();
        if (!IsIdle(a) || a->level >= top) continue;
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const Weapon* b = cells[j]->GetWeapon();
            if (IsIdle(b) && b->level == a->level) return {cells[j], cells[i]};
        }
    }
    return {};
}

// The strongest weapon on the board into the first socket that would take it.
GuideHint::Aim DropIntoSocket() {
    const HomeServices* home = Home();
    if (!home || !home->mergingManager || !home->socketManager) return {};
    const MergingPlace* from = nullptr;
    int best = 0;
    for (const MergingPlace* cell : home->mergingManager->places) {
        const Weapon* weapon = cell->GetWeapon();
        if (IsIdle(weapon) && weapon->level > best) {
            best = weapon->level;
            from = cell;
        }
    }
    if (!from) return {};
    for (const WeaponSocket* socket : home->socketManager->socketList) {
        if (socket && socket->IsEmpty() && !socket->IsLocked()) return {socket, from};
    }
    return {};
}

// The socket whose weapon wore out; before that, any socket with a weapon in it
// (a tap there opens the reload panel all the same).
GuideHint::Aim WornSocket() {
    const HomeServices* home = Home();
    if (!home || !home->socketManager) return {};
    const auto& sockets = home->socketManager->socketList;
    for (const WeaponSocket* socket : sockets) {
        if (socket && !socket->IsEmpty() && socket->IsBroken()) return Point(socket);
    }
    for (const WeaponSocket* socket : sockets) {
        if (socket && !socket->IsEmpty() && !socket->IsLocked()) return Point(socket);
    }
    return {};
}

}  // namespace

GuideManager::GuideManager() : Object("guide", "Guide") {}

void GuideManager::OnCreated() {
    BuildHints();
    ListenForSteps();
    GetScene().Dump().Add(*this, "guide", [this] {
        const Step step = CurrentStep();
        const GuideHint* hint = ShownHint();
        return nlohmann::json{{"step", StepName(step)},
                              {"stepNumber", step == Step::Finished ? nlohmann::json(nullptr)
                                                                    : nlohmann::json(static_cast<int>(step))},
                              {"hint", hint ? nlohmann::json(hint->Name()) : nlohmann::json(nullptr)},
                              {"heldBack", HeldBack()}};
    });
}

void GuideManager::ListenForSteps() {
    // Each step done hides the hint that asked for it; after some, the next
    // hint is looked for a moment later.
    const auto hide = [this] { HideGuides(); };
    const auto hideAndLookAgain = [this](float delay) {
        return [this, delay] {
            HideGuides();
            UpdateAfter(delay);
        };
    };
    Weapon::onFirstMerge.Add(*this, hide);
    Weapon::onFirstShot.Add(*this, hide);
    Weapon::onWornOutInGuide.Add(*this, hideAndLookAgain(0.1f));
    Weapon::onFirstReturn.Add(*this, hide);
    ReloadPanel::onFirstShown.Add(*this, hideAndLookAgain(0.5f));
    ReloadPanel::onFirstReload.Add(*this, hide);
    WeaponSocketLocked::onFreeUnlock.Add(*this, hide);
    LevelUpBonus::onClaimInGuide.Add(*this, hideAndLookAgain(1.f));
    SpeedX2Dialog::onFirstBoost.Add(*this, hide);
    WheelOfFortune::onSpinInGuide.Add(*this, hide);
}

void GuideManager::BuildHints() {
    struct Hint {
        GuideHint** field;
        const char* name;
        const char* text;
        GuideHint::Aimer aim;
    };
    const Hint hints[STEPS] = {
        {&buyGuide, "buyGuide", "Tap to buy a weapon", [this] { return Point(buyButton); }},
        {&mergeGuide, "mergeGuide", "Drop a weapon on its twin to merge",
         [this] {
             const GuideHint::Aim pair = MergePair();
             // No twin on the board yet: one more purchase makes one.
             return pair.target ? pair : Point(buyButton);
         }},
        {&shootGuide, "shootGuide", "Drag the weapon into a socket", [] { return DropIntoSocket(); }},
        {&socketGuide, "socketGuide", "Tap the socket to reload", [] { return WornSocket(); }},
        {&reloadGuide, "reloadGuide", "Reload the weapon",
         [] {
             const HomeServices* home = Home();
             return Point(home && home->reloadPanel ? home->reloadPanel->payButton : nullptr);
         }},
        {&lockedSocketGuide, "lockedSocketGuide", "Tap to open the bonus socket",
         [this] { return Point(lockedSocket); }},
        {&shopGuide, "shopGuide", "Open the weapon shop", [this] { return Point(shopButton); }},
        {&speedUpButtonGuide, "speedUpButtonGuide", "Tap for double speed",
         [this] { return Point(speedButton); }},
        {&speedUpGuide, "speedUpGuide", "Buy the speed boost",
         [] {
             const HomeServices* home = Home();
             return Point(home && home->speedX2Dialog ? home->speedX2Dialog->buyButton : nullptr);
         }},
        {&helicopterGuide, "helicopterGuide", "Tap the helicopter",
         [] {
             // Its picture is only there while it flies over the screen.
             const HomeServices* home = Home();
             return Point(home && home->helicopter ? home->helicopter->image : nullptr);
         }},
        {&wheelOfFortuneGuide, "wheelOfFortuneGuide", "Open the wheel of fortune",
         [this] { return Point(wheelOfFortuneButton); }},
        {&wheelOfFortuneSpinGuide, "wheelOfFortuneSpinGuide", "Spin the wheel",
         [] {
             const HomeServices* home = Home();
             return Point(home && home->wheelOfFortune ? home->wheelOfFortune->spinButton : nullptr);
         }},
    };
    for (const Hint& h : hints) {
        auto* hint = GetScene().Create<GuideHint>(this, h.name, h.text, h.aim);
        hint->keepClear = [this](const platform::Object& target) { return KeepClear(target); };
        hint->SetDrawOrder(DRAW_ORDER);
        hint->SetActive(false);  // hints start hidden; only an evaluation shows one
        *h.field = hint;
    }
}

// What a hint's text must not cover: inside a panel, that panel's own
// controls and texts (the screen behind it is dimmed and out of reach);
// elsewhere, everything on the home screen, the board's cells included.
std::vector<HintBox> GuideManager::KeepClear(const platform::Object& target) const {
    const platform::Object* panel = nullptr;
    for (const platform::Object* o = &target; o; o = o->Parent()) {
        if (HintLayout::IsFullScreen(*o)) panel = o;
    }
    platform::Backend* backend = GetScene().GetBackend();
    platform::Renderer* renderer = backend ? backend->renderer.get() : nullptr;
    if (panel) return HintLayout::KeepClear(*panel, this, MergingPlace::KIND, renderer);
    std::vector<HintBox> out =
        HintLayout::KeepClear(GetScene().WorldRoot(), this, MergingPlace::KIND, renderer);
    const std::vector<HintBox> ui =
        HintLayout::KeepClear(GetScene().UiRoot(), this, MergingPlace::KIND, renderer);
    out.insert(out.end(), ui.begin(), ui.end());
    return out;
}

// ---- The step ----------------------------------------------------------------------

Step GuideManager::CurrentStep() {
    // A finished guide is finished whatever else the store says.
    if (Utils::IsGuideDone()) return Step::Finished;
    if (Utils::GetBuyedWeapon() <= 1) return Step::Buy;
    if (!Utils::GetMergedWeapon()) return Step::Merge;
    if (!Utils::GetShootWeapon()) return Step::Shoot;
    if (!Utils::GetSocketPanel()) return Step::TapSocket;
    if (!Utils::GetReloadWeapon()) return Step::Reload;
    if (!Utils::GetLockedSocket()) return Step::BonusSocket;
    if (!Utils::GetShopUnlock()) return Step::Shop;
    if (!Utils::GetSpeedUpButton()) return Step::SpeedButton;
    if (!Utils::GetSpeedUpUnlock()) return Step::SpeedBoost;
    if (!Utils::GetHelicopterUnlock()) return Step::Helicopter;
    if (!Utils::GetWheelOfFortuneButton()) return Step::WheelButton;
    return Step::WheelSpin;
}

const char* GuideManager::StepName(Step step) {
    switch (step) {
        case Step::Buy:
            return "buy";
        case Step::Merge:
            return "merge";
        case Step::Shoot:
            return "shoot";
        case Step::TapSocket:
            return "tapSocket";
        case Step::Reload:
            return "reload";
        case Step::BonusSocket:
            return "bonusSocket";
        case Step::Shop:
            return "shop";
        case Step::SpeedButton:
            return "speedButton";
        case Step::SpeedBoost:
            return "speedBoost";
        case Step::Helicopter:
            return "helicopter";
        case Step::WheelButton:
            return "wheelButton";
        case Step::WheelSpin:
            return "wheelSpin";
        case Step::Finished:
            return "finished";
    }
    return "finished";
}

std::array<GuideHint*, GuideManager::STEPS> GuideManager::Hints() const {
    return {buyGuide,     mergeGuide,        shootGuide,          socketGuide,
            reloadGuide,  lockedSocketGuide, shopGuide,           speedUpButtonGuide,
            speedUpGuide, helicopterGuide,   wheelOfFortuneGuide, wheelOfFortuneSpinGuide};
}

std::array<std::pair<platform::Object*, Step>, 5> GuideManager::Controls() const {
    return {{{lockedSocket, Step::BonusSocket},
             {shopButton, Step::Shop},
             {speedButton, Step::SpeedButton},
             {helicopter, Step::Helicopter},
             {wheelOfFortuneButton, Step::WheelButton}}};
}

const GuideHint* GuideManager::ShownHint() const {
    for (const GuideHint* hint : Hints()) {
        if (hint && hint->IsActiveSelf()) return hint;
    }
    return nullptr;
}

std::vector<std::string> GuideManager::HeldBack() const {
    std::vector<std::string> out;
    if (reloadPanel && !IsReloadPanelVisible()) out.push_back(reloadPanel->Name());
    for (const auto& [control, step] : Controls()) {
        if (control && !control->IsActiveSelf()) out.push_back(control->Name());
    }
    return out;
}

bool GuideManager::IsReloadPanelVisible() const {
    return !reloadPanel || reloadPanel->color.a > 0;
}

// ---- Holding back -----------------------------------------------------------------

void GuideManager::Update(float) {
    // On the first frame, before anything is drawn: the start-up has set up
    // the store by then, so what is held back matches the flags it left.
    if (heldBack_) return;
    heldBack_ = true;
    HoldBack();
}

void GuideManager::HoldBack() {
    const Step step = CurrentStep();
    if (step == Step::Finished) return;  // a finished guide leaves every control as the scene has it
    // Only what the step does not allow yet. The first evaluation, half a
    // second in, would show the others again anyway, and putting one away
    // meanwhile stops its work: a weapon firing from the bonus socket would
    // fall silent for good, and the helicopter the start-up calls in would
    // never come.
    if (reloadPanel && step < Step::TapSocket) reloadPanel->color.a = 0;
    for (const auto& [control, from] : Controls()) {
        if (control && step < from) control->SetActive(false);
    }
}

// ---- Evaluation ---------------------------------------------------------------------

void GuideManager::UpdateAfter(float time) {
    IEUpdateGuide(time);
}

void GuideManager::IEUpdateGuide(float time) {
    std::erase_if(evaluations_, [](const auto& sequence) { return sequence->IsFinished(); });
    const double wait = time;
    auto& sequence = evaluations_.emplace_back(
        std::make_unique<platform::Sequence>(*this, [this, wait] { return EvaluateAfter(wait); }));
    sequence->Start();
}

platform::Routine GuideManager::EvaluateAfter(double time) {
    co_await platform::WaitSeconds{time};
    Evaluate();
}

void GuideManager::Evaluate() {
    const Step step = CurrentStep();
    if (step == Step::Finished) {
        HideGuides();
    } else {
        const auto hints = Hints();
        const int current = static_cast<int>(step) - 1;
        // Only the hints of earlier steps: the one of the step just done was
        // hidden by whoever set its flag.
        for (int i = 0; i < current; ++i) {
            if (hints[static_cast<size_t>(i)]) hints[static_cast<size_t>(i)]->SetActive(false);
        }
        if (GuideHint* hint = hints[static_cast<size_t>(current)]) hint->SetActive(true);
        if (reloadPanel && step >= Step::TapSocket) reloadPanel->color.a = 1;
        if (step == Step::Reload) {
            if (HomeServices* home = Home()) home->StartFreeCrateSpawns();
        }
        for (const auto& [control, from] : Controls()) {
            if (control && step >= from) control->SetActive(true);
        }
    }
    Haptics::Light();
}

void GuideManager::HideGuides() {
    for (GuideHint* hint : Hints()) {
        if (hint) hint->SetActive(false);
    }
}
