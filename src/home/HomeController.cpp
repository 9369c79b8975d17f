#include "home/HomeController.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "store/Const.h"
#include "store/Utils.h"
// The board, the ledger and the buy button.
#include "board/MergeWeapon.h"
#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/MilitaryCrate.h"
#include "board/Weapon.h"
#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "platform/Sprite.h"
#include "shell/ConfigController.h"
#include "shell/AdController.h"
#include "shell/ButtonVibrationToggle.h"
#include "shell/DialogController.h"
#include "shell/Haptics.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "firing/ReloadPanel.h"
#include "firing/UnlockSocketPanel.h"
// The session's panels, the shop and career, the saved board.
#include <fmt/format.h>

#include <optional>
#include <string>

#include "economy/CareerDialog.h"
#include "economy/LevelUpBonus.h"
#include "economy/ShopDialog.h"
#include "firing/ShootWeapon.h"
#include "firing/WeaponSocketManager.h"
#include "home/OfflineEarning.h"
#include "home/RubyShop.h"
#include "store/SaveObject.h"
#include "store/StoredRanges.h"
#include "shell/Timer.h"
#include "boosters/Helicopter.h"
#include "boosters/HelicopterPanel.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "firing/WeaponSocket.h"
#include "guide/GuideManager.h"
#include "firing/WallManager.h"
#include "store/Breach.h"
#include "home/BreachPanel.h"
#include "shell/SceneLoader.h"

using platform::Log;
using Dravik::Utils;

HomeController* HomeController::instance = nullptr;

HomeController::HomeController() : BaseController(SCENE_NAME, Music::Type::None) { SetName("home"); }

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
    CPrefStore::beforeSave = [this] { SaveGame(); };
}

void HomeController::OnDestroyed() {
    if (instance == this) instance = nullptr;
    if (HomeServices::instance == this) HomeServices::instance = nullptr;
    CPrefStore::beforeSave = nullptr;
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
        if (!dialogs || dialogs->BackKeyTakenIn(pressed) || dialogs->IsDialogShowing() || IsDialogShowed()) return;
        dialogs->ShowDialog(DialogType::QuitGame);
    });
}

void HomeController::OnApplicationQuit() {
    SaveGame();
    CUtils::SetActionTime("offline_earning");
    // What was saved here is the last word: the scene coming down must not
    // write its emptying board over it.
    boardRestored_ = false;
}

// ---- Saved board -----------------------------------------------------------

namespace {

// What a record read from the store came to.
struct BoardRecord {
    bool present = false;  // the key exists
    std::string text;
    std::optional<SaveObject> record;   // none: unreadable, or not a board record
    std::vector<std::string> problems;  // entries that could not be read
};

// A record can name any number of pieces that cannot come back: the first
// few are named one by one, the rest counted in one line at the end.
struct PieceWarnings {
    static constexpr int NAMED = 8;
    int named = 0;
    int more = 0;
    template <typename... Args>
    void Warn(fmt::format_string<Args...> format, Args&&... args) {
        if (named >= NAMED) {
            ++more;
            return;
        }
        ++named;
        Log::Warn(format, std::forward<Args>(args)...);
    }
    void Finish() {
        if (more > 0) Log::Warn("saved board: {} more pieces could not come back as saved", more);
        named = more = 0;
    }
};
PieceWarnings pieceWarnings;

BoardRecord ReadRecord(const char* key) {
    BoardRecord read;
    read.present = CPrefStore::HasKey(key);
    if (!read.present) return read;
    // A text the game never writes stands for "could not be deciphered".
    static const std::string UNREADABLE = "\x01unreadable";
    read.text = CPrefStore::GetString(key, UNREADABLE);
    if (read.text != UNREADABLE) read.record = SaveObject::FromJson(read.text, &read.problems);
    return read;
}

}  // namespace

