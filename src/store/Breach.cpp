/*
 * Keeps medals and runs in the preference store and works out what a breach pays. NoteWallBroken()
 * counts the falls of the last wall, WallsBroken() adds that count to the wall level, and
 * MedalsFor() turns the sum into medals. Start() credits them and clears the run, and BonusFor()
 * turns the total into a factor. Both formulas read the shared static rules.
 */
#include "store/Breach.h"

#include <algorithm>
#include <cmath>

#include "platform/ContentFile.h"
#include "store/CPrefStore.h"
#include "store/SaveObject.h"
#include "store/Utils.h"

namespace {

// The progress of one run: what a breach takes back to a new game's. The
// prices are per weapon index and listed apart.
constexpr const char* RUN_KEYS[] = {"wall_level",
                                    "wall_health",
                                    "num_of_places",
                                    "curr_weapon_index",
                                    "unlocked_weapon",
                                    "unlocked_socket",
                                    "coin",
                                    SaveObject::KEY,
                                    SaveObject::BACKUP_KEY,
                                    Breach::OFFLINE_PENDING_VALUE_KEY,
                                    Breach::OFFLINE_PENDING_DAMAGE_KEY,
                                    Breach::LEVEL_BONUS_PENDING_KEY,
                                    Breach::LAST_WALLS_KEY};

}  // namespace

BreachRules BreachRules::Load(const std::filesystem::path& file) {
    return FromContent(platform::ContentFile::Load(file));
}

BreachRules BreachRules::FromContent(const platform::ContentFile& content) {
    const auto root = content.Root();
    BreachRules r;
    r.medalsPerWall = root.Int("medalsPerWall");
    r.bonusWallsFrom = root.Int("bonusWallsFrom");
    r.bonusMedalsPerWall = root.Int("bonusMedalsPerWall");
    r.percentPerMedal = root.Float("percentPerMedal");
    if (r.medalsPerWall < 0) root.Fail("medalsPerWall", "must not be negative");
    if (r.bonusWallsFrom < 0) root.Fail("bonusWallsFrom", "must not be negative");
    if (r.bonusMedalsPerWall < 0) root.Fail("bonusMedalsPerWall", "must not be negative");
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(r.percentPerMedal >= 0 && r.percentPerMedal <= 100))
        root.Fail("percentPerMedal", "must be 0 to 100");
    return r;
}

int Breach::GetMedals() {
    return std::max(0, CPrefStore::GetInt(MEDALS_KEY, 0));
}

int Breach::GetRuns() {
    return std::max(0, CPrefStore::GetInt(RUNS_KEY, 0));
}

int Breach::MedalsFor(int wallsBroken) {
    const long walls = std::max(0, wallsBroken);
    const long past = std::max(0L, walls - rules.bonusWallsFrom);
    // With the default rules 45 walls give 45 * 1 + 5 * 2 = 55 medals, and 40 walls give 40.
    const long medals = walls * rules.medalsPerWall + past * rules.bonusMedalsPerWall;
    return static_cast<int>(std::min<long>(medals, 1'000'000));
}

void Breach::NoteWallBroken(int newLevel, int wallCount) {
    // Falls before the last wall show in the wall level alone and are not counted here.
    if (wallCount > 0 && newLevel >= wallCount) {
        CPrefStore::SetInt(LAST_WALLS_KEY,
                           std::min(std::max(0, CPrefStore::GetInt(LAST_WALLS_KEY, 0)) + 1, 1'000'000));
    }
}

int Breach::WallsBroken() {
    // Each part is held at 0 or more by itself, so a negative count cannot eat into the wall
    // level.
    return std::max(0, Dravik::Utils::GetWallLevel()) + std::max(0, CPrefStore::GetInt(LAST_WALLS_KEY, 0));
}

bool Breach::IsOpen(int wallCount) {
    // Either sign is enough, so a store that holds the wall level but no count still opens the
    // breach.
    return wallCount > 0 &&
           (CPrefStore::GetInt(LAST_WALLS_KEY, 0) > 0 || Dravik::Utils::GetWallLevel() >= wallCount);
}

float Breach::BonusFor(int medals) {
    // Percentages add up and do not compound: 10 medals at 3 percent give 1 + 10 * 3 / 100 = 1.3.
    return 1.f + static_cast<float>(std::max(0, medals)) * rules.percentPerMedal / 100.f;
}

float Breach::Bonus() {
    return BonusFor(GetMedals());
}

void Breach::Start(int weaponLevels) {
    // Worked out before the loop below deletes the last-wall count that it reads.
    const int gained = MedalsFor(WallsBroken());
    for (const char* key : RUN_KEYS) CPrefStore::DeleteKey(key);
    // Covers indexes 0 to weaponLevels - 1; prices at higher indexes would carry over into the new
    // run.
    for (int index = 0; index < weaponLevels; ++index) {
        CPrefStore::DeleteKey("weapon_price_" + std::to_string(index));
        CPrefStore::DeleteKey("weapon_price_ruby_" + std::to_string(index));
    }
    CPrefStore::SetInt(MEDALS_KEY, std::min(GetMedals() + gained, 1'000'000));
    CPrefStore::SetInt(RUNS_KEY, GetRuns() + 1);
    // Inside an open action this only marks the save, and the write comes with the outermost
    // EndAction().
    CPrefStore::Save();
}
