#include "home/HomeController.h"

#include <algorithm>
#include <cmath>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "boosters/Helicopter.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "firing/ShootWeapon.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketManager.h"
#include "guide/GuideManager.h"
#include "home/OfflineEarning.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/ButtonVibrationToggle.h"
#include "shell/DialogController.h"
#include "shell/Haptics.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "store/Breach.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "store/Const.h"
#include "store/StoredRanges.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Log;

HomeController::HomeController() : BaseController(SCENE_NAME, Music::Type::None) {
    SetName("home");
}

void HomeController::OnCreated() {
    BaseController::OnCreated();
    instance = this;
    HomeServices::instance = this;
    // Before anything reads a stored time: a clock set back while the game
    // was closed must not reopen the boost or the bonus socket.
    clockGuard_.Check();
    AddDump();
    // Every write to disk carries the board as it stands, so a weapon paid
    // for is on disk with the balance that paid for it.
    CPrefStore::beforeSave.Add(*this, [this] { SaveGame(); });
}

void HomeController::OnDestroyed() {
    if (instance == this) instance = nullptr;
    if (HomeServices::instance == this) HomeServices::instance = nullptr;
    CPrefStore::beforeSave.Remove(*this);
}

// ---- Start-up --------------------------------------------------------------

void HomeController::Start() {
    // Stored levels are held to the content from here on.
    if (!weaponTemplates.empty()) StoredRanges::SetWeaponLevels(static_cast<int>(weaponTemplates.size()));
    BaseController::Start();
    if (!Utils::IsSpeedX2() && Music::instance) Music::instance->Play(Music::Type::MainMusic);
    InitGame();
    LoadGame();
    // A spin paid for but killed mid-turn is paid now, as a quit would have.
    if (wheelOfFortune) wheelOfFortune->PayPrizesDue();
    StartLevelBonusWait();
}

void HomeController::InitGame() {
    // Before any weapon is made: every one of this run carries the medals.
    Breach::weaponBonus = Breach::Bonus();
    UpdateBreachButton();
    if (mergingManager) mergingManager->SpawnPlaces();
    // The counters show the stored balance from the first frame.
    CurrencyController::onBalanceChanged.Raise(CurrencyController::COIN);
    // The settings dialog applies the vibration switch itself when it is built.
    if (vibrationToggle) vibrationToggle->OnAppStart();
    UpdateBuyButtonWeapon();
    Const::RUBY_WEAPON_INDEX = Utils::GetUnlockedWeaponLevel() - 3;
    CUtils::SetActionTime("helicopter_time");

    const int today = static_cast<int>(std::floor(static_cast<float>(CUtils::GetCurrentTimeInDays())));
    if (Utils::IsNewDay()) {
        Log::Info("New Day: {} - Prev : {}", today, CPrefStore::GetInt("last_played_day"));
        Utils::SetLastPlayedDay();
        if (speedX2Dialog) speedX2Dialog->ResetWatchCount();
        if (wheelOfFortune) wheelOfFortune->ResetWatchCount();
    } else {
        Log::Info("Same Day: {}", today);
        if (speedX2Dialog) speedX2Dialog->SetWatchCount(Utils::GetSpeedWatchCount());
        if (wheelOfFortune) wheelOfFortune->SetWatchCount(Utils::GetWheelWatchCount());
    }

    if (!Utils::IsGuideDone()) {
        if (guideManager) guideManager->IEUpdateGuide(0.5f);
        // The guide's helicopter step: once the boost is bought it comes at once.
        if (Utils::GetSpeedUpUnlock() && !Utils::GetHelicopterUnlock() && helicopter)
            helicopter->InvokeHelicopter(0);
        if (!Utils::GetReloadWeapon()) return;  // no free crates before the guide's reload step
    }
    StartFreeCrateSpawns();
}

// ---- Free crates -----------------------------------------------------------