SaveObject HomeController::CurrentBoard() const {
    std::vector<const Weapon*> weapons;
    std::vector<const MilitaryCrate*> crates;
    const auto collect = [&weapons](const Weapon* weapon) {
        if (!weapon || weapon->IsDestroying()) return;
        if (std::find(weapons.begin(), weapons.end(), weapon) == weapons.end()) weapons.push_back(weapon);
    };
    if (mergingManager) {
        for (const MergingPlace* cell : mergingManager->places) {
            if (cell->IsEmpty()) continue;
            if (const Weapon* weapon = cell->GetWeapon()) {
                collect(weapon);
            } else if (const MilitaryCrate* crate = cell->GetCrate(); crate && !crate->IsDestroying()) {
                crates.push_back(crate);
            }
        }
    }
    if (socketManager) {
        for (const WeaponSocket* socket : socketManager->socketList) {
            if (socket) collect(socket->socketWeapon.Get());
        }
    }
    // A weapon parked for a socket it has not entered yet (the restart's
    // stagger) is in no cell and no socket; it must not drop out of the record.
    if (emptyParent) {
        for (const platform::Object* child : emptyParent->Children()) {
            if (child->Kind() == Weapon::KIND) collect(static_cast<const Weapon*>(child));
        }
    }

    SaveObject save;
    const int levels = static_cast<int>(weaponTemplates.size());
    for (const Weapon* weapon : weapons) {
        if (weapon->isMerging) {
            // A merging pair is saved as what it becomes.
            if (weapon->mergeInto && weapon->level < levels) {
                const WeaponTemplate& next = weaponTemplates[static_cast<size_t>(weapon->level)];
                save.weaponsList.push_back(
                    {weapon->level + 1, next.maxDurability, false, weapon->mergeInto->GetPlaceIndex(), -1});
            }
            continue;
        }
        WeaponObject entry;
        entry.level = weapon->level;
        entry.durability = weapon->durability;
        entry.shooting = weapon->shooting || IsPendingStart(weapon);
        entry.placeIndex = weapon->mergingPlace ? weapon->mergingPlace->GetPlaceIndex() : 0;
        entry.socketIndex = weapon->weaponSocket ? weapon->weaponSocket->socketIndex : -1;
        save.weaponsList.push_back(entry);
    }
    for (const MilitaryCrate* crate : crates) {
        save.cratesList.push_back(
            {crate->weaponIndex + 1, crate->mergePlace ? crate->mergePlace->GetPlaceIndex() : 0});
    }
    return save;
}

void HomeController::SaveGame() {
    // Until the saved board has been rebuilt, the scene's board is not the
    // player's: writing it would wipe the record.
    if (!boardRestored_) return;
    SaveObject board = CurrentBoard();
    std::string text = board.ToJson();
    if (text == lastRecord_) return;  // unchanged: nothing to write
    // The record written before this one is known good: it becomes the backup
    // when the pieces changed. Wear alone (every paying shot) leaves the
    // backup as it is, which halves what a shot writes; a backup a few shots
    // behind on wear loses nothing a player owns.
    for (WeaponObject& weapon : board.weaponsList) weapon.durability = 0;
    std::string pieces = board.ToJson();
    if (!lastRecord_.empty() && pieces != lastPieces_) CPrefStore::SetString(BOARD_BACKUP_KEY, lastRecord_);
    CPrefStore::SetString(BOARD_KEY, text);
    lastRecord_ = std::move(text);
    lastPieces_ = std::move(pieces);
}

bool HomeController::IsCompleteRecord(const SaveObject& record) const {
    const int levels = static_cast<int>(weaponTemplates.size());
    const int cells = mergingManager ? static_cast<int>(mergingManager->places.size()) : 0;
    const auto fits = [&](int level, int cell) {
        return level >= 1 && level <= levels && cell >= 0 && cell < cells;
    };
    return std::all_of(record.weaponsList.begin(), record.weaponsList.end(),
                       [&](const WeaponObject& w) { return fits(w.level, w.placeIndex); }) &&
           std::all_of(record.cratesList.begin(), record.cratesList.end(),
                       [&](const CrateObject& c) { return fits(c.weaponLevel, c.placeIndex); });
}

void HomeController::LoadGame() {
    BoardRecord primary = ReadRecord(BOARD_KEY);
    BoardRecord backup = ReadRecord(BOARD_BACKUP_KEY);
    const auto complete = [this](const BoardRecord& r) {
        return r.record && r.problems.empty() && IsCompleteRecord(*r.record);
    };
    // The newest record that is whole; else the newest that can be read at
    // all, restored as far as it goes. A readable record never gives way to
    // an empty board.
    BoardRecord* chosen = nullptr;
    if (complete(primary)) {
        chosen = &primary;
    } else if (complete(backup)) {
        chosen = &backup;
    } else if (primary.record) {
        chosen = &primary;
    } else if (backup.record) {
        chosen = &backup;
    }
    if (primary.present && chosen != &primary) {
        Log::Warn(
            "the saved board \"{}\" {}; {}", BOARD_KEY,
            primary.record ? "names pieces that cannot be restored" : "cannot be read",
            chosen ? "restoring it from its backup" : "no backup can be read either: the board starts empty");
    }
    if (!primary.present && chosen == &backup) {
        Log::Warn("the saved board \"{}\" is missing; restoring it from its backup", BOARD_KEY);
    }
    if (chosen) {
        for (const std::string& problem : chosen->problems) {
            pieceWarnings.Warn("saved board: {}; it is left out", problem);
        }
        // A whole record is what the next change will keep as the backup.
        if (complete(*chosen)) lastRecord_ = chosen->text;
    }
    const double t = chosen ? RestoreBoard(*chosen->record) : 0.0;
    pieceWarnings.Finish();
    Timer::Schedule(*this, static_cast<float>(t), [this] { CheckAndShowOfflineEarning(); });
    boardRestored_ = true;
}

