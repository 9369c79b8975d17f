/*
 * Runs the home scene's board: fills it at start, sells weapons, drops free crates and swaps the
 * bottom bar with the trash bin. A purchase goes from OnBuyClick through CheckAndSpawnNewWeapon,
 * which checks, charges and raises the price, to SpawnAWeapon or SpawnACrate, which are handed the
 * cell to use. Free and bonus crates join that path at SpawnACrate and cost nothing. The cells
 * have to be spawned before anything asks the merging manager for an empty one, which is why
 * InitGame does that first.
 */
#include "session/HomeController.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "session/CPrefStore.h"
#include "session/CUtils.h"
#include "session/Const.h"
#include "session/Utils.h"
// The board, the ledger and the buy button.
#include "board/BoardFeedback.h"
#include "board/MergeWeapon.h"
#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/MilitaryCrate.h"
#include "board/Weapon.h"
#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "platform/Sprite.h"
#include "session/ConfigController.h"
#if __has_include("firing/WeaponSocket.h")
#include "firing/WeaponSocket.h"
// Set only where the socket header exists. Code that reads or sets a socket's members is compiled
// under it; without it no socket counts as a bonus one and weapons are not linked to sockets.
#define BL_HAVE_SOCKETS 1
#endif

using platform::Log;
using Dravik::Utils;

HomeController* HomeController::instance = nullptr;

HomeController::HomeController() : BaseController(SCENE_NAME) { SetName("home"); }

void HomeController::OnCreated() {
    BaseController::OnCreated();
    instance = this;
    AddDump();
}

void HomeController::OnDestroyed() {
    // Another home controller may have taken over the pointer before this one is destroyed;
    // clearing it regardless would cut off the new one.
    if (instance == this) instance = nullptr;
}

// ---- Start-up --------------------------------------------------------------

void HomeController::Start() {
    BaseController::Start();
    InitGame();
    LoadGame();
}

void HomeController::InitGame() {
    if (mergingManager) mergingManager->SpawnPlaces();
    // The counters show the stored balance from the first frame.
    CurrencyController::onBalanceChanged.Raise(CurrencyController::COIN);
    UpdateBuyButtonWeapon();
    // The lowest index sold for rubies, apart from the first levels, which stay on coins. Unlocked
    // level 10 gives 7, so weapon 6 costs coins and weapon 7 rubies.
    Const::RUBY_WEAPON_INDEX = Utils::GetUnlockedWeaponLevel() - 3;
    CUtils::SetActionTime("helicopter_time");

    const int today = static_cast<int>(std::floor(static_cast<float>(CUtils::GetCurrentTimeInDays())));
    if (Utils::IsNewDay()) {
        // Logged before SetLastPlayedDay, so that the line can still show the previous day.
        Log::Info("New Day: {} - Prev : {}", today, CPrefStore::GetInt("last_played_day"));
        Utils::SetLastPlayedDay();
    } else {
        Log::Info("Same Day: {}", today);
    }

    if (!Utils::IsGuideDone()) {
        if (!Utils::GetReloadWeapon()) return;  // no free crates before the guide's reload step
    }
    StartFreeCrateSpawns();
}

// ---- Free crates -----------------------------------------------------------

void HomeController::StartFreeCrateSpawns() {
    // InitGame skips this call early in the guide, so it may come later or more than once; a
    // second loop would double the rate of crates.
    if (freeCrateSpawned) return;
    freeCrateSpawned = true;
    auto* loop = new platform::Sequence(*this, [this]() -> platform::Routine {
        for (;;) {
            // The wait comes first, so no crate drops at the moment of starting. The period is
            // read again each round, so a changed freeCrateTime counts from the next wait.
            co_await platform::WaitSeconds{static_cast<double>(freeCrateTime)};
            SpawnFreeCrate();
        }
    });
    // freeCrates_ owns the loop from here on; the loop uses this controller and has no end of its
    // own.
    freeCrates_.reset(loop);
    loop->Start();
}

void HomeController::SpawnFreeCrate() {
    MergingPlace* place = mergingManager ? mergingManager->GetEmptyPlace() : nullptr;
    if (!place) return;  // skipped, not queued: the next period tries again
    // One level below the weapon on sale, but not below the first: index 5 gives a crate of 4,
    // index 0 one of 0.
    SpawnACrate(std::max(0, Utils::GetCurrentWeaponIndex() - 1), place);
    BoardFeedback::Pulse(platform::HapticPulse::Light);
}

// ---- Pause, resume, quit ---------------------------------------------------

void HomeController::OnApplicationPause(bool paused) {
    BaseController::OnApplicationPause(paused);
    if (paused) {
        SaveGame();
        CUtils::SetActionTime("offline_earning");
    } else {
        CheckAndShowOfflineEarning();
    }
}

void HomeController::OnApplicationQuit() {
    SaveGame();
    CUtils::SetActionTime("offline_earning");
}