void HomeController::StartFreeCrateSpawns() {
    if (freeCrateSpawned) return;
    freeCrateSpawned = true;
    auto* loop = new platform::Sequence(*this, [this]() -> platform::Routine {
        for (;;) {
            co_await platform::WaitSeconds{static_cast<double>(freeCrateTime)};
            SpawnFreeCrate();
        }
    });
    freeCrates_.reset(loop);
    loop->Start();
}

void HomeController::SpawnFreeCrate() {
    MergingPlace* place = mergingManager ? mergingManager->GetEmptyPlace() : nullptr;
    if (!place) return;  // skipped, not queued: the next period tries again
    SpawnACrate(std::max(0, Utils::GetCurrentWeaponIndex() - 1), place);
    Haptics::Light();
}

// ---- Pause, resume, quit ---------------------------------------------------

void HomeController::OnApplicationPause(bool paused) {
    BaseController::OnApplicationPause(paused);
    if (paused) {
        SaveGame();
        CUtils::SetActionTime("offline_earning");
    } else {
        clockGuard_.Check();  // a clock set back while away pays nothing
        CheckAndShowOfflineEarning();
    }
}

void HomeController::Update(float) {
    clockGuard_.Check();
    // A piece that moved with nothing paid (a weapon into a socket, a merge
    // landing, a free crate) is an action too: the record goes into the store
    // now, and the frame's action writes it to disk.
    SaveGame();
    // Escape on a desktop, the back button on a phone: leaving is asked, not
    // done. Whatever else answers the key (a panel, a dialog, a scene's own
    // key) goes first, so the question waits for the end of the frame.
    if (!BackKeyForHome()) return;
    const uint64_t pressed = GetScene().Tasks().Frame();
    GetScene().Tasks().Schedule(*this, 0, [this, pressed] {
        DialogController* dialogs = DialogController::instance;
        if (!dialogs || dialogs->BackKeyTakenIn(pressed) || dialogs->IsDialogShowing() || IsDialogShowed())
            return;
        dialogs->ShowDialog(DialogType::QuitGame);
    });
}

void HomeController::OnApplicationQuit() {
    SaveGame();
    CUtils::SetActionTime("offline_earning");
    // What was saved here is the last word: the scene coming down must not
    // write its emptying board over it.
    savedBoard_.StopWriting();
}

// ---- Saved board -----------------------------------------------------------

SaveObject HomeController::CurrentBoard() const {
    return savedBoard_.Current();
}

void HomeController::SaveGame() {
    savedBoard_.Save();
}

void HomeController::LoadGame() {
    const double restored = savedBoard_.Load();
    Timer::Schedule(*this, static_cast<float>(restored), [this] { CheckAndShowOfflineEarning(); });
}

// ---- Time away -------------------------------------------------------------

void HomeController::CheckAndShowOfflineEarning() {
    const float elapsed = static_cast<float>(CUtils::GetActionDeltaTime("offline_earning"));
    const float perSecond = socketManager ? socketManager->EarningPerSec() : 0.f;
    Log::Info("{} {}", elapsed, perSecond);

    float earning = 0;
    float damage = 0;
    if (elapsed >= static_cast<float>(offlineTresholdTime) && perSecond > 0 && socketManager) {
        // One second of shooting for every offlineRate seconds away, after the first minute.
        // Nothing else caps it: a weapon stops when its shots run out.
        const float t = (elapsed - static_cast<float>(offlineTresholdTime)) / static_cast<float>(offlineRate);
        for (WeaponSocket* socket : socketManager->socketList) {
            Weapon* weapon = socket ? socket->socketWeapon.Get() : nullptr;
            if (!weapon) continue;
            const float lifetime = weapon->speed * static_cast<float>(weapon->durability);
            float shots = 0;
            if (t >= lifetime) {
                shots = static_cast<float>(weapon->durability);
                weapon->durability = 0;
                if (ShootWeapon* copy = weapon->shootWeapon.Get()) copy->SetDurabilityBar(0);
                socket->OnWeaponBroke();
            } else {
                shots = t / weapon->speed;
                weapon->durability -= static_cast<int>(t / weapon->speed);
                if (ShootWeapon* copy = weapon->shootWeapon.Get(); copy && weapon->maxDurability > 0) {
                    copy->SetDurabilityBar(static_cast<float>(weapon->durability) /
                                           static_cast<float>(weapon->maxDurability));
                }
            }
            earning += shots * weapon->earnings;
            damage += shots * weapon->damage;
        }
    }
    if (!offEarning) return;
    // The weapons are already worn for this amount: it joins whatever is
    // still unclaimed, and stays in the store until it is claimed.
    earning += OfflineEarning::PendingValue();
    damage += OfflineEarning::PendingDamage();
    if (!(earning > 0) && !(damage > 0)) return;
    OfflineEarning::SetPending(earning, damage);
    offEarning->ShowAway(elapsed, offlineRate);
    offEarning->ShowEarning(earning);
    offEarning->ShowDamage(damage);
    offEarning->SetActive(true);
    if (coinRain) coinRain->SetActive(true);
}