double HomeController::RestoreBoard(const SaveObject& record) {
    double t = 0;
    const int levels = static_cast<int>(weaponTemplates.size());
    const auto place = [this](int index) -> MergingPlace* {
        return mergingManager ? mergingManager->GetPlace(index) : nullptr;
    };
    // Pieces that cannot stand in their own cell wait for the first free one,
    // once every piece that can has taken its place.
    struct Homeless {
        bool crate;
        int weaponIndex;
        int durability;
        std::string what;
    };
    std::vector<Homeless> homeless;
    std::vector<const WeaponSocket*> claimed;

    for (size_t i = 0; i < record.weaponsList.size(); ++i) {
        const WeaponObject& w = record.weaponsList[i];
        const std::string what = fmt::format("saved weapon {} (level {}, cell {})", i, w.level, w.placeIndex);
        if (w.level < 1 || w.level > levels) {
            pieceWarnings.Warn("{}: no such weapon level; it is left out", what);
            continue;
        }
        MergingPlace* cell = place(w.placeIndex);
        WeaponSocket* socket = nullptr;
        if (w.socketIndex != -1 && socketManager) socket = socketManager->GetSocket(w.socketIndex);
        if (socket && std::find(claimed.begin(), claimed.end(), socket) != claimed.end()) {
            pieceWarnings.Warn(
                "{}: socket {} already went to an earlier weapon; this one goes back to the board", what,
                w.socketIndex);
            socket = nullptr;
        }
        if (socket && !IsBonusSocket(socket)) {
            // Parked off the board: its home cell need not be free, only exist.
            if (!cell) {
                cell = place(0);
                if (cell)
                    pieceWarnings.Warn("{}: no such cell; it keeps its socket with cell 0 as its home", what);
            }
            if (!cell) {
                homeless.push_back({false, w.level - 1, w.durability, what});
                continue;
            }
            Weapon* weapon = SpawnAWeapon(w.level - 1, cell, false, w.durability, socket);
            if (!weapon) continue;
            claimed.push_back(socket);
            // A weapon in a plain socket always shoots: one saved with the flag
            // off was saved while waiting for its turn to start, and parked
            // without starting it would be lost from sight for good.
            StartRestoredWeapon(*weapon, t);
            t += 0.5;
            continue;
        }
        if (!cell || !cell->IsEmpty()) {
            homeless.push_back({false, w.level - 1, w.durability, what});
            continue;
        }
        Weapon* weapon = SpawnAWeapon(w.level - 1, cell, false, w.durability, socket);
        if (!weapon || !socket || !w.shooting) continue;
        if (!Utils::IsSlotActive()) {
            // The bonus socket closed while the game was away: the weapon
            // stays on its cell with a full top-up, keeping its socket so a
            // later save restores it the same way.
            weapon->durability = weapon->maxDurability;
            continue;
        }
        claimed.push_back(socket);
        StartRestoredWeapon(*weapon, t);
        t += 0.5;
    }

    for (size_t i = 0; i < record.cratesList.size(); ++i) {
        const CrateObject& c = record.cratesList[i];
        const std::string what =
            fmt::format("saved crate {} (level {}, cell {})", i, c.weaponLevel, c.placeIndex);
        if (c.weaponLevel < 1 || c.weaponLevel > levels) {
            pieceWarnings.Warn("{}: no such weapon level; it is left out", what);
            continue;
        }
        MergingPlace* cell = place(c.placeIndex);
        if (!cell || !cell->IsEmpty()) {
            homeless.push_back({true, c.weaponLevel - 1, 0, what});
            continue;
        }
        if (MilitaryCrate* crate = SpawnACrate(c.weaponLevel - 1, cell)) crate->StartAutoOpen();
    }

    for (const Homeless& piece : homeless) {
        MergingPlace* cell = mergingManager ? mergingManager->GetEmptyPlace() : nullptr;
        if (!cell) {
            pieceWarnings.Warn("{}: its cell is gone or taken and no cell is free; it is left out",
                               piece.what);
            continue;
        }
        pieceWarnings.Warn("{}: its cell is gone or taken; it goes to cell {}", piece.what,
                           cell->GetPlaceIndex());
        if (piece.crate) {
            if (MilitaryCrate* crate = SpawnACrate(piece.weaponIndex, cell)) crate->StartAutoOpen();
        } else {
            SpawnAWeapon(piece.weaponIndex, cell, false, piece.durability, nullptr);
        }
    }
    return t;
}

