// The panel side of the home controller: which panel may be open when, the
// effects over the board, and the opening and closing of every home panel,
// the breach's among them. Start-up, the free crates, the board record, time
// away and buying are in HomeController.cpp.
#include "board/MergeWeapon.h"
#include "board/MergingManager.h"
#include "boosters/Helicopter.h"
#include "boosters/HelicopterPanel.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "economy/CareerDialog.h"
#include "economy/CurrencyController.h"
#include "economy/LevelUpBonus.h"
#include "economy/ShopDialog.h"
#include "firing/ReloadPanel.h"
#include "firing/UnlockSocketPanel.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocketManager.h"
#include "guide/GuideManager.h"
#include "home/BreachPanel.h"
#include "home/HomeController.h"
#include "home/OfflineEarning.h"
#include "home/RubyShop.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "shell/AdController.h"
#include "shell/DialogController.h"
#include "shell/Haptics.h"
#include "shell/SceneLoader.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "store/Breach.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Log;

// ---- Panels and effects ----------------------------------------------------

bool HomeController::IsDialogShowed() const {
    return std::any_of(panels_.begin(), panels_.end(),
                       [](platform::Object* p) { return p && p->IsActive(); });
}

bool HomeController::SomethingOpen() const {
    if (IsDialogShowed()) return true;
    if (DialogController* dialogs = DialogController::instance; dialogs && dialogs->IsDialogShowing())
        return true;
    AdController* ads = AdController::Instance();
    return ads && ads->Library() && ads->Library()->IsShowing();
}

bool HomeController::BackKeyForHome() const {
    return GetScene().BackPressedThisFrame() && DialogController::instance && !SomethingOpen();
}

namespace {

// A bar's anchored height is how far its top stands above the bottom edge of
// the canvas: 200 shows the whole bar, 0 has it just out of sight.
constexpr float BAR_SHOWN = 200.f;
constexpr float BAR_HIDDEN = 0.f;

void SlideBar(platform::Object& bar, float anchoredHeight, float time, const char* tag,
              std::function<void()> done = {}) {
    const float y = anchoredHeight - platform::CANVAS_HEIGHT * 0.5f - BAR_SHOWN * 0.5f;
    auto& tween = bar.GetScene().GetTweens().MoveLocal(bar, {bar.localPosition.x, y, 0}, time);
    tween.SetTag(tag).SetEase(platform::Ease::OutQuad);
    if (done) tween.OnComplete(std::move(done));
}

}  // namespace

void HomeController::ShowTrashBin() {
    if (!bottomUIPanel || !trahsBinPanel) return;
    auto& tweens = GetScene().GetTweens();
    // A running slide-out of the bin would start the bar's slide-in when it
    // completes; finish that first so nothing is left sliding.
    tweens.Finish("TrashBin");
    tweens.Finish("BottomUI");
    SlideBar(*bottomUIPanel, BAR_HIDDEN, trashBinAnimTime, "BottomUI", [this] {
        bottomUIPanel->SetActive(false);
        trahsBinPanel->SetActive(true);
        SlideBar(*trahsBinPanel, BAR_SHOWN, trashBinAnimTime, "TrashBin");
    });
}

void HomeController::ShowBottomUI() {
    if (!bottomUIPanel || !trahsBinPanel) return;
    auto& tweens = GetScene().GetTweens();
    tweens.Finish("BottomUI");
    tweens.Finish("TrashBin");
    SlideBar(*trahsBinPanel, BAR_HIDDEN, trashBinAnimTime, "TrashBin", [this] {
        trahsBinPanel->SetActive(false);
        bottomUIPanel->SetActive(true);
        SlideBar(*bottomUIPanel, BAR_SHOWN, trashBinAnimTime, "BottomUI");
    });
}

platform::Object* HomeController::ShowCoinEffect(platform::Vec3 position) {
    return coinEffectTemplate ? coinEffectTemplate(position) : nullptr;
}

void HomeController::ShowFireworkEffect(platform::Vec3 position) {
    if (!fireworkEffectTemplate) return;
    if (platform::Object* effect = fireworkEffectTemplate(position)) {
        GetScene().Tasks().Schedule(*this, 1.0, [this, h = platform::Handle<platform::Object>(effect)] {
            if (h) GetScene().Destroy(h.Get());
        });
    }
}