// ---- Buying and spawning ---------------------------------------------------

bool HomeController::IsBonusSocket(const WeaponSocket* socket) {
    return socket && socket->unlockable;
}

void HomeController::OnBuyClick() {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    Haptics::Medium();
    CheckAndSpawnNewWeapon(Utils::GetCurrentWeaponIndex(), false);
    if (!Utils::IsGuideDone()) {
        // The guide counts presses, bought or not: two presses move it on.
        const int presses = Utils::GetBuyedWeapon() + 1;
        Utils::SetBuyedWeapon(presses);
        if (presses == 2) {
            GuideStepDone(0.5f);
        }
    }
}

void HomeController::CheckAndSpawnNewWeapon(int index, bool hasBox) {
    if (!spawner_.Buy(index, hasBox)) return;
    UpdatePrice();
    onWeaponBought.Raise(index);
}

Weapon* HomeController::SpawnAWeapon(int weaponIndex, MergingPlace* mergePlace, bool scaleUp, int durability,
                                     WeaponSocket* socket) {
    // Off the board only in a regular socket; the bonus socket keeps its
    // weapon on its cell.
    Weapon* weapon =
        spawner_.SpawnWeapon(weaponIndex, mergePlace, scaleUp, durability, socket && !IsBonusSocket(socket));
    if (weapon && socket) weapon->weaponSocket = socket;
    return weapon;
}

MilitaryCrate* HomeController::SpawnACrate(int weaponIndex, MergingPlace* mergePlace) {
    return spawner_.SpawnCrate(weaponIndex, mergePlace);
}

void HomeController::SpawnBonusCrate(int index) {
    MergingPlace* place = mergingManager ? mergingManager->GetEmptyPlace() : nullptr;
    if (place) SpawnACrate(index, place);  // a full board loses the prize
}

void HomeController::UpdateBuyButtonWeapon() {
    const int index = Utils::GetCurrentWeaponIndex();
    if (buyButtonImage && index >= 0 && index < static_cast<int>(weaponTemplates.size())) {
        buyButtonImage->art = weaponTemplates[static_cast<size_t>(index)].art;
    }
    UpdatePrice();
}

void HomeController::UpdatePrice() {
    if (buyButtonPrice)
        buyButtonPrice->SetText(CPrefStore::FloatToText(Utils::GetPrice(Utils::GetCurrentWeaponIndex())));
}

// ---- State dump ------------------------------------------------------------

void HomeController::AddDump() {
    GetScene().Dump().Add(*this, "panels", [this] {
        nlohmann::json open = nlohmann::json::array();
        for (const platform::Object* panel : panels_) {
            if (panel && panel->IsActive()) open.push_back(panel->Name());
        }
        return open;
    });
    GetScene().Dump().Add(*this, "store", [] {
        nlohmann::json store = nlohmann::json::object();
        for (const auto& [key, value] : CPrefStore::DumpPlain()) store[key] = value;
        return store;
    });
}