void HomeController::StartRestoredWeapon(Weapon& weapon, double delay) {
    weapon.StartShootInSecond(static_cast<float>(delay));
    // Until it starts, a save must still record it as shooting. Its own start
    // was scheduled first for the same moment, so it runs before this.
    pendingStarts_.push_back(platform::Handle<Weapon>(&weapon));
    Timer::Schedule(*this, static_cast<float>(delay), [this, handle = platform::Handle<Weapon>(&weapon)] {
        std::erase_if(pendingStarts_,
                      [&](const platform::Handle<Weapon>& h) { return !h || h.Get() == handle.Get(); });
    });
}

bool HomeController::IsPendingStart(const Weapon* weapon) const {
    return !weapon->shooting &&
           std::any_of(pendingStarts_.begin(), pendingStarts_.end(),
                       [weapon](const platform::Handle<Weapon>& h) { return h.Get() == weapon; });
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

// ---- Panels and effects ----------------------------------------------------

bool HomeController::IsDialogShowed() const {
    return std::any_of(panels_.begin(), panels_.end(), [](platform::Object* p) { return p && p->IsActive(); });
}

bool HomeController::SomethingOpen() const {
    if (IsDialogShowed()) return true;
    if (DialogController* dialogs = DialogController::instance; dialogs && dialogs->IsDialogShowing()) return true;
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

bool HomeController::IsWeaponIndex(int index, const char* operation) const {
    if (index >= 0 && index < static_cast<int>(weaponTemplates.size())) return true;
    Log::Warn("{}: no weapon with index {} (there are {} levels)", operation, index, weaponTemplates.size());
    return false;
}

void HomeController::CheckAndSpawnNewWeapon(int index, bool hasBox) {
    if (!IsWeaponIndex(index, "CheckAndSpawnNewWeapon")) return;
    const bool coins = index <= Const::INITIAL_COIN_LEVELS || index < Const::RUBY_WEAPON_INDEX;
    const int currency = coins ? CurrencyController::COIN : CurrencyController::RUBY;
    const float price = coins ? Utils::GetPrice(index) : Utils::GetPriceRuby(index);
    const float balance = CurrencyController::GetBalance(currency);
    if (balance < price) {
        // Short of coins is the helicopter's cue (rubies never call it).
        if (coins && helicopter) helicopter->OnBalanceDecreased(balance);
        if (Toast::instance)
            Toast::instance->ShowMessage(coins ? "Not enough coins!" : "Not enough rubies!", 2);
        return;
    }
    MergingPlace* place = mergingManager ? mergingManager->GetEmptyPlace() : nullptr;
    if (!place) {
        if (Toast::instance) Toast::instance->ShowMessage("No more place left!", 2);
        return;
    }
    // The piece and the new price go in first, so the debit's write to disk
    // carries all three at once: a crash never keeps the money without the
    // weapon, or the weapon at the old price.
    if (hasBox) {
        SpawnACrate(index, place);
    } else {
        SpawnAWeapon(index, place, false, -1, nullptr);
    }
    const GameConfig& config = ConfigController::Config();
    if (coins) {
        Utils::SetPrice(index, price * (1 + config.priceIncreasePercent / 100));
    } else {
        Utils::SetPriceRuby(index, price + config.priceRubyIncrease);
    }
    CurrencyController::DebitBalance(currency, price);
    UpdatePrice();
    onWeaponBought.Raise(index);
}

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
    platform::Object* parent = parked ? emptyParent : static_cast<platform::Object*>(mergePlace);
    auto* weapon = GetScene().Create<Weapon>(parent, weaponTemplates[static_cast<size_t>(weaponIndex)]);
    weapon->localPosition = {};
    weapon->localScale = {Weapon::BOARD_SCALE, Weapon::BOARD_SCALE, Weapon::BOARD_SCALE};
    if (socket) weapon->weaponSocket = socket;
    weapon->mergingPlace = mergePlace;
    // A record from disk may say anything: a weapon never holds more shots
    // than its template gives it.
    weapon->durability = durability == -1 ? weapon->maxDurability : std::clamp(durability, 0, weapon->maxDurability);
    if (scaleUp) {
        weapon->PlayAnimation("MergeDone");
        weapon->PlaySparkle();
        Haptics::Light();
    }
    weapon->isMerging = false;
    return weapon;
}

MilitaryCrate* HomeController::SpawnACrate(int weaponIndex, MergingPlace* mergePlace) {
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
    boardRestored_ = false;
    Breach::Start(static_cast<int>(weaponTemplates.size()));
    Log::Info("breach: run {} with {} medals", Breach::GetRuns() + 1, Breach::GetMedals());
    SceneLoader::LoadScene(GetScene(), 1, false);
}