void HomeController::ShowMergeNewWeapon(int fromIndex) {
    if (!mergeWeapon) return;
    mergeWeapon->SetActive(true);
    mergeWeapon->ShowMergeWeapon(fromIndex);
}

void HomeController::GuideStepDone(float lookAgainAfter) {
    if (!guideManager) return;
    guideManager->HideGuides();
    if (lookAgainAfter >= 0) guideManager->UpdateAfter(lookAgainAfter);
}

void HomeController::CloseMergeWeapon() {
    if (!Utils::IsGuideDone() && !Utils::GetShootWeapon()) {
        // This is how the guide moves on from its merge step to shooting.
        GuideStepDone(0.5f);
    }
    if (Sound::instance) Sound::instance->PlayButton();
    Haptics::Selection();
    if (mergeWeapon) mergeWeapon->SetActive(false);
}

void HomeController::ShowLevelBonus(int newLevel) {
    if (const WallManager* wall = WallManager::Instance()) {
        Breach::NoteWallBroken(newLevel, static_cast<int>(wall->walls.size()));
    }
    // Kept until claimed, so a bonus waiting or shown when the game closes
    // is offered again at the next start.
    LevelUpBonus::AddPending(newLevel);
    TryShowLevelBonus();
}

void HomeController::TryShowLevelBonus() {
    if (!levelBonus || IsDialogShowed()) return;
    // A panel opening under the player's finger would take the drop of the
    // piece being carried: it waits for the release.
    if (GetScene().PointerOwner()) return;
    const std::vector<int> pending = LevelUpBonus::Pending();
    if (pending.empty()) return;
    levelBonus->SetActive(true);
    levelBonus->ShowLevelUpBonus(pending.front());
}

void HomeController::StartLevelBonusWait() {
    // One wait serves every bonus: each is shown in turn as soon as no panel
    // is open, checked every half second.
    levelBonusWait_ = std::make_unique<platform::Sequence>(*this, [this]() -> platform::Routine {
        for (;;) {
            co_await platform::WaitSeconds{LEVEL_BONUS_POLL};
            TryShowLevelBonus();
        }
    });
    levelBonusWait_->Start();
}

namespace {

// Opening and closing a home panel sounds and feels the same everywhere.
void PanelFeedback() {
    Haptics::Selection();
    if (Sound::instance) Sound::instance->PlayButton();
}

}  // namespace

void HomeController::ShowCareerDialog() {
    PanelFeedback();
    if (!career) return;
    career->SetActive(true);
    career->ShowDialog();
}

void HomeController::ShowShopDialog() {
    if (!Utils::IsGuideDone() && !Utils::GetShopUnlock()) {
        Utils::SetShopUnlock();
        GuideStepDone();
    }
    Haptics::Selection();
    if (!shop) return;
    shop->SetActive(true);
    shop->ShowDialog();
}

void HomeController::ShowSpeedX2Dialog() {
    if (!Utils::IsGuideDone() && Utils::GetShopUnlock() && !Utils::GetSpeedUpButton()) {
        // The guide's gift: the price of the boost it asks for next.
        CurrencyController::CreditBalance(CurrencyController::RUBY, Const::SPEED_BOOST_COST);
        Utils::SetSpeedUpButton();
        GuideStepDone(1.f);
    }
    PanelFeedback();
    if (!speedX2Dialog) return;
    speedX2Dialog->SetActive(true);
    speedX2Dialog->ShowDialog();
}

void HomeController::ShowWheelOfFortunePanel() {
    if (!Utils::IsGuideDone() && Utils::GetHelicopterUnlock() && !Utils::GetWheelOfFortuneButton()) {
        CurrencyController::CreditBalance(CurrencyController::RUBY, Const::WHEEL_SPIN_COST);
        Utils::SetWheelOfFortuneButton();
        GuideStepDone(1.f);
    }
    PanelFeedback();
    if (wheelOfFortune) wheelOfFortune->SetActive(true);
}

void HomeController::ShowHelicopterPanel() {
    if (Helicopter::IsGuideWaitingForIt()) {
        Utils::SetHelicopterUnlock();
        GuideStepDone();
    }
    PanelFeedback();
    if (helicopterPanel) helicopterPanel->SetActive(true);
    // Held where it is while its offer is open.
    if (helicopter) helicopter->isSentAway = true;
}

