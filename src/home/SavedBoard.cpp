#include "home/SavedBoard.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/MilitaryCrate.h"
#include "board/Weapon.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketManager.h"
#include "home/HomeController.h"
#include "platform/Log.h"
#include "shell/Timer.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Log;

SavedBoard::SavedBoard(HomeController& home) : home_(home) {}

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

SaveObject SavedBoard::Current() const {
    std::vector<const Weapon*> weapons;
    std::vector<const MilitaryCrate*> crates;
    const auto collect = [&weapons](const Weapon* weapon) {
        if (!weapon || weapon->IsDestroying()) return;
        if (std::find(weapons.begin(), weapons.end(), weapon) == weapons.end()) weapons.push_back(weapon);
    };
    if (home_.mergingManager) {
        for (const MergingPlace* cell : home_.mergingManager->places) {
            if (cell->IsEmpty()) continue;
            if (const Weapon* weapon = cell->GetWeapon()) {
                collect(weapon);
            } else if (const MilitaryCrate* crate = cell->GetCrate(); crate && !crate->IsDestroying()) {
                crates.push_back(crate);
            }
        }
    }
    if (home_.socketManager) {
        for (const WeaponSocket* socket : home_.socketManager->socketList) {
            if (socket) collect(socket->socketWeapon.Get());
        }
    }
    // A weapon parked for a socket it has not entered yet (the restart's
    // stagger) is in no cell and no socket; it must not drop out of the record.
    if (home_.emptyParent) {
        for (const platform::Object* child : home_.emptyParent->Children()) {
            if (child->Kind() == Weapon::KIND) collect(static_cast<const Weapon*>(child));
        }
    }

    SaveObject save;
    const int levels = static_cast<int>(home_.weaponTemplates.size());
    for (const Weapon* weapon : weapons) {
        if (weapon->isMerging) {
            // A merging pair is saved as what it becomes.
            if (weapon->mergeInto && weapon->level < levels) {
                const WeaponTemplate& next = home_.weaponTemplates[static_cast<size_t>(weapon->level)];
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

void SavedBoard::Save() {
    // Until the saved board has been rebuilt, the scene's board is not the
    // player's: writing it would wipe the record.
    if (!restored_) return;
    SaveObject board = Current();
    std::string text = board.ToJson();
    if (text == lastRecord_) return;  // unchanged: nothing to write
    // The record written before this one is known good: it becomes the backup
    // when the pieces changed. Wear alone (every paying shot) leaves the
    // backup as it is, which halves what a shot writes; a backup a few shots
    // behind on wear loses nothing a player owns.
    for (WeaponObject& weapon : board.weaponsList) weapon.durability = 0;
    std::string pieces = board.ToJson();
    if (!lastRecord_.empty() && pieces != lastPieces_)
        CPrefStore::SetString(SaveObject::BACKUP_KEY, lastRecord_);
    CPrefStore::SetString(SaveObject::KEY, text);
    lastRecord_ = std::move(text);
    lastPieces_ = std::move(pieces);
}

bool SavedBoard::IsComplete(const SaveObject& record) const {
    const int levels = static_cast<int>(home_.weaponTemplates.size());
    const int cells = home_.mergingManager ? static_cast<int>(home_.mergingManager->places.size()) : 0;
    const auto fits = [&](int level, int cell) {
        return level >= 1 && level <= levels && cell >= 0 && cell < cells;
    };
    return std::all_of(record.weaponsList.begin(), record.weaponsList.end(),
                       [&](const WeaponObject& w) { return fits(w.level, w.placeIndex); }) &&
           std::all_of(record.cratesList.begin(), record.cratesList.end(),
                       [&](const CrateObject& c) { return fits(c.weaponLevel, c.placeIndex); });
}

double SavedBoard::Load() {
    BoardRecord primary = ReadRecord(SaveObject::KEY);
    BoardRecord backup = ReadRecord(SaveObject::BACKUP_KEY);
    const auto complete = [this](const BoardRecord& r) {
        return r.record && r.problems.empty() && IsComplete(*r.record);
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
            "the saved board \"{}\" {}; {}", SaveObject::KEY,
            primary.record ? "names pieces that cannot be restored" : "cannot be read",
            chosen ? "restoring it from its backup" : "no backup can be read either: the board starts empty");
    }
    if (!primary.present && chosen == &backup) {
        Log::Warn("the saved board \"{}\" is missing; restoring it from its backup", SaveObject::KEY);
    }
    if (chosen) {
        for (const std::string& problem : chosen->problems) {
            pieceWarnings.Warn("saved board: {}; it is left out", problem);
        }
        // A whole record is what the next change will keep as the backup.
        if (complete(*chosen)) lastRecord_ = chosen->text;
    }
    const double t = chosen ? Restore(*chosen->record) : 0.0;
    pieceWarnings.Finish();
    restored_ = true;
    return t;
}

double SavedBoard::Restore(const SaveObject& record) {
    double t = 0;
    const int levels = static_cast<int>(home_.weaponTemplates.size());
    const auto place = [this](int index) -> MergingPlace* {
        return home_.mergingManager ? home_.mergingManager->GetPlace(index) : nullptr;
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
        if (w.socketIndex != -1 && home_.socketManager)
            socket = home_.socketManager->GetSocket(w.socketIndex);
        if (socket && std::find(claimed.begin(), claimed.end(), socket) != claimed.end()) {
            pieceWarnings.Warn(
                "{}: socket {} already went to an earlier weapon; this one goes back to the board", what,
                w.socketIndex);
            socket = nullptr;
        }
        if (socket && !socket->unlockable) {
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
            Weapon* weapon = home_.SpawnAWeapon(w.level - 1, cell, false, w.durability, socket);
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
        Weapon* weapon = home_.SpawnAWeapon(w.level - 1, cell, false, w.durability, socket);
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
        if (MilitaryCrate* crate = home_.SpawnACrate(c.weaponLevel - 1, cell)) crate->StartAutoOpen();
    }

    for (const Homeless& piece : homeless) {
        MergingPlace* cell = home_.mergingManager ? home_.mergingManager->GetEmptyPlace() : nullptr;
        if (!cell) {
            pieceWarnings.Warn("{}: its cell is gone or taken and no cell is free; it is left out",
                               piece.what);
            continue;
        }
        pieceWarnings.Warn("{}: its cell is gone or taken; it goes to cell {}", piece.what,
                           cell->GetPlaceIndex());
        if (piece.crate) {
            if (MilitaryCrate* crate = home_.SpawnACrate(piece.weaponIndex, cell)) crate->StartAutoOpen();
        } else {
            home_.SpawnAWeapon(piece.weaponIndex, cell, false, piece.durability, nullptr);
        }
    }
    return t;
}

void SavedBoard::StartRestoredWeapon(Weapon& weapon, double delay) {
    weapon.StartShootInSecond(static_cast<float>(delay));
    // Until it starts, a save must still record it as shooting. Its own start
    // was scheduled first for the same moment, so it runs before this.
    pendingStarts_.push_back(platform::Handle<Weapon>(&weapon));
    Timer::Schedule(home_, static_cast<float>(delay), [this, handle = platform::Handle<Weapon>(&weapon)] {
        std::erase_if(pendingStarts_,
                      [&](const platform::Handle<Weapon>& h) { return !h || h.Get() == handle.Get(); });
    });
}

bool SavedBoard::IsPendingStart(const Weapon* weapon) const {
    return !weapon->shooting &&
           std::any_of(pendingStarts_.begin(), pendingStarts_.end(),
                       [weapon](const platform::Handle<Weapon>& h) { return h.Get() == weapon; });
}