// ---- Saved board -----------------------------------------------------------

void HomeController::SaveGame() {}

void HomeController::LoadGame() {}

// ---- Time away -------------------------------------------------------------

void HomeController::CheckAndShowOfflineEarning() {}

// ---- Panels and effects ----------------------------------------------------

bool HomeController::IsDialogShowed() const {
    // Null entries are allowed in the list and count as closed.
    return std::any_of(panels_.begin(), panels_.end(), [](platform::Object* p) { return p && p->IsActive(); });
}

namespace {

// A bar's anchored height is how far its top stands above the bottom edge of
// the canvas: 200 shows the whole bar, 0 has it just out of sight.
constexpr float BAR_SHOWN = 200.f;
constexpr float BAR_HIDDEN = 0.f;

// Moves a bar to an anchored height and then runs `done`, if given. The tag is what lets a later
// call finish the slide early.
void SlideBar(platform::Object& bar, float anchoredHeight, float time, const char* tag,
              std::function<void()> done = {}) {
    // Positions are measured from the middle of the canvas and to the middle of the bar. A height
    // of 200 puts the bar's middle 100 above the bottom edge, a height of 0 puts it 100 below.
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
    // Second on purpose: completing the bin's slide-out above may have just started a slide under
    // this tag.
    tweens.Finish("BottomUI");
    // The two slides run one after the other, so the swap takes twice trashBinAnimTime. The bars
    // change over only once the first is out of sight.
    SlideBar(*bottomUIPanel, BAR_HIDDEN, trashBinAnimTime, "BottomUI", [this] {
        bottomUIPanel->SetActive(false);
        trahsBinPanel->SetActive(true);
        SlideBar(*trahsBinPanel, BAR_SHOWN, trashBinAnimTime, "TrashBin");
    });
}

void HomeController::ShowBottomUI() {
    if (!bottomUIPanel || !trahsBinPanel) return;
    auto& tweens = GetScene().GetTweens();
    // The reverse order of ShowTrashBin, because here the swap to be cut short is the one that
    // goes from the bar to the bin.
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
        // The effect is removed after a second. The handle turns empty if something else destroys
        // the effect sooner, where a plain pointer would dangle.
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

void HomeController::CloseMergeWeapon() {
    if (!Utils::IsGuideDone() && !Utils::GetShootWeapon()) {
        // Wiring for the guide once it exists: guideManager->HideGuides() and
        // its update sequence after 0.5 s (the guide moves on to shooting).
    }
    BoardFeedback::Click();
    BoardFeedback::Pulse(platform::HapticPulse::Selection);
    if (mergeWeapon) mergeWeapon->SetActive(false);
}

// ---- Buying and spawning ---------------------------------------------------

bool HomeController::IsBonusSocket(const WeaponSocket* socket) {
#ifdef BL_HAVE_SOCKETS
    return socket && socket->unlockable;
#else
    (void)socket;
    return false;
#endif
}

void HomeController::OnBuyClick() {
    BoardFeedback::Play(BoardFeedback::Effect::Buy);
    BoardFeedback::Pulse(platform::HapticPulse::Medium);
    CheckAndSpawnNewWeapon(Utils::GetCurrentWeaponIndex(), false);
    if (!Utils::IsGuideDone()) {
        // The guide counts presses, bought or not: two presses move it on.
        const int presses = Utils::GetBuyedWeapon() + 1;
        Utils::SetBuyedWeapon(presses);
        // Wiring for the guide once it exists: at exactly 2 presses,
        // guideManager->HideGuides() and its update sequence after 0.5 s.
    }
}

// The gate in front of weaponTemplates: with 20 templates, 0 to 19 pass. Anything else is logged
// under the caller's name and refused.
bool HomeController::IsWeaponIndex(int index, const char* operation) const {
    if (index >= 0 && index < static_cast<int>(weaponTemplates.size())) return true;
    Log::Warn("{}: no weapon with index {} (there are {} levels)", operation, index, weaponTemplates.size());
    return false;
}

// Index, balance and free cell are all checked before the debit, so a refused purchase costs
// nothing and leaves the price as it was.
void HomeController::CheckAndSpawnNewWeapon(int index, bool hasBox) {
    if (!IsWeaponIndex(index, "CheckAndSpawnNewWeapon")) return;
    // The first test keeps the early levels on coins. At unlocked level 1, RUBY_WEAPON_INDEX is
    // -2, and the second test alone would price every weapon in rubies.
    const bool coins = index <= Const::INITIAL_COIN_LEVELS || index < Const::RUBY_WEAPON_INDEX;
    const int currency = coins ? CurrencyController::COIN : CurrencyController::RUBY;
    const float price = coins ? Utils::GetPrice(index) : Utils::GetPriceRuby(index);
    const float balance = CurrencyController::GetBalance(currency);
    // A balance equal to the price is enough.
    if (balance < price) {
        // Wiring for the helicopter once it exists (coins only):
        // helicopter->OnBalanceDecreased(balance).
        BoardFeedback::Toast(coins ? "Not enough coins!" : "Not enough rubies!");
        return;
    }
    MergingPlace* place = mergingManager ? mergingManager->GetEmptyPlace() : nullptr;
    if (!place) {
        BoardFeedback::Toast("No more place left!");
        return;
    }
    CurrencyController::DebitBalance(currency, price);
    if (hasBox) {
        SpawnACrate(index, place);
    } else {
        SpawnAWeapon(index, place, false, -1, nullptr);
    }
    const GameConfig& config = ConfigController::Config();
    if (coins) {
        // Coin prices grow by a percentage of the price just paid, so they compound: at 100
        // percent, 50 becomes 100 and then 200. Ruby prices rise by a fixed step instead.
        Utils::SetPrice(index, price * (1 + config.priceIncreasePercent / 100));
    } else {
        Utils::SetPriceRuby(index, price + config.priceRubyIncrease);
    }
    UpdatePrice();
}

// Puts a weapon of the given level on a cell, or returns null with a warning. A cell is required
// even for a weapon that goes into a socket, since the weapon keeps it as its mergingPlace.
Weapon* HomeController::SpawnAWeapon(int weaponIndex, MergingPlace* mergePlace, bool scaleUp, int durability,
                                     WeaponSocket* socket) {
    if (!IsWeaponIndex(weaponIndex, "SpawnAWeapon")) return nullptr;
    if (!mergePlace) {
        Log::Warn("SpawnAWeapon: no cell for weapon index {}", weaponIndex);
        return nullptr;
    }
    // Off the board only in a regular socket; the bonus socket keeps its
    // weapon on its cell.
    const bool parked = socket && !IsBonusSocket(socket) && emptyParent;
    // Only the parent in the scene differs for a parked weapon. Without an emptyParent it stays
    // under its cell.
    platform::Object* parent = parked ? emptyParent : static_cast<platform::Object*>(mergePlace);
    auto* weapon = GetScene().Create<Weapon>(parent, weaponTemplates[static_cast<size_t>(weaponIndex)]);
    weapon->localPosition = {};
    weapon->localScale = {Weapon::BOARD_SCALE, Weapon::BOARD_SCALE, Weapon::BOARD_SCALE};
#ifdef BL_HAVE_SOCKETS
    if (socket) weapon->weaponSocket = socket;
#endif
    weapon->mergingPlace = mergePlace;
    // A durability of -1 asks for a full one; any other value, 0 included, is taken as it is.
    weapon->durability = durability == -1 ? weapon->maxDurability : durability;
    if (scaleUp) {
        weapon->PlayAnimation("MergeDone");
        weapon->PlaySparkle();
        BoardFeedback::Pulse(platform::HapticPulse::Light);
    }
    weapon->isMerging = false;
    return weapon;
}

MilitaryCrate* HomeController::SpawnACrate(int weaponIndex, MergingPlace* mergePlace) {
    // Checked before the crate is made, so a crate is never set up with a level that has no
    // template.
    if (!IsWeaponIndex(weaponIndex, "SpawnACrate")) return nullptr;
    if (!mergePlace) {
        Log::Warn("SpawnACrate: no cell for weapon index {}", weaponIndex);
        return nullptr;
    }
    auto* crate = GetScene().Create<MilitaryCrate>(mergePlace);
    crate->localPosition = {};
    crate->localScale = {1, 1, 1};
    crate->SetUpCrate(weaponIndex, mergePlace);
    return crate;
}

void HomeController::SpawnBonusCrate(int index) {
    MergingPlace* place = mergingManager ? mergingManager->GetEmptyPlace() : nullptr;
    if (place) SpawnACrate(index, place);  // a full board loses the prize
}

void HomeController::UpdateBuyButtonWeapon() {
    const int index = Utils::GetCurrentWeaponIndex();
    // Tested here rather than with IsWeaponIndex, which would log a warning. An index out of range
    // leaves the old picture, and the price is still refreshed.
    if (buyButtonImage && index >= 0 && index < static_cast<int>(weaponTemplates.size())) {
        buyButtonImage->art = weaponTemplates[static_cast<size_t>(index)].art;
    }
    UpdatePrice();
}

void HomeController::UpdatePrice() {
    if (buyButtonPrice) buyButtonPrice->SetText(CPrefStore::FloatToText(Utils::GetPrice(Utils::GetCurrentWeaponIndex())));
}

// ---- State dump ------------------------------------------------------------

void HomeController::AddDump() {
    // The function captures nothing and reads the preferences whenever it is run, so it gives the
    // values of that moment.
    GetScene().Dump().Add(*this, "store", [] {
        nlohmann::json store = nlohmann::json::object();
        for (const auto& [key, value] : CPrefStore::DumpPlain()) store[key] = value;
        return store;
    });
}