void HomeController::ShowRubyShop() {
    // The rubies wait until the guide has shown the shop.
    if (!Utils::IsGuideDone() && !Utils::GetShopUnlock()) return;
    PanelFeedback();
    if (rubyShop) rubyShop->SetActive(true);
}

void HomeController::CloseCareer() {
    PanelFeedback();
    if (career) career->SetActive(false);
}

void HomeController::CloseShop() {
    PanelFeedback();
    if (shop) shop->SetActive(false);
    // The crates bought in the shop (and any other on the board) open now.
    if (mergingManager) mergingManager->OpenMilitaryCrate();
}

void HomeController::CloseSpeedUp() {
    // The guide keeps the boost panel open until the boost has been bought.
    if (!Utils::IsGuideDone() && Utils::GetSpeedUpButton() && !Utils::GetSpeedUpUnlock()) return;
    PanelFeedback();
    if (speedX2Dialog) speedX2Dialog->SetActive(false);
}

void HomeController::CloseWheelOfFortune() {
    if (!Utils::IsGuideDone() && Utils::GetWheelOfFortuneButton() && !Utils::GetWheelOfFortuneUnlock())
        return;
    PanelFeedback();
    if (wheelOfFortune) wheelOfFortune->SetActive(false);
}

void HomeController::CloseHelicopterPanel() {
    if (Helicopter::IsGuideWaitingForIt()) return;
    PanelFeedback();
    if (helicopter) helicopter->SendAwayHelicopter();
    if (helicopterPanel) helicopterPanel->SetActive(false);
}

void HomeController::CloseRubyShop() {
    PanelFeedback();
    if (rubyShop) rubyShop->SetActive(false);
}

void HomeController::CloseBonus() {
    PanelFeedback();
    if (levelBonus) levelBonus->SetActive(false);
    // Claimed after the wall level rose: the last wall may just have fallen.
    UpdateBreachButton();
}

void HomeController::CloseOffEarning() {
    PanelFeedback();
    if (offEarning) offEarning->SetActive(false);
    if (coinRain) coinRain->SetActive(false);
}

float HomeController::EarningPerSec() {
    return socketManager ? socketManager->EarningPerSec() : 0.f;
}

void HomeController::DoubleOfflineEarning() {
    if (offEarning) offEarning->DoubleClick();
}

void HomeController::ShowReloadPanel(Weapon* weapon) {
    if (reloadPanel) reloadPanel->Show(weapon);
}

void HomeController::HideReloadPanel() {
    if (reloadPanel) reloadPanel->Hide();
}

void HomeController::ShowUnlockSocketPanel() {
    Haptics::Selection();
    if (Sound::instance) Sound::instance->PlayButton();
    if (unlockSocketPanel) unlockSocketPanel->Show();
}

void HomeController::CloseUnlockSocketPanel() {
    if (Sound::instance) Sound::instance->PlayButton();
    Haptics::Selection();
    if (unlockSocketPanel) unlockSocketPanel->SetActive(false);
}

// ---- The breach ------------------------------------------------------------

bool HomeController::IsBreachOpen() const {
    const WallManager* wall = WallManager::Instance();
    return wall && Breach::IsOpen(static_cast<int>(wall->walls.size()));
}

void HomeController::UpdateBreachButton() {
    if (breachButton) breachButton->SetActive(IsBreachOpen());
}

void HomeController::ShowBreachPanel() {
    PanelFeedback();
    if (!breachPanel || !IsBreachOpen()) return;
    breachPanel->SetActive(true);
    breachPanel->ShowDialog();
}

void HomeController::CloseBreachPanel() {
    PanelFeedback();
    if (breachPanel) breachPanel->SetActive(false);
}

void HomeController::StartBreach() {
    if (!IsBreachOpen()) return;
    // The old run must not write after this: no shot pays, and the board
    // record (written with every save) is left as the reset makes it.
    WallManager::onEnableShooting.Raise(false);
    savedBoard_.StopWriting();
    Breach::Start(static_cast<int>(weaponTemplates.size()));
    Log::Info("breach: run {} with {} medals", Breach::GetRuns() + 1, Breach::GetMedals());
    SceneLoader::LoadScene(GetScene(), 1, false);
}
