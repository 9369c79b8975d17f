#pragma once
// The breach: once the last wall of the content has fallen, the player may
// start over with a permanent gain. Medals are counted from the walls broken
// in the run (more for each wall past a threshold) and every medal adds a
// percentage to what every weapon earns and deals, in every run after.
//
// Only the progress of the run is reset; rubies, the guide, the switches,
// the daily counts and the statistics stay. The reset is made in memory and
// written by one Save(), so a kill at any moment leaves the old run or the
// new one on disk, never a mix.
#include <filesystem>
#include <string>

namespace platform {
class ContentFile;
}

// assets/content/breach.json.
struct BreachRules {
    int medalsPerWall = 1;
    int bonusWallsFrom = 40;  // walls past this one each pay bonusMedalsPerWall more
    int bonusMedalsPerWall = 2;
    float percentPerMedal = 3;  // on earnings and damage
    static BreachRules Load(const std::filesystem::path& file);
    static BreachRules FromContent(const platform::ContentFile& content);
};

class Breach {
  public:
    Breach() = delete;

    static inline BreachRules rules;

    static constexpr const char* MEDALS_KEY = "breach_medals";
    static constexpr const char* RUNS_KEY = "breach_runs";
    // How often the last wall has fallen in this run: it is built again
    // after it falls, and the wall level stays on it.
    static constexpr const char* LAST_WALLS_KEY = "breach_last_walls";
    // The offer of time away not yet claimed: a new run starts without it.
    static constexpr const char* OFFLINE_PENDING_VALUE_KEY = "offline_pending_coin";
    static constexpr const char* OFFLINE_PENDING_DAMAGE_KEY = "offline_pending_damage";
    // The level bonuses still waiting to be shown: a new run owes none.
    static constexpr const char* LEVEL_BONUS_PENDING_KEY = "pending_level_bonus";

    static int GetMedals();
    // Breaches made so far (0 in the first run).
    static int GetRuns();
    // What a breach after `wallsBroken` walls gains (WallsBroken() for now).
    static int MedalsFor(int wallsBroken);
    // The factor on every weapon's earnings and damage: 1 without medals.
    static float Bonus();
    static float BonusFor(int medals);
    // Bonus() as the home scene read it when it was built: every weapon of
    // the run is made with it (a breach builds the scene anew).
    static inline float weaponBonus = 1;
    // A wall fell and the game reached `newLevel` out of `wallCount` walls.
    static void NoteWallBroken(int newLevel, int wallCount);
    // Walls broken in this run, the last one counted each time it fell.
    static int WallsBroken();
    // Whether the last of `wallCount` walls has fallen.
    static bool IsOpen(int wallCount);

    // Sets every key of the new run in memory and writes them in one Save().
    // The caller holds the old run's writers off first (the board record).
    static void Start(int weaponLevels);
};
